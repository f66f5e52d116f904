#pragma once

// The launcher's compiled resources (res/Vantrel.rc) and its committed pictures, for the tests
// of this folder.
#include "platform/resources/dib.h"
#include "platform/resources/program_module.h"
#include "platform/resources/res_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace res_test {

inline constexpr WORD english_us = 1033;
inline constexpr WORD korean = 1042;

inline std::vector<std::byte> read_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
    return bytes;
}

// What the build compiled res/Vantrel.rc to: built into this test program when the test build
// embeds the script, else read from the file the build made for the launcher (beside it).
inline const platform::resources::Module& launcher_module() {
    static const std::filesystem::path res_path =
        std::filesystem::path(VANTREL_BINARY).parent_path() / "resources/vantrel/Vantrel.res";
    static const std::vector<std::byte> bytes = read_bytes(res_path);
    static const auto module = [] {
        const auto& embedded = platform::resources::program_module();
        if (embedded && !embedded->resources().empty()) return embedded;
        return platform::resources::Module::parse(bytes);
    }();
    static const platform::resources::Module none;
    if (!module) {
        ADD_FAILURE() << res_path << ": " << module.error();
        return none;
    }
    EXPECT_FALSE(module->resources().empty()) << "no resources in " << res_path;
    return *module;
}

// The one record of that type and name; fails the test when there are none or several.
inline const platform::resources::Resource* only_resource(WORD type, WORD name) {
    const platform::resources::Resource* found = nullptr;
    int count = 0;
    for (const auto& resource : launcher_module().resources()) {
        if (resource.type.matches(type) && resource.name.matches(name)) {
            found = &resource;
            ++count;
        }
    }
    EXPECT_EQ(count, 1) << "records of type " << type << " and name " << name;
    return count == 1 ? found : nullptr;
}

inline std::filesystem::path image_file(const std::string& name) {
    return std::filesystem::path(VANTREL_SOURCE_DIR) / "launcher/res/images" / name;
}

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

inline void PrintTo(const Rgb& c, std::ostream* out) {
    *out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb rgb_of(std::uint32_t pixel) {
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

// The colour a 16-bit 5-6-5 bitmap holds for (r, g, b), rounded to the nearest step, as the
// bitmap decoder widens it again.
inline Rgb in_565(int r, int g, int b) {
    const auto step = [](int value, int max) {
        const int stored = (value * max + 127) / 255;
        return (stored * 255 + max / 2) / max;
    };
    return {step(r, 31), step(g, 63), step(b, 31)};
}

}  // namespace res_test

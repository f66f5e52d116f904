#pragma once

// The module that tests/data/resources/fixture.rc compiles to, built into this test program.
#include "platform/resources/program_module.h"

#include <gtest/gtest.h>

namespace resources_test {

inline constexpr WORD english = 1033;
inline constexpr WORD korean = 1042;

inline const platform::resources::Module& fixture_module() {
    const auto& module = platform::resources::program_module();
    EXPECT_TRUE(module) << module.error();
    EXPECT_FALSE(module->resources().empty())
        << "this test program has no resources: tests/CMakeLists.txt should call "
           "vantrel_add_resources(test_platform_resources data/resources/fixture.rc)";
    return *module;
}

}  // namespace resources_test

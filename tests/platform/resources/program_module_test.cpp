/*
 * Checks that the resources compiled into this program can be listed and found through the module
 * for the running program. The listing test flattens each resource into a comparable record, and
 * the lookup test then finds some of them by id, name and language.
 */
#include "platform/resources/program_module.h"

#include "fixture_module.h"

#include "data/resources/fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;
namespace resource_type = platform::resources::resource_type;
using resources_test::english;
using resources_test::fixture_module;
using resources_test::korean;

// A resource reduced to its described type and name, its language and its size, so that whole
// lists can be compared.
struct Listed {
    std::string type;
    std::string name;
    WORD language;
    std::size_t size;

    bool operator==(const Listed&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a mismatch as, for example,
// #2/#200/1042/56 instead of raw bytes.
void PrintTo(const Listed& listed, std::ostream* out) {
    *out << listed.type << "/" << listed.name << "/" << listed.language << "/" << listed.size;
}

TEST(ProgramModule, HoldsWhatTheResourceScriptCompiledTo) {
    std::vector<Listed> listed;
    for (const auto& resource : fixture_module().resources()) {
        listed.push_back({resource.type.describe(), resource.name.describe(), resource.language,
                          resource.data.size()});
    }
    // The icon file's four images become RT_ICON 1 to 4; the bitmap loses its file header.
    const std::vector<Listed> expected = {
        {"#5", "#102", english, 260},
        {"#5", "#103", english, 120},
        {"#2", "#200", korean, 70 - 14},
        {"#3", "#1", korean, 1208},
        {"#3", "#2", korean, 296},
        {"#3", "#3", korean, 1128},
        {"#3", "#4", korean, 1864},
        {"#14", "#300", korean, 6 + 4 * 14},
        {"#2", "\"PIXEL\"", korean, 70 - 14},
    };
    // Compares the order too, so the expected list has to follow the module's own.
    EXPECT_EQ(listed, expected);
}

TEST(ProgramModule, FindsTheDialogInEnglishAndTheImagesInKorean) {
    const auto& module = fixture_module();
    EXPECT_TRUE(module.find(resource_type::dialog, IDD_PANEL, english));
    EXPECT_TRUE(module.find(resource_type::bitmap, IDB_PIXEL, korean));
    EXPECT_TRUE(module.find(resource_type::group_icon, IDI_PANEL, korean));
    EXPECT_TRUE(module.find(resource_type::bitmap, u"pixel"sv, korean));
    // A Korean program still finds its only dialog.
    const auto korean_dialog = module.find(resource_type::dialog, IDD_PANEL, korean);
    const auto english_dialog = module.find(resource_type::dialog, IDD_PANEL, english);
    ASSERT_TRUE(korean_dialog && english_dialog);
    // Equal addresses show that both lookups reached the same resource, not merely equal contents.
    EXPECT_EQ(korean_dialog->data(), english_dialog->data());
    // An id counts only together with its type, so these swapped pairs must find nothing.
    EXPECT_FALSE(module.find(resource_type::dialog, IDB_PIXEL, english));
    EXPECT_FALSE(module.find(resource_type::bitmap, IDD_PANEL, korean));
}

}  // namespace

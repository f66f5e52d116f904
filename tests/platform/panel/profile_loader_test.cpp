#include "platform/panel/profile_loader.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace {

using platform::Profile;

// Names a test case in test listings instead of dumping its bytes.
template <class Case>
requires requires(const Case& test_case) {
    test_case.name;
}
// gtest finds this overload by argument-dependent lookup, because the case structs live in the
// same unnamed namespace. The constraint keeps it to types with a name member; a type without one
// falls back on gtest's own printing.
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

constexpr std::string_view source = "p.toml";

std::string repeated(std::string_view part, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += part;
    return text;
}
const std::filesystem::path folder = "/panels/p";

// Compares field by field, so a failure names the field that differs. A field added to Profile
// must be added here as well, or a wrong value in it goes unnoticed.
void expect_same(const Profile& actual, const Profile& expected) {
    EXPECT_EQ(actual.root, expected.root);
    EXPECT_EQ(actual.code_page, expected.code_page);
    EXPECT_EQ(actual.icf.present, expected.icf.present);
    EXPECT_EQ(actual.icf.start_mode, expected.icf.start_mode);
    EXPECT_EQ(actual.icf.identity, expected.icf.identity);
    EXPECT_EQ(actual.icf.refuse_start_mode, expected.icf.refuse_start_mode);
    EXPECT_EQ(actual.icf.refuse_identity, expected.icf.refuse_identity);
    EXPECT_EQ(actual.htm.present, expected.htm.present);
    EXPECT_EQ(actual.htm.refuse_setup, expected.htm.refuse_setup);
    EXPECT_EQ(actual.htm.refuse_map, expected.htm.refuse_map);
    EXPECT_EQ(actual.htm.leave_word_unmapped, expected.htm.leave_word_unmapped);
    EXPECT_EQ(actual.shell.run_host_programs, expected.shell.run_host_programs);
    EXPECT_EQ(actual.display.width, expected.display.width);
    EXPECT_EQ(actual.display.height, expected.display.height);
    EXPECT_EQ(actual.display.bits_per_pixel, expected.display.bits_per_pixel);
}

struct GoodProfile {
    std::string name;
    std::string text;
    void (*expect)(Profile& profile);  // turns the default into the expected profile
};

class GoodProfileTest : public testing::TestWithParam<GoodProfile> {};

TEST_P(GoodProfileTest, Loads) {
    const auto result = platform::parse_profile(GetParam().text, folder, source);
    ASSERT_TRUE(result.ok()) << result.error();
    Profile expected = platform::default_profile();
    // A text without a root still gets fs below the folder. The case's edit runs after this line,
    // so a case with its own root replaces the value.
    expected.root = "/panels/p/fs";
    GetParam().expect(expected);
    expect_same(*result, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, GoodProfileTest,
    testing::Values(
        GoodProfile{"Empty", "", [](Profile&) {}},
        GoodProfile{"CommentsOnly", "# nothing\n\n# here\n", [](Profile&) {}},
        GoodProfile{"RelativeRoot", "root = \"data/../image\"",
                    [](Profile& p) { p.root = "/panels/p/image"; }},
        GoodProfile{"AbsoluteRootWithSlash", "root = \"/srv//panel/\"",
                    [](Profile& p) { p.root = "/srv/panel"; }},
        // Dots in strings and comments are no key's parts.
        GoodProfile{"DotsInStringsAndComments",
                    "root = \"" + repeated(".", 300) + "/fs\" # " + repeated(".", 300) +
                        "\n[icf]\nidentity = \'\'\'" + repeated(".", 300) + "\'\'\'\n",
                    [](Profile& p) {
                        p.root = "/panels/p/" + repeated(".", 300) + "/fs";
                        p.icf.identity = repeated(".", 300);
                    }},
        GoodProfile{"RootBeyondAscii", "root = \"\u00a0\ud328\ub110\"",
                    [](Profile& p) { p.root = "/panels/p/\u00a0\ud328\ub110"; }},
        GoodProfile{"KoreanCodePage", "code_page = 949", [](Profile& p) { p.code_page = 949; }},
        GoodProfile{"ConfigDriver",
                    "[icf]\npresent = false\nstart_mode = 4294967295\nidentity = \"ABC\"\n"
                    "refuse_start_mode = true\nrefuse_identity = true\n",
                    [](Profile& p) {
                        p.icf = {false, 4294967295u, "ABC", true, true};
                    }},
        GoodProfile{"EmptyIdentity", "[icf]\nidentity = \"\"",
                    [](Profile& p) { p.icf.identity.clear(); }},
        GoodProfile{"ResetDriver",
                    "[htm]\npresent = false\nrefuse_setup = true\nrefuse_map = true\n"
                    "leave_word_unmapped = true",
                    [](Profile& p) {
                        p.htm = {false, true, true, true};
                    }},
        GoodProfile{"Shell", "[shell]\nrun_host_programs = true",
                    [](Profile& p) { p.shell.run_host_programs = true; }},
        GoodProfile{"DottedKey", "icf.start_mode = 7", [](Profile& p) { p.icf.start_mode = 7; }},
        GoodProfile{"Display", "[display]\nwidth = 480\nheight = 200\nbits_per_pixel = 32",
                    [](Profile& p) {
                        p.display = {480, 200, 32};
                    }},
        GoodProfile{"InlineTable", "htm = { refuse_map = true }",
                    [](Profile& p) { p.htm.refuse_map = true; }}),
    [](const auto& info) { return info.param.name; });

struct BadProfile {
    std::string name;
    std::string text;
    std::vector<std::string> fragments;  // each must be in the error
};

class BadProfileTest : public testing::TestWithParam<BadProfile> {};

TEST_P(BadProfileTest, NamesKeyAndLine) {
    const auto result = platform::parse_profile(GetParam().text, folder, source);
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().starts_with("p.toml: ")) << result.error();
    // Fragments are searched independently of each other, so their order is not checked. A case
    // that cares about order puts the whole stretch into one fragment.
    for (const auto& fragment : GetParam().fragments) {
        EXPECT_NE(result.error().find(fragment), std::string::npos)
            << "missing \"" << fragment << "\" in: " << result.error();
    }
}

// A std::string and not a literal, so the cases can append a line number with +.
const std::string start_mode_rule = "icf.start_mode must be an integer from 0 to 4294967295";
const std::string root_rule = "root must be a non-empty folder path without control characters";

INSTANTIATE_TEST_SUITE_P(
    Profiles, BadProfileTest,
    testing::Values(
        BadProfile{"Negative", "\n\n[icf]\nstart_mode = -1", {start_mode_rule + " (line 4)"}},
        BadProfile{"TooLarge", "[icf]\nstart_mode = 4294967296", {start_mode_rule + " (line 2)"}},
        BadProfile{"QuotedNumber", "[icf]\nstart_mode = \"7\"", {start_mode_rule + " (line 2)"}},
        BadProfile{"Float", "[icf]\nstart_mode = 1.0", {start_mode_rule + " (line 2)"}},
        BadProfile{
            "Typo", "[icf]\npresent = true\nstart_mod = 3", {"unknown key icf.start_mod (line 3)"}},
        BadProfile{"UnknownTopKey", "code_pages = 949", {"unknown key code_pages (line 1)"}},
        BadProfile{"UnknownSection",
                   "root = \"fs\"\n[dispaly]\nwidth = 800",
                   {"unknown section [dispaly] (line 2)"}},
        BadProfile{"UnknownSubsection", "[icf.extra]\nx = 1", {"unknown section [icf.extra]"}},
        BadProfile{"ScreenTooWide",
                   "[display]\nwidth = 5000",
                   {"display.width must be an integer from 1 to 4096 (line 2)"}},
        BadProfile{"ScreenWithoutHeight",
                   "[display]\nheight = 0",
                   {"display.height must be an integer from 1 to 4096 (line 2)"}},
        BadProfile{"DepthOf24",
                   "display.bits_per_pixel = 24",
                   {"display.bits_per_pixel must be 16 or 32 (line 1)"}},
        BadProfile{"QuotedDottedKey", "\"icf.present\" = true", {"unknown key icf.present"}},
        BadProfile{"SectionAsValue", "icf = 3", {"icf must be a section [icf] (line 1)"}},
        BadProfile{"SectionAsArray", "[[htm]]\npresent = true", {"htm must be a section [htm]"}},
        BadProfile{"FlagAsText",
                   "[htm]\nrefuse_map = \"yes\"",
                   {"htm.refuse_map must be true or false (line 2)"}},
        BadProfile{"FlagAsNumber",
                   "shell.run_host_programs = 1",
                   {"shell.run_host_programs must be true or false (line 1)"}},
        BadProfile{
            "IdentityAsNumber", "[icf]\nidentity = 5", {"icf.identity must be a text (line 2)"}},
        BadProfile{"UnsupportedCodePage",
                   "code_page = 4242",
                   {"code_page must be a supported code page", "(line 1)"}},
        BadProfile{"CodePageAsText", "code_page = \"949\"", {"code_page must be", "(line 1)"}},
        BadProfile{"EmptyRoot", "root = \"\"", {root_rule + " (line 1)"}},
        // A NUL would cut the host path short; other controls make it one nobody can type.
        BadProfile{"NulInRoot", "\nroot = \"fs\\u0000x\"", {root_rule + " (line 2)"}},
        BadProfile{"EscapeInRoot", "root = \"fs\\u001b[0m\"", {root_rule + " (line 1)"}},
        BadProfile{"DeleteInRoot", "root = \"fs\\u007f\"", {root_rule + " (line 1)"}},
        BadProfile{"NextLineInRoot", "root = \"fs\\u0085\"", {root_rule + " (line 1)"}},
        BadProfile{"RootAsArray", "root = [\"fs\"]", {"root must be", "(line 1)"}},
        BadProfile{"UnclosedSection", "root = \"fs\"\n[icf\n", {"syntax error at line 2"}},
        BadProfile{"Redefined", "code_page = 949\ncode_page = 1252", {"syntax error at line 2"}},
        // Keys so deep would overflow the TOML library's stack; they are refused before it.
        BadProfile{"KeyOfFiftyThousandParts",
                   "root = \"fs\"\n\na" + repeated(".a", 49999) + " = 1\n",
                   {"a key of more than 256 parts at line 3"}},
        BadProfile{"SectionOfFiftyThousandParts",
                   "[a" + repeated(".a", 49999) + "]\n",
                   {"a key of more than 256 parts at line 1"}},
        BadProfile{"InlineKeyOfFiftyThousandParts",
                   "icf = { a" + repeated(" . a", 49999) + " = 1 }\n",
                   {"a key of more than 256 parts at line 1"}},
        BadProfile{"EveryProblemInLineOrder",
                   "zeta = 1\n[icf]\nstart_mode = -5\nalpha = 2",
                   {"unknown key zeta (line 1)\np.toml: " + start_mode_rule +
                    " (line 3)\np.toml: unknown key icf.alpha (line 4)"}}),
    [](const auto& info) { return info.param.name; });

// A relative folder is taken from the working directory, so the root comes out absolute here too.
TEST(ParseProfile, ResolvesRootAgainstRelativeFolder) {
    const auto result = platform::parse_profile("", "relative/panel", source);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->root, std::filesystem::current_path() / "relative/panel/fs");
}

TEST(LoadProfile, MissingFileNamesIt) {
    const auto result = platform::load_profile("/nonexistent/vantrel/panel.toml");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("/nonexistent/vantrel/panel.toml"), std::string::npos)
        << result.error();
}

TEST(LoadProfile, FolderIsNotAProfile) {
    // A folder exists but holds no text to read, so it must end in the read error and not in the
    // valid profile that an empty text gives.
    const auto result = platform::load_profile(std::filesystem::temp_directory_path());
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("cannot read the profile"), std::string::npos) << result.error();
}

TEST(LoadProfile, TakesAFileOfTheLimitAndNoLarger) {
    const testing_support::TemporaryFolder folder("vantrel-profile-");
    const auto file = folder.path() / "limit.toml";
    std::string text(platform::profile_size_limit - 1, '#');
    std::ofstream(file, std::ios::binary) << text << "\n";
    EXPECT_TRUE(platform::load_profile(file).ok());

    std::ofstream(file, std::ios::binary) << text << "\n\n";
    const auto result = platform::load_profile(file);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(),
              "cannot read the profile " + file.string() + ": it is larger than 1 MiB");
}

TEST(ProfileKeysText, ListsEveryKeyUnderItsSection) {
    const std::string text = platform::profile_keys_text();
    // Section and first key are searched as one string, which ties present to its own section,
    // since [icf] and [htm] both have that key. The identity entry stops before its value, so the
    // default identity is not fixed here.
    for (const std::string_view line :
         {"  root = \"fs\"", "  code_page = 1252", "  [icf]\n    present = true",
          "    start_mode = 0", "    identity = ", "    refuse_start_mode = false",
          "    refuse_identity = false", "  [htm]\n    present = true", "    refuse_setup = false",
          "    refuse_map = false", "  [shell]\n    run_host_programs = false"}) {
        EXPECT_NE(text.find(line), std::string::npos) << "missing \"" << line << "\" in:\n" << text;
    }
}

}  // namespace

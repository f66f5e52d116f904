// The manual page and the bash completion keep up with the program: every option each command's
// --help names is in both, and the completion offers what a person types.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::read_host_file;
using testing_support::run_process;

// Names a test case in test listings instead of dumping its bytes.
template <class Case>
requires requires(const Case& test_case) {
    test_case.name;
}
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

constexpr std::chrono::seconds patience{60};
const std::string manual = read_host_file(VANTREL_SOURCE_DIR "/docs/vantrel.1");
const std::string completion_script = VANTREL_SOURCE_DIR "/scripts/vantrel-completion.bash";

// The long options a help text names.
std::set<std::string> options_in(const std::string& help) {
    std::set<std::string> options;
    static const std::regex option("--[a-z][a-z-]*[a-z]");
    for (auto found = std::sregex_iterator(help.begin(), help.end(), option);
         found != std::sregex_iterator(); ++found)
        options.insert(found->str());
    return options;
}

// How roff spells a text holding hyphens that are to stay hyphens.
std::string in_roff(std::string text) {
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2))
        text.replace(at, 1, "\\-");
    return text;
}

class HelpTest : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HelpTest, EveryOptionIsInTheManualAndTheCompletion) {
    std::vector<std::string> command{VANTREL_BINARY};
    command.insert(command.end(), GetParam().begin(), GetParam().end());
    command.push_back("--help");
    const auto help = run_process(command, {}, patience);
    ASSERT_EQ(help.status, 0) << help.err;
    const std::string completion = read_host_file(completion_script);

    const std::set<std::string> options = options_in(help.out);

    EXPECT_FALSE(options.empty()) << help.out;
    for (const std::string& option : options) {
        EXPECT_NE(manual.find(in_roff(option)), std::string::npos) << option;
        EXPECT_NE(completion.find(option), std::string::npos) << option;
    }
    if (!GetParam().empty()) {
        EXPECT_NE(manual.find(".SS vantrel " + GetParam()[0] + " "), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HelpTest,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"check"},
                    std::vector<std::string>{"init"}, std::vector<std::string>{"shortcut"},
                    std::vector<std::string>{"attrib"}),
    [](const auto& info) { return info.param.empty() ? std::string("plain") : info.param[0]; });

// The words the completion offers for a command line, the cursor at its end.
std::string completed(const std::string& line) {
    const std::string script = "source '" + completion_script +
                               "'\n"
                               "read -ra COMP_WORDS <<<\"$1\"\n"
                               "[[ $1 == *' ' ]] && COMP_WORDS+=('')\n"
                               "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                               "_vantrel\n"
                               "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    const auto run = run_process({"/bin/bash", "--norc", "-c", script, "bash", line}, {}, patience);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
}

struct CompletionCase {
    const char* name;
    std::string line;
    std::string offered;
};

class CompletionTest : public testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionTest, Offers) {
    EXPECT_EQ(completed(GetParam().line), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CompletionTest,
    testing::Values(
        CompletionCase{"commands", "vantrel ", "check\ninit\nshortcut\nattrib\n"},
        CompletionCase{"a_command", "vantrel sh", "shortcut\n"},
        CompletionCase{"display", "vantrel --display h", "headless\n"},
        CompletionCase{"bundled_panel", "vantrel --panel kor", "korean\n"},
        CompletionCase{"init_options", "vantrel init --", "--korean\n--help\n"},
        CompletionCase{"shortcut_options", "vantrel shortcut --code-page 949 --o", "--output\n"},
        CompletionCase{"shortcut_parameters_are_the_programs", "vantrel shortcut x.exe --", "\n"},
        CompletionCase{"attrib_changes", "vantrel attrib +", "+r\n+h\n+s\n+a\n"},
        CompletionCase{"launcher_command_line", "vantrel -- --", "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

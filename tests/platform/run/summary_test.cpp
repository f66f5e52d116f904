/*
 * Feeds hand-made trace events to a Summary and checks the text it gives back. One table of cases
 * also fills an in-memory storage for the summary to look at, a single test counts shortcut
 * copies, and a second table checks the line that closes the text. Events are observed first, the
 * storage or the run's end is handed over next where a test has one, and text() is read last. Each
 * test builds its own Summary, so no case sees another's events.
 */
#include "platform/run/summary.h"

#include "platform/storage/memory/memory_storage.h"

#include <fileapi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using platform::trace::Event;

// Added as a folder if its attributes have FILE_ATTRIBUTE_DIRECTORY, as a file otherwise. The path
// is joined to a prefix that ends in a backslash, so it must not begin with one.
struct LaunchFolder {
    std::u16string path;
    DWORD attributes;
};

struct SummaryCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique in the table and
    // made of letters, digits and underscores.
    std::string name;
    std::vector<LaunchFolder> entries;  // under \Flash Disk\Run\Run1
    std::vector<Event> trace;
    std::vector<std::string> lines;  // each expected in the summary
    // Text that may occur nowhere in the summary, not even inside a longer line.
    std::vector<std::string> absent;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SummaryCase.
void PrintTo(const SummaryCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

const Event searched = {
    {"event", "search"}, {"pattern", "\\Flash Disk\\Run\\Run1\\*.*"}, {"found", true}};

Event started(const std::string& file) {
    return {{"event", "shell_execute"}, {"file", file}, {"ok", true}};
}

// Has no notification field, and the case that uses it still expects its commands to be listed.
Event command(int id, const std::string& control) {
    return {{"event", "command"}, {"id", id}, {"control", control}};
}

class SummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, SaysWhatTheLauncherDid) {
    const SummaryCase& c = GetParam();
    platform::storage::MemoryStorage storage;
    for (const auto& entry : c.entries) {
        const std::u16string path = u"\\Flash Disk\\Run\\Run1\\" + entry.path;
        // ARCHIVE | READONLY is 0x21, which lacks the directory bit 0x10, so such an entry becomes
        // a file. A failed ASSERT leaves the test, so no summary is judged against a half-filled
        // folder.
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
            ASSERT_EQ(storage.add_folder(path, entry.attributes), platform::storage::Error::none);
        else
            ASSERT_EQ(storage.add_file(path, entry.attributes), platform::storage::Error::none);
    }
    platform::run::Summary summary;
    for (const Event& event : c.trace) summary.observe(event);
    // The events carry no attributes, so the reasons for passing a program over need this look
    // before the text is read.
    summary.look_at_launch_folders(storage);

    const std::string text = summary.text();
    // The added newline pins the end of the line: a commands line ending in 1 fails if empty
    // brackets or another command follow. Its start is not pinned.
    for (const auto& line : c.lines)
        EXPECT_NE(text.find(line + "\n"), std::string::npos) << "no \"" << line << "\" in:\n"
                                                             << text;
    // Matched without a newline, so "mode: none" also rules out a mode line that goes on with a
    // reason.
    for (const auto& part : c.absent)
        EXPECT_EQ(text.find(part), std::string::npos) << "\"" << part << "\" in:\n" << text;
}

// In the commands case "Create Shortcut " loses its trailing space inside the brackets, and the
// empty text of command 1 leaves the bare number.
INSTANTIATE_TEST_SUITE_P(
    Summary, SummaryTest,
    testing::Values(
        SummaryCase{"ReadOnlyProgramPassedOverForTheShell",
                    {{u"Panel.exe", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY}},
                    {searched, started("explorer.exe")},
                    {"started: explorer.exe",
                     "passed over: \\Flash Disk\\Run\\Run1\\Panel.exe (its attributes are "
                     "read-only, and a program must have the archive attribute alone)"},
                    {}},
        SummaryCase{"FolderPassedOver",
                    {{u"Panel.exe", FILE_ATTRIBUTE_DIRECTORY}},
                    {searched, started("explorer.exe")},
                    {"passed over: \\Flash Disk\\Run\\Run1\\Panel.exe (it is a folder)"},
                    {}},
        SummaryCase{"NameNotEndingInExe",
                    {{u"Panel.exe.bak", FILE_ATTRIBUTE_ARCHIVE}},
                    {searched, started("explorer.exe")},
                    {"passed over: \\Flash Disk\\Run\\Run1\\Panel.exe.bak (its name does not end "
                     "in \".exe\")"},
                    {}},
        // Passing over is only news when nothing else started.
        SummaryCase{"ProgramStartedSaysNothingOfThoseBefore",
                    {{u"A.exe", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
                     {u"B.exe", FILE_ATTRIBUTE_ARCHIVE}},
                    {searched, started("\\Flash Disk\\Run\\Run1\\B.exe")},
                    {"started: \\Flash Disk\\Run\\Run1\\B.exe"},
                    {"passed over"}},
        // Switched off while the setup dialog waited, with no end of it traced (under Wine the
        // launcher is ended there).
        SummaryCase{
            "DialogSwitchedOffBeforeItEnded",
            {},
            {{{"event", "window"}, {"title", "[ZEB] Vantrel Ver1.0"}}, {{"event", "power_off"}}},
            {"mode: setup dialog"},
            {"mode: none"}},
        // A box's window is no setup dialog.
        SummaryCase{
            "BoxSwitchedOffIsNoDialog",
            {},
            {{{"event", "message_box"}, {"text", "Cannot Load ICF1:"}, {"caption", "InfoConfig"}},
             {{"event", "window"}, {"title", "InfoConfig"}},
             {{"event", "power_off"}}},
            {"mode: none, the configuration driver could not be opened"},
            {"mode: setup dialog"}},
        SummaryCase{"CommandsByIdAndControlText",
                    {},
                    {{{"event", "dialog"}, {"ok", true}},
                     command(1001, "File Select"),
                     command(1000, "Create Shortcut "),
                     command(1, "")},
                    {"mode: setup dialog", "commands: 1001 (File Select) 1000 (Create Shortcut) 1"},
                    {"passed over"}}),
    [](const auto& info) { return info.param.name; });

// A run with a trace file hears each copy twice: as a transfer and as its event.
TEST(SummaryCopies, CountsEachCopyOnceByItsFolder) {
    platform::run::Summary summary;
    // Three copies, one of them failed, make 2 copied and 1 failed. Counting both reports of each
    // would give 4 and 2, and counting the move as a copy would give 3 copied.
    const platform::trace::Transfer transfers[] = {
        {"copy", u"\\Flash Disk\\SHORTCUT\\a.lnk", u"\\Windows\\Desktop\\a.lnk", true},
        {"copy", u"\\Flash Disk\\SHORTCUT\\b.lnk", u"\\Windows\\Desktop\\b.lnk", false},
        {"copy", u"\\Flash Disk\\SHORTCUT\\c.lnk", u"\\Windows\\Desktop\\c.lnk", true},
        {"move", u"\\x.lnk", u"\\Windows\\Desktop\\x.lnk", true},
    };
    for (const auto& transfer : transfers) {
        summary.observe(transfer);
        summary.observe(Event{{"event", transfer.kind},
                              {"from", platform::trace::text_value(transfer.from)},
                              {"to", platform::trace::text_value(transfer.to)},
                              {"ok", transfer.ok}});
    }
    EXPECT_NE(summary.text().find("shortcuts: 2 copied to \\Windows\\Desktop, 1 failed\n"),
              std::string::npos)
        << summary.text();
}

using platform::input::InputEnd;
using platform::run::RunEnd;

// Tells that the power went off but not why; the cases that share it differ in their RunEnd, and
// so in the reason expected.
const Event switched_off = {{"event", "power_off"}};

// With ended_by_panel false the last line reports the status. With true it keeps the reason for
// switching off, as in the case with status 137, which is 128 + SIGKILL (9).
Event host_program_end(int status, bool ended_by_panel) {
    return {{"event", "host_program_end"},
            {"file", "\\Flash Disk\\Run\\Run1\\Panel.exe"},
            {"status", status},
            {"ended_by_panel", ended_by_panel}};
}

// The last line says why the boot's run ended, from its trace and what the run tells it.
struct EndCase {
    std::string name;
    std::vector<Event> trace;
    // How the input ended, whether a first frame was drawn for a screenshot, and the signal's
    // number or 0. Where it is left as {}, the trace alone decides the last line.
    RunEnd end;
    std::string last_line;
};

void PrintTo(const EndCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

class SummaryEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(SummaryEndTest, LastLineSaysWhyTheRunEnded) {
    const EndCase& c = GetParam();
    platform::run::Summary summary;
    summary.observe(started("explorer.exe"));
    for (const Event& event : c.trace) summary.observe(event);
    summary.set_end(c.end);

    const std::string text = summary.text();
    ASSERT_TRUE(text.ends_with("\n")) << text;
    // Looks from just before the final newline: in "a\nb\n", of size 4, rfind from 2 finds the
    // newline at 1, which leaves "b\n". With a single line it finds none, and npos + 1 wraps to 0,
    // which takes the whole text.
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_EQ(last, c.last_line + "\n") << text;
}

// A signal gives the status 128 plus its number, 143 for SIGTERM (15) and 130 for SIGINT (2), with
// a power_off in the trace or without one.
INSTANTIATE_TEST_SUITE_P(
    Ends, SummaryEndTest,
    testing::Values(
        EndCase{"NothingWentOnAfterTheLauncher", {}, {}, "ended: with the launcher"},
        EndCase{"TheLaunchersHostProgramEnded",
                {host_program_end(3, false)},
                {},
                "ended: the launcher's program ended, with status 3"},
        EndCase{"FirstFrameForTheScreenshot",
                {switched_off},
                {InputEnd::nobody_there, true, 0},
                "switched off: the first frame was drawn for the screenshot"},
        EndCase{"HeadlessWithoutAScreenshot",
                {switched_off},
                {InputEnd::nobody_there, false, 0},
                "switched off: nobody gives a headless panel input"},
        EndCase{"ScriptRanOut",
                {switched_off},
                {InputEnd::script_over, false, 0},
                "switched off: the input ran out"},
        EndCase{"ScriptScreenshotFailed",
                {switched_off},
                {InputEnd::script_stopped, false, 0},
                "switched off: the script stopped at a screenshot it could not write"},
        EndCase{"WindowClosed",
                {switched_off, host_program_end(137, true)},
                {InputEnd::window_closed, false, 0},
                "switched off: the window was closed"},
        EndCase{"WindowLost",
                {switched_off},
                {InputEnd::window_lost, false, 0},
                "switched off: the window was lost with its connection to the X server"},
        EndCase{"Signal",
                {switched_off},
                {InputEnd::interrupted, false, SIGTERM},
                "stopped: by SIGTERM, so the run ends with status 143"},
        EndCase{"SignalAfterTheLauncher",
                {},
                {InputEnd::not_ended, false, SIGINT},
                "stopped: by SIGINT, so the run ends with status 130"},
        EndCase{"ResetSaysItself",
                {{{"event", "reset"}, {"by", "reset_driver"}}},
                {},
                "reset: by the reset driver"},
        EndCase{"FaultSaysItself",
                {{{"event", "fault"}, {"kind", "access_violation"}, {"detail", "at 0x0"}}},
                {},
                "the launcher faulted: access violation: at 0x0"}),
    [](const auto& info) { return info.param.name; });

}  // namespace

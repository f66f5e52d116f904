#include "platform/runner/summary.h"

#include "platform/storage/memory/memory_storage.h"

#include <fileapi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::trace::Event;

struct LaunchFolder {
    std::u16string path;
    DWORD attributes;
};

struct SummaryCase {
    std::string name;
    std::vector<LaunchFolder> entries;  // under \Flash Disk\Run\Run1
    std::vector<Event> trace;
    std::vector<std::string> lines;  // each expected in the summary
    std::vector<std::string> absent;
};

void PrintTo(const SummaryCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

const Event searched = {
    {"event", "search"}, {"pattern", "\\Flash Disk\\Run\\Run1\\*.*"}, {"found", true}};

Event started(const std::string& file) {
    return {{"event", "shell_execute"}, {"file", file}, {"ok", true}};
}

Event command(int id, const std::string& control) {
    return {{"event", "command"}, {"id", id}, {"control", control}};
}

class SummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, SaysWhatTheLauncherDid) {
    const SummaryCase& c = GetParam();
    platform::storage::MemoryStorage storage;
    for (const auto& entry : c.entries) {
        const std::u16string path = u"\\Flash Disk\\Run\\Run1\\" + entry.path;
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
            ASSERT_EQ(storage.add_folder(path, entry.attributes), platform::storage::Error::none);
        else
            ASSERT_EQ(storage.add_file(path, entry.attributes), platform::storage::Error::none);
    }
    platform::runner::Summary summary;
    for (const Event& event : c.trace) summary.observe(event);
    summary.look_at_launch_folders(storage);

    const std::string text = summary.text();
    for (const auto& line : c.lines)
        EXPECT_NE(text.find(line + "\n"), std::string::npos) << "no \"" << line << "\" in:\n"
                                                             << text;
    for (const auto& part : c.absent)
        EXPECT_EQ(text.find(part), std::string::npos) << "\"" << part << "\" in:\n" << text;
}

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
    platform::runner::Summary summary;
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

}  // namespace

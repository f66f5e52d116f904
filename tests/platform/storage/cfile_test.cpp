// The framework's file object over the panel's storage.
#include <afx.h>

#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using testing_support::PanelTest;

// The cause of the exception an action raises; -1 when it raises none.
template <class Action>
int raised_cause(Action action) {
    try {
        action();
    } catch (CFileException* error) {
        const int cause = error->m_cause;
        error->Delete();
        return cause;
    }
    return -1;
}

TEST(CFile, CreateAndWriteReplacesTheFileAndTracesTheBytes) {
    PanelTest panel;
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\app.lnk", FILE_ATTRIBUTE_ARCHIVE,
                             std::string(50, 'x'));
    {
        CFile file;
        ASSERT_TRUE(
            file.Open(u"Flash Disk\\SHORTCUT\\app.lnk", CFile::modeCreate | CFile::modeWrite));
        file.Write("9#\"app.exe\"\0", 12);
        file.Close();
        EXPECT_EQ(file.m_hFile, INVALID_HANDLE_VALUE);
    }
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\app.lnk"), "9#\"app.exe\"\0"s);
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);
    const auto writes = panel.events("write_file");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["path"], "Flash Disk\\SHORTCUT\\app.lnk");
    EXPECT_EQ(writes[0]["bytes"], 12);
    EXPECT_EQ(writes[0]["ok"], true);
}

TEST(CFile, FileOpenedWithoutSharingIsLockedWhileOpen) {
    PanelTest panel;
    panel.storage().add_folder(u"\\Flash Disk");
    CFile writer;
    ASSERT_TRUE(writer.Open(u"\\Flash Disk\\a.lnk", CFile::modeCreate | CFile::modeWrite));

    CFile second;
    CFileException error;
    EXPECT_FALSE(second.Open(u"\\Flash Disk\\a.lnk", CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(error.m_lOsError, ERROR_SHARING_VIOLATION);
    writer.Close();
    EXPECT_TRUE(second.Open(u"\\Flash Disk\\a.lnk", CFile::modeCreate | CFile::modeWrite));
}

struct OpenFailure {
    const char* name;
    std::u16string path;
    UINT flags;
    int cause;
    LONG os_error;
};

class CFileOpenFailure : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(CFileOpenFailure, ReportsTheCauseAndCreatesNothing) {
    const OpenFailure& c = GetParam();
    PanelTest panel;
    panel.storage().add_folder(u"\\Flash Disk\\SHORTCUT\\folder.lnk");
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\locked.lnk", 0x21, "locked");

    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
    EXPECT_EQ(error.m_cause, c.cause);
    EXPECT_EQ(error.m_lOsError, c.os_error);
    EXPECT_EQ(file.m_hFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\locked.lnk"), "locked");
    EXPECT_TRUE(panel.events("write_file").empty());
}

const OpenFailure open_failures[] = {
    {"folder", u"\\Flash Disk\\SHORTCUT\\folder.lnk", CFile::modeCreate | CFile::modeWrite,
     CFileException::accessDenied, ERROR_ACCESS_DENIED},
    {"missing_folder", u"\\Flash Disk\\Other\\a.lnk", CFile::modeCreate | CFile::modeWrite,
     CFileException::badPath, ERROR_PATH_NOT_FOUND},
    {"missing_file_to_read", u"\\Flash Disk\\SHORTCUT\\none.lnk", CFile::modeRead,
     CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
    {"read_only_file", u"\\Flash Disk\\SHORTCUT\\locked.lnk", CFile::modeCreate | CFile::modeWrite,
     CFileException::accessDenied, ERROR_ACCESS_DENIED},
    {"invalid_name", u"\\Flash Disk\\SHORTCUT\\a|b.lnk", CFile::modeCreate | CFile::modeWrite,
     CFileException::badPath, ERROR_INVALID_NAME},
};

INSTANTIATE_TEST_SUITE_P(Opens, CFileOpenFailure, ::testing::ValuesIn(open_failures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CFile, WriteOnAFullDiskRaisesAFileException) {
    PanelTest panel;
    panel.storage().add_folder(u"\\Flash Disk");
    panel.storage().set_capacity(4);
    CFile file;
    ASSERT_TRUE(file.Open(u"\\Flash Disk\\a.lnk", CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(raised_cause([&] { file.Write("too long", 8); }), CFileException::diskFull);
    file.Close();
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\a.lnk"), "too ");
    const auto writes = panel.events("write_file");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["ok"], false);
}

TEST(CFile, ReadsWhatWasWritten) {
    PanelTest panel;
    panel.storage().add_file(u"\\notes.txt", FILE_ATTRIBUTE_ARCHIVE, "first line");
    CFile file;
    ASSERT_TRUE(file.Open(u"\\NOTES.TXT", CFile::modeRead | CFile::shareDenyWrite));
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, 5), 5u);
    EXPECT_EQ(file.Read(buffer + 5, sizeof buffer - 5), 5u);
    EXPECT_EQ(std::string(buffer), "first line");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    file.Close();
    EXPECT_TRUE(panel.events("write_file").empty());
}

TEST(CFile, AFileThatIsNotOpenClosesQuietlyButCannotBeWritten) {
    PanelTest panel;
    CFile file;
    EXPECT_EQ(raised_cause([&] { file.Close(); }), -1);
    EXPECT_EQ(raised_cause([&] { file.Write("x", 1); }), CFileException::invalidFile);
    EXPECT_EQ(raised_cause([&] { file.Read(nullptr, 0); }), CFileException::invalidFile);
}

TEST(CFile, DestructorClosesTheFile) {
    PanelTest panel;
    {
        CFile file;
        ASSERT_TRUE(file.Open(u"\\a.txt", CFile::modeCreate | CFile::modeWrite));
        file.Write("kept", 4);
    }
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);
    EXPECT_EQ(panel.file_text(u"\\a.txt"), "kept");
    EXPECT_EQ(panel.events("write_file").size(), 1u);
}

TEST(CFile, NoTruncateKeepsTheContent) {
    PanelTest panel;
    panel.storage().add_file(u"\\a.txt", FILE_ATTRIBUTE_ARCHIVE, "kept");
    CFile file;
    ASSERT_TRUE(
        file.Open(u"\\a.txt", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
    file.Close();
    EXPECT_EQ(panel.file_text(u"\\a.txt"), "kept");
}

}  // namespace

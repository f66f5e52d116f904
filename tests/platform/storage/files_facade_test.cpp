// The core library's file calls on the panel: results, last errors, find data and trace events.
#include <windows.h>

#include "platform/clock/clock.h"
#include "platform/trace/trace.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::storage::Error;
using testing_support::PanelTest;

std::vector<std::u16string> found_names(LPCWSTR pattern) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data{};
    const HANDLE search = FindFirstFileW(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.emplace_back(data.cFileName);
    } while (FindNextFileW(search, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(search));
    return names;
}

FILETIME as_filetime(platform::clock::FileTime time) {
    return {static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
}

bool same_time(const FILETIME& left, const FILETIME& right) {
    return left.dwLowDateTime == right.dwLowDateTime && left.dwHighDateTime == right.dwHighDateTime;
}

WIN32_FIND_DATAW found_data(LPCWSTR path) {
    WIN32_FIND_DATAW data{};
    const HANDLE search = FindFirstFileW(path, &data);
    EXPECT_NE(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE) {
        EXPECT_TRUE(FindClose(search));
    }
    return data;
}

TEST(FileCalls, GetFileAttributesReportsTheWordOrWhyNot) {
    PanelTest panel;
    panel.storage().add_file(u"\\Flash Disk\\Run\\Run1\\Panel.exe", 0x21);

    EXPECT_EQ(GetFileAttributesW(u"\\Flash Disk\\Run\\Run1\\Panel.exe"), 0x21u);
    EXPECT_EQ(GetFileAttributesW(u"Flash Disk\\Run"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

    struct Missing {
        LPCWSTR path;
        DWORD error;
    };
    for (const Missing& missing : {Missing{u"\\Flash Disk\\Run\\Run2", ERROR_FILE_NOT_FOUND},
                                   Missing{u"\\SD Card\\Run\\Run1", ERROR_PATH_NOT_FOUND},
                                   Missing{u"ICF1:", ERROR_INVALID_NAME}}) {
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesW(missing.path), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetLastError(), missing.error);
    }
}

TEST(FileCalls, FindListsEveryMatchThenSaysNoMore) {
    PanelTest panel;
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk");
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\Setup.EXE");
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\Tool.LNK");

    EXPECT_EQ(found_names(u"Flash Disk\\SHORTCUT\\*.lnk"),
              (std::vector<std::u16string>{u"Vantrel.lnk", u"Tool.LNK"}));
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);

    const auto searches = panel.events("search");
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0]["pattern"], "Flash Disk\\SHORTCUT\\*.lnk");
    EXPECT_EQ(searches[0]["found"], true);
}

TEST(FileCalls, FindDataHoldsTheEntryInThePanelsLayout) {
    PanelTest panel;
    panel.storage().add_file(u"\\Run\\app.exe", 0x21, std::string(70000, 'x'));

    WIN32_FIND_DATAW data;
    std::memset(&data, 0xAB, sizeof data);
    const HANDLE search = FindFirstFileW(u"\\Run\\*.*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, 0x21u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.nFileSizeLow, 70000u);
    EXPECT_EQ(std::u16string(data.cFileName), u"app.exe");
    EXPECT_EQ(data.cFileName[7], u'\0');
    // Made and written as the panel started.
    const FILETIME started = as_filetime(panel.panel().clock().now());
    EXPECT_TRUE(same_time(data.ftCreationTime, started));
    EXPECT_TRUE(same_time(data.ftLastAccessTime, started));
    EXPECT_TRUE(same_time(data.ftLastWriteTime, started));
    EXPECT_EQ(data.dwOID, 0u);
    EXPECT_FALSE(FindNextFileW(search, &data));
    EXPECT_TRUE(FindClose(search));
}

TEST(FileCalls, FindThatMatchesNothingGivesNoHandle) {
    PanelTest panel;
    panel.storage().add_folder(u"\\Flash Disk\\SHORTCUT");
    WIN32_FIND_DATAW data{};

    EXPECT_EQ(FindFirstFileW(u"\\Flash Disk\\SHORTCUT\\*.lnk", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileW(u"\\SD Card\\Run\\Run1\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);

    const auto searches = panel.events("search");
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[1]["pattern"], "\\SD Card\\Run\\Run1\\*.*");
    EXPECT_EQ(searches[1]["found"], false);
}

TEST(FileCalls, FindCallsRefuseOtherHandles) {
    PanelTest panel;
    panel.storage().add_file(u"\\a.lnk");
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    const HANDLE file =
        CreateFileW(u"\\a.lnk", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    WIN32_FIND_DATAW data{};
    EXPECT_FALSE(FindNextFileW(file, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(file));
    EXPECT_TRUE(CloseHandle(file));
}

TEST(FileCalls, CreateDirectoryAndCopyAreTracedAsCalled) {
    PanelTest panel;
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\Tool.lnk", FILE_ATTRIBUTE_ARCHIVE, "tool");

    EXPECT_TRUE(CreateDirectoryW(u"Windows", nullptr));
    EXPECT_FALSE(CreateDirectoryW(u"Windows", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(CreateDirectoryW(u"Windows\\Desktop", nullptr));
    EXPECT_TRUE(CopyFileW(u"Flash Disk\\SHORTCUT\\Tool.lnk", u"Windows\\Desktop\\Tool.lnk", FALSE));
    EXPECT_FALSE(CopyFileW(u"Flash Disk\\SHORTCUT\\Tool.lnk", u"Windows\\Desktop\\Tool.lnk", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(panel.file_text(u"\\Windows\\Desktop\\Tool.lnk"), "tool");

    const auto folders = panel.events("create_directory");
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0]["path"], "Windows");
    EXPECT_EQ(folders[0]["ok"], true);
    EXPECT_EQ(folders[1]["ok"], false);
    const auto copies = panel.events("copy");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]["from"], "Flash Disk\\SHORTCUT\\Tool.lnk");
    EXPECT_EQ(copies[0]["to"], "Windows\\Desktop\\Tool.lnk");
    EXPECT_EQ(copies[0]["ok"], true);
    EXPECT_EQ(copies[1]["ok"], false);
}

TEST(FileCalls, TextsInTracesAreUtf8) {
    PanelTest panel;
    EXPECT_FALSE(CopyFileW(u"\\없음.lnk", u"Windows\\바탕 화면\\없음.lnk", FALSE));
    const auto copies = panel.events("copy");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]["to"], "Windows\\바탕 화면\\없음.lnk");
}

TEST(FileCalls, AttributesDeleteAndRemoveReportLikeTheCoreLibrary) {
    PanelTest panel;
    panel.storage().add_file(u"\\Run\\app.exe");

    EXPECT_TRUE(SetFileAttributesW(u"\\Run\\app.exe", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(DeleteFileW(u"\\Run\\app.exe"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(RemoveDirectoryW(u"\\Run"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(SetFileAttributesW(u"\\Run\\app.exe", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(u"\\Run\\app.exe"));
    EXPECT_FALSE(DeleteFileW(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(RemoveDirectoryW(u"\\Run"));
    EXPECT_EQ(GetFileAttributesW(u"\\Run"), INVALID_FILE_ATTRIBUTES);
}

TEST(FileCalls, HandlesWriteReadAndTellTheSize) {
    PanelTest panel;
    panel.storage().add_folder(u"\\Flash Disk");
    const HANDLE file = CreateFileW(u"\\Flash Disk\\log.txt", GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "hello", 5, &written, nullptr));
    EXPECT_EQ(written, 5u);
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 5u);
    EXPECT_EQ(high, 0u);

    // A second unshared open of the same file is refused.
    EXPECT_EQ(CreateFileW(u"\\FLASH DISK\\LOG.TXT", GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(CloseHandle(file));

    const HANDLE again =
        CreateFileW(u"\\Flash Disk\\log.txt", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    char buffer[8] = {};
    DWORD read = 9;
    EXPECT_FALSE(ReadFile(again, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(CloseHandle(again));

    const HANDLE reader = CreateFileW(u"\\Flash Disk\\log.txt", GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(ReadFile(reader, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "hello");
    EXPECT_TRUE(ReadFile(reader, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(CloseHandle(reader));

    const auto writes = panel.events("write_file");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]["path"], "\\Flash Disk\\log.txt");
    EXPECT_EQ(writes[0]["bytes"], 5);
    EXPECT_EQ(writes[0]["ok"], true);
    EXPECT_EQ(writes[1]["bytes"], 0);
}

TEST(FileCalls, WriteOnAFullDiskWritesWhatFitsAndSaysSo) {
    PanelTest panel;
    panel.storage().add_folder(u"\\Flash Disk");
    panel.storage().set_capacity(3);
    const HANDLE file =
        CreateFileW(u"\\Flash Disk\\log.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(file, "hello", 5, &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(written, 3u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\log.txt"), "hel");

    const auto writes = panel.events("write_file");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["bytes"], 3);
    EXPECT_EQ(writes[0]["ok"], false);
}

TEST(FileCalls, CreateFileRefusesAnUnknownDisposition) {
    PanelTest panel;
    EXPECT_EQ(CreateFileW(u"\\a.txt", GENERIC_WRITE, 0, nullptr, 9, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(panel.panel().storage().attributes(u"\\a.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST(FileCalls, TimesFollowThePanelsClock) {
    PanelTest panel;
    const platform::clock::Clock& clock = panel.panel().clock();
    const FILETIME made = as_filetime(clock.now());
    panel.storage().add_file(u"\\Run\\app.exe", FILE_ATTRIBUTE_ARCHIVE, "app");

    Sleep(1500);
    const FILETIME written = as_filetime(clock.now());
    EXPECT_FALSE(same_time(written, made));
    const HANDLE file = CreateFileW(u"\\Run\\app.exe", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    EXPECT_TRUE(WriteFile(file, "new", 3, &count, nullptr));
    FILETIME created{}, accessed{}, last_write{};
    EXPECT_TRUE(GetFileTime(file, &created, &accessed, &last_write));
    EXPECT_TRUE(same_time(created, made));
    EXPECT_TRUE(same_time(accessed, written));
    EXPECT_TRUE(same_time(last_write, written));
    EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &last_write));
    EXPECT_TRUE(CloseHandle(file));

    const WIN32_FIND_DATAW found = found_data(u"\\Run\\*.exe");
    EXPECT_TRUE(same_time(found.ftCreationTime, made));
    EXPECT_TRUE(same_time(found.ftLastWriteTime, written));

    // A copy is made now but keeps the last write of what it copies.
    Sleep(2000);
    ASSERT_TRUE(CopyFileW(u"\\Run\\app.exe", u"\\Run\\copy.exe", TRUE));
    const WIN32_FIND_DATAW copy = found_data(u"\\Run\\copy.exe");
    EXPECT_TRUE(same_time(copy.ftCreationTime, as_filetime(clock.now())));
    EXPECT_TRUE(same_time(copy.ftLastWriteTime, written));
}

TEST(FileCalls, GetFileTimeNeedsAFileOpenForReading) {
    PanelTest panel;
    panel.storage().add_file(u"\\a.txt");
    FILETIME time{};
    const HANDLE writer =
        CreateFileW(u"\\a.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(GetFileTime(writer, &time, &time, &time));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(writer));

    WIN32_FIND_DATAW data{};
    const HANDLE search = FindFirstFileW(u"\\*.txt", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(GetFileTime(search, &time, &time, &time));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(FindClose(search));
}

// The storage judges where a replacement may be made; the call reports it and traces it.
TEST(FileCalls, DeleteAndRenameFileReportsAndIsTracedAsCalled) {
    PanelTest panel;
    panel.storage().add_file(u"\\Windows\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, "old");
    panel.storage().add_file(u"\\Windows\\new.tmp", FILE_ATTRIBUTE_ARCHIVE, "new");
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, "old");
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\new.tmp", FILE_ATTRIBUTE_ARCHIVE, "new");

    SetLastError(0);
    EXPECT_FALSE(
        DeleteAndRenameFile(u"Flash Disk\\SHORTCUT\\app.lnk", u"Flash Disk\\SHORTCUT\\new.tmp"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\app.lnk"), "old");
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\new.tmp"), "new");
    EXPECT_FALSE(DeleteAndRenameFile(nullptr, u"\\Windows\\new.tmp"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    EXPECT_TRUE(DeleteAndRenameFile(u"\\Windows\\app.lnk", u"\\Windows\\new.tmp"));
    EXPECT_EQ(panel.file_text(u"\\Windows\\app.lnk"), "new");
    EXPECT_EQ(GetFileAttributesW(u"\\Windows\\new.tmp"), INVALID_FILE_ATTRIBUTES);

    const auto replacements = panel.events("replace");
    ASSERT_EQ(replacements.size(), 2u);
    EXPECT_EQ(replacements[0]["from"], "Flash Disk\\SHORTCUT\\new.tmp");
    EXPECT_EQ(replacements[0]["to"], "Flash Disk\\SHORTCUT\\app.lnk");
    EXPECT_EQ(replacements[0]["ok"], false);
    EXPECT_EQ(replacements[1]["to"], "\\Windows\\app.lnk");
    EXPECT_EQ(replacements[1]["ok"], true);
}

TEST(FileCalls, MoveFileReportsAndIsTracedAsCalled) {
    PanelTest panel;
    panel.storage().add_file(u"\\Flash Disk\\Run\\app.exe", FILE_ATTRIBUTE_ARCHIVE, "app");
    panel.storage().add_file(u"\\Flash Disk\\taken.exe");
    panel.storage().add_folder(u"\\SD Card");

    EXPECT_TRUE(MoveFileW(u"Flash Disk\\Run", u"SD Card\\Run"));
    EXPECT_EQ(panel.file_text(u"\\SD Card\\Run\\app.exe"), "app");
    EXPECT_EQ(GetFileAttributesW(u"\\Flash Disk\\Run"), INVALID_FILE_ATTRIBUTES);

    struct Refusal {
        LPCWSTR from;
        LPCWSTR to;
        DWORD error;
    };
    for (const Refusal& refusal :
         {Refusal{u"\\SD Card\\Run\\app.exe", u"\\Flash Disk\\taken.exe", ERROR_ALREADY_EXISTS},
          Refusal{u"\\SD Card\\Run\\gone.exe", u"\\Flash Disk\\gone.exe", ERROR_FILE_NOT_FOUND},
          Refusal{u"\\SD Card\\Run\\app.exe", u"\\Windows\\app.exe", ERROR_PATH_NOT_FOUND},
          Refusal{nullptr, u"\\Flash Disk\\app.exe", ERROR_INVALID_PARAMETER},
          Refusal{u"\\SD Card\\Run\\app.exe", nullptr, ERROR_INVALID_PARAMETER}}) {
        SetLastError(0);
        EXPECT_FALSE(MoveFileW(refusal.from, refusal.to));
        EXPECT_EQ(GetLastError(), refusal.error);
    }

    const HANDLE open = CreateFileW(u"\\SD Card\\Run\\app.exe", GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MoveFileW(u"\\SD Card\\Run", u"\\Run"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(CloseHandle(open));
    EXPECT_TRUE(MoveFileW(u"\\SD Card\\Run", u"\\Run"));

    const auto moves = panel.events("move");
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_EQ(moves[0]["from"], "Flash Disk\\Run");
    EXPECT_EQ(moves[0]["to"], "SD Card\\Run");
    EXPECT_EQ(moves[0]["ok"], true);
    EXPECT_EQ(moves[1]["ok"], false);
    EXPECT_EQ(moves[4]["ok"], false);
    EXPECT_EQ(moves[5]["to"], "\\Run");
    EXPECT_EQ(moves[5]["ok"], true);
}

}  // namespace

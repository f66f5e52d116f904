/* Files and folders: what FindFirstFile and FindNextFile find for the patterns a launcher uses,
   the attribute words, and how copies, moves and deletions succeed or fail on what is already
   there. Everything happens in a fresh folder \Conformance. */
#include "observe.h"

#include <string.h>

#define MAX_FOUND 32

static BOOL make_folder(const WCHAR* path) {
    return CreateDirectory(path, NULL);
}

static BOOL make_file(const WCHAR* path, const char* content) {
    DWORD written = 0;
    BOOL ok;
    HANDLE file =
        CreateFile(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    ok = WriteFile(file, content, (DWORD)strlen(content), &written, NULL);
    return CloseHandle(file) && ok;
}

static void utf8_of(const WCHAR* text, char* out, size_t size) {
    size_t used = 0;
    for (; *text && used + 1 < size; ++text) out[used++] = *text < 0x80 ? (char)*text : '?';
    out[used] = 0;
}

/* Every name the pattern finds, in the order of the names, each with its attribute word. */
static void search(const char* name, const WCHAR* pattern) {
    WIN32_FIND_DATA found[MAX_FOUND];
    WIN32_FIND_DATA next;
    char line[1024] = "";
    char label[96];
    int count = 0;
    int i, j;
    HANDLE search_handle = FindFirstFile(pattern, &found[0]);
    snprintf(label, sizeof label, "search.%s", name);
    if (search_handle == INVALID_HANDLE_VALUE) {
        observe(label, "INVALID_HANDLE_VALUE, error %u", (unsigned)GetLastError());
        return;
    }
    count = 1;
    while (FindNextFile(search_handle, &next))
        if (count < MAX_FOUND) found[count++] = next;
    snprintf(label, sizeof label, "search.%s.ends_with", name);
    observe(label, "error %u", (unsigned)GetLastError());
    FindClose(search_handle);
    for (i = 1; i < count; ++i) {
        for (j = i; j > 0 && _wcsicmp(found[j - 1].cFileName, found[j].cFileName) > 0; --j) {
            next = found[j];
            found[j] = found[j - 1];
            found[j - 1] = next;
        }
    }
    for (i = 0; i < count; ++i) {
        char entry[320];
        char file_name[MAX_PATH];
        utf8_of(found[i].cFileName, file_name, sizeof file_name);
        snprintf(entry, sizeof entry, "%s%s (0x%02X, %u bytes)", i ? ", " : "", file_name,
                 (unsigned)found[i].dwFileAttributes, (unsigned)found[i].nFileSizeLow);
        if (strlen(line) + strlen(entry) < sizeof line) strcat(line, entry);
    }
    snprintf(label, sizeof label, "search.%s", name);
    observe(label, "%s", line);
}

static void attributes(const char* name, const WCHAR* path) {
    char label[96];
    const DWORD value = GetFileAttributes(path);
    snprintf(label, sizeof label, "attributes.%s", name);
    if (value == INVALID_FILE_ATTRIBUTES)
        observe(label, "INVALID_FILE_ATTRIBUTES, error %u", (unsigned)GetLastError());
    else
        observe(label, "0x%02X", (unsigned)value);
}

static void size_of(const char* name, const WCHAR* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesEx(path, GetFileExInfoStandard, &data))
        observe(name, "%u bytes, attributes 0x%02X", (unsigned)data.nFileSizeLow,
                (unsigned)data.dwFileAttributes);
    else
        observe_call(name, FALSE);
}

static HANDLE open_file(const WCHAR* path, DWORD access, DWORD sharing, DWORD disposition) {
    return CreateFile(path, access, sharing, NULL, disposition, FILE_ATTRIBUTE_NORMAL, NULL);
}

/* What the calls on handles take: reads of nothing, times of a handle that may only write, and
   copies from and onto files that other handles hold open. */
static void handles(void) {
    const WCHAR* held = TEXT("\\Conformance\\Handles\\held.txt");
    DWORD count = 7;
    FILETIME written;
    HANDLE file;
    make_folder(TEXT("\\Conformance\\Handles"));
    make_file(held, "held bytes");

    file = open_file(held, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    observe_call("handle.read_nothing_into_null", ReadFile(file, NULL, 0, &count, NULL));
    observe("handle.read_nothing_into_null.count", "%u", (unsigned)count);
    CloseHandle(file);

    file = open_file(held, GENERIC_WRITE, 0, OPEN_EXISTING);
    observe_call("handle.time_of_a_writer", GetFileTime(file, NULL, NULL, &written));
    CloseHandle(file);

    file = open_file(held, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
    observe_call("handle.copy_from_a_file_held_open",
                 CopyFile(held, TEXT("\\Conformance\\Handles\\copy.txt"), FALSE));
    CloseHandle(file);

    file = open_file(TEXT("\\Conformance\\Handles\\copy.txt"), GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    observe_call("handle.copy_onto_a_file_held_open_for_writing",
                 CopyFile(held, TEXT("\\Conformance\\Handles\\copy.txt"), FALSE));
    CloseHandle(file);

    observe_call("handle.delete_null", DeleteFile(NULL));
}

int main(void) {
    const char* program = "the bytes of a panel program";
    BOOL made = TRUE;
    made &= make_folder(TEXT("\\Conformance"));
    made &= make_folder(TEXT("\\Conformance\\Run"));
    made &= make_folder(TEXT("\\Conformance\\Run\\Sub"));
    made &= make_folder(TEXT("\\Conformance\\Target"));
    made &= make_file(TEXT("\\Conformance\\Run\\Panel.exe"), program);
    made &= make_file(TEXT("\\Conformance\\Run\\setup.EXE"), "setup");
    made &= make_file(TEXT("\\Conformance\\Run\\readme.txt"), "read me");
    made &= make_file(TEXT("\\Conformance\\Run\\abc.txt"), "abc");
    made &= make_file(TEXT("\\Conformance\\Run\\a1c.txt"), "a1c");
    made &= make_file(TEXT("\\Conformance\\Run\\noext"), "");
    made &= make_file(TEXT("\\Conformance\\Run\\long.exe.bak"), "backup");
    made &= make_file(TEXT("\\Conformance\\Run\\Sub\\inner.exe"), "inner");
    made &= make_file(TEXT("\\Conformance\\Target\\old.exe"), "old");
    observe_call("setup", made);

    search("all", TEXT("\\Conformance\\Run\\*"));
    search("star_dot_star", TEXT("\\Conformance\\Run\\*.*"));
    search("exe", TEXT("\\Conformance\\Run\\*.exe"));
    search("exe_upper_case", TEXT("\\Conformance\\Run\\*.EXE"));
    search("one_unknown_letter", TEXT("\\Conformance\\Run\\a?c.txt"));
    search("starting_letter", TEXT("\\Conformance\\Run\\P*"));
    search("star_dot", TEXT("\\Conformance\\Run\\*."));
    search("no_match", TEXT("\\Conformance\\Run\\*.ex"));
    search("exact_name", TEXT("\\Conformance\\Run\\Panel.exe"));
    search("exact_name_other_case", TEXT("\\Conformance\\Run\\PANEL.EXE"));
    search("missing_file", TEXT("\\Conformance\\Run\\none.exe"));
    search("folder_itself", TEXT("\\Conformance\\Run"));
    search("folder_with_backslash", TEXT("\\Conformance\\Run\\"));
    search("missing_folder", TEXT("\\Conformance\\None\\*"));
    search("subfolder", TEXT("\\Conformance\\Run\\Sub\\*.exe"));
    search("empty_folder", TEXT("\\Conformance\\Target\\*.lnk"));

    attributes("file", TEXT("\\Conformance\\Run\\Panel.exe"));
    attributes("file_other_case", TEXT("\\conformance\\run\\panel.EXE"));
    attributes("folder", TEXT("\\Conformance\\Run"));
    attributes("folder_with_backslash", TEXT("\\Conformance\\Run\\"));
    attributes("root", TEXT("\\"));
    attributes("missing_file", TEXT("\\Conformance\\Run\\none.exe"));
    attributes("missing_folder", TEXT("\\Conformance\\None\\none.exe"));
    attributes("file_as_folder", TEXT("\\Conformance\\Run\\Panel.exe\\inner"));
    observe_call(
        "set_attributes.read_only",
        SetFileAttributes(TEXT("\\Conformance\\Run\\readme.txt"), FILE_ATTRIBUTE_READONLY));
    attributes("read_only", TEXT("\\Conformance\\Run\\readme.txt"));
    observe_call("set_attributes.hidden_system",
                 SetFileAttributes(TEXT("\\Conformance\\Run\\abc.txt"),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    attributes("hidden_system", TEXT("\\Conformance\\Run\\abc.txt"));
    search("hidden_system", TEXT("\\Conformance\\Run\\a*"));
    observe_call("set_attributes.normal",
                 SetFileAttributes(TEXT("\\Conformance\\Run\\abc.txt"), FILE_ATTRIBUTE_NORMAL));
    attributes("normal", TEXT("\\Conformance\\Run\\abc.txt"));
    observe_call("set_attributes.missing",
                 SetFileAttributes(TEXT("\\Conformance\\Run\\none.exe"), FILE_ATTRIBUTE_NORMAL));
    size_of("attributes_ex.file", TEXT("\\Conformance\\Run\\Panel.exe"));
    size_of("attributes_ex.missing", TEXT("\\Conformance\\Run\\none.exe"));

    observe_call("copy.to_a_new_name", CopyFile(TEXT("\\Conformance\\Run\\Panel.exe"),
                                                TEXT("\\Conformance\\Target\\new.exe"), TRUE));
    size_of("copy.to_a_new_name.copied", TEXT("\\Conformance\\Target\\new.exe"));
    observe_call("copy.onto_existing_failing_if_exists",
                 CopyFile(TEXT("\\Conformance\\Run\\Panel.exe"),
                          TEXT("\\Conformance\\Target\\old.exe"), TRUE));
    size_of("copy.onto_existing_failing_if_exists.target", TEXT("\\Conformance\\Target\\old.exe"));
    observe_call("copy.onto_existing_replacing",
                 CopyFile(TEXT("\\Conformance\\Run\\Panel.exe"),
                          TEXT("\\Conformance\\Target\\old.exe"), FALSE));
    size_of("copy.onto_existing_replacing.target", TEXT("\\Conformance\\Target\\old.exe"));
    observe_call("copy.read_only_source",
                 CopyFile(TEXT("\\Conformance\\Run\\readme.txt"),
                          TEXT("\\Conformance\\Target\\readme.txt"), TRUE));
    size_of("copy.read_only_source.copied", TEXT("\\Conformance\\Target\\readme.txt"));
    observe_call("copy.onto_read_only", CopyFile(TEXT("\\Conformance\\Run\\Panel.exe"),
                                                 TEXT("\\Conformance\\Target\\readme.txt"), FALSE));
    size_of("copy.onto_read_only.target", TEXT("\\Conformance\\Target\\readme.txt"));
    observe_call("copy.missing_source", CopyFile(TEXT("\\Conformance\\Run\\none.exe"),
                                                 TEXT("\\Conformance\\Target\\none.exe"), FALSE));
    observe_call("copy.into_missing_folder",
                 CopyFile(TEXT("\\Conformance\\Run\\Panel.exe"),
                          TEXT("\\Conformance\\None\\Panel.exe"), FALSE));
    observe_call("copy.onto_a_folder", CopyFile(TEXT("\\Conformance\\Run\\Panel.exe"),
                                                TEXT("\\Conformance\\Run\\Sub"), FALSE));
    observe_call("copy.a_folder", CopyFile(TEXT("\\Conformance\\Run\\Sub"),
                                           TEXT("\\Conformance\\Target\\Sub"), FALSE));
    observe_call("copy.onto_itself", CopyFile(TEXT("\\Conformance\\Run\\Panel.exe"),
                                              TEXT("\\Conformance\\Run\\Panel.exe"), FALSE));
    size_of("copy.onto_itself.file", TEXT("\\Conformance\\Run\\Panel.exe"));

    observe_call("delete.file", DeleteFile(TEXT("\\Conformance\\Target\\new.exe")));
    attributes("delete.file.gone", TEXT("\\Conformance\\Target\\new.exe"));
    observe_call("delete.missing", DeleteFile(TEXT("\\Conformance\\Target\\new.exe")));
    observe_call("delete.in_missing_folder", DeleteFile(TEXT("\\Conformance\\None\\new.exe")));
    observe_call("delete.folder", DeleteFile(TEXT("\\Conformance\\Run\\Sub")));
    observe_call("delete.read_only", DeleteFile(TEXT("\\Conformance\\Target\\readme.txt")));
    attributes("delete.read_only.kept", TEXT("\\Conformance\\Target\\readme.txt"));

    observe_call("move.rename", MoveFile(TEXT("\\Conformance\\Target\\old.exe"),
                                         TEXT("\\Conformance\\Target\\renamed.exe")));
    attributes("move.rename.old_name", TEXT("\\Conformance\\Target\\old.exe"));
    attributes("move.rename.new_name", TEXT("\\Conformance\\Target\\renamed.exe"));
    observe_call("move.onto_existing", MoveFile(TEXT("\\Conformance\\Run\\abc.txt"),
                                                TEXT("\\Conformance\\Run\\a1c.txt")));
    observe_call("move.missing", MoveFile(TEXT("\\Conformance\\Run\\none.exe"),
                                          TEXT("\\Conformance\\Run\\other.exe")));
    observe_call("move.into_missing_folder", MoveFile(TEXT("\\Conformance\\Run\\abc.txt"),
                                                      TEXT("\\Conformance\\None\\abc.txt")));
    observe_call("move.to_another_folder", MoveFile(TEXT("\\Conformance\\Run\\a1c.txt"),
                                                    TEXT("\\Conformance\\Target\\a1c.txt")));
    observe_call("move.read_only", MoveFile(TEXT("\\Conformance\\Target\\readme.txt"),
                                            TEXT("\\Conformance\\Target\\moved.txt")));
    attributes("move.read_only.moved", TEXT("\\Conformance\\Target\\moved.txt"));
    observe_call("move.folder",
                 MoveFile(TEXT("\\Conformance\\Run\\Sub"), TEXT("\\Conformance\\Target\\Sub")));
    search("move.folder.contents", TEXT("\\Conformance\\Target\\Sub\\*.exe"));
    observe_call("move.onto_itself", MoveFile(TEXT("\\Conformance\\Run\\Panel.exe"),
                                              TEXT("\\Conformance\\Run\\Panel.exe")));

    observe_call("folder.create_existing", make_folder(TEXT("\\Conformance\\Run")));
    observe_call("folder.create_in_missing_folder", make_folder(TEXT("\\Conformance\\None\\New")));
    observe_call("folder.create_over_a_file", make_folder(TEXT("\\Conformance\\Run\\Panel.exe")));
    observe_call("folder.remove_not_empty", RemoveDirectory(TEXT("\\Conformance\\Target")));
    observe_call("folder.remove_missing", RemoveDirectory(TEXT("\\Conformance\\None")));
    observe_call("folder.remove_a_file", RemoveDirectory(TEXT("\\Conformance\\Run\\Panel.exe")));
    made = make_folder(TEXT("\\Conformance\\Empty"));
    observe_call("folder.remove_empty", made && RemoveDirectory(TEXT("\\Conformance\\Empty")));
    handles();
    return 0;
}

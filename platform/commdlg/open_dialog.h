#pragma once

#include <windef.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::storage {
class Storage;
}

namespace platform::user {
class WindowManager;
}

namespace platform::commdlg {

// One entry of a dialog's filter: what it is called and its patterns, separated by ';'.
struct FileFilter {
    std::u16string description;
    std::u16string patterns;
};

// What the open dialog is asked for.
struct OpenDialogRequest {
    HWND owner = nullptr;
    std::u16string title;  // empty: "Open"
    std::vector<FileFilter> filters;
    std::size_t filter = 0;            // the filter in use; none at all shows every file
    std::u16string folder;             // the folder it opens in; the root when missing
    std::u16string file_name;          // in the field at first; a pattern lists by it
    std::u16string default_extension;  // added to a typed name that has none
    DWORD flags = 0;                   // OFN_* flags
};

enum class OpenDialogOutcome { chosen, cancelled, failed };

struct OpenDialogResult {
    OpenDialogOutcome outcome = OpenDialogOutcome::cancelled;
    std::u16string path;  // the full panel path of the file chosen
};

// The IDs of the dialog's controls.
inline constexpr int open_dialog_folder_id = 1088;
inline constexpr int open_dialog_up_id = 1089;
inline constexpr int open_dialog_list_id = 1120;
inline constexpr int open_dialog_name_id = 1152;
inline constexpr int open_dialog_filter_id = 1136;

// The panel's open-file dialog, run modally over its owner: the current folder's line and an
// Up button, the list of its folders and of the files its filter lets through, the file-name
// field with the focus, and OK and Cancel. A folder tapped in the list, or named and confirmed,
// is opened. Confirming a name in the current folder or a full path ("\...") chooses that file;
// with OFN_FILEMUSTEXIST a name that names no file keeps the dialog open (OFN_PATHMUSTEXIST: a
// missing folder does). Cancel, Escape, closing and the panel switched off cancel it.
OpenDialogResult run_open_dialog(user::WindowManager& windows, storage::Storage& storage,
                                 const OpenDialogRequest& request);

}  // namespace platform::commdlg

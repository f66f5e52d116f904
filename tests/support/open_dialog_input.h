#pragma once

// Input for the panel's open dialog, given lazily (support/lazy_input.h): besides the steps every
// modal window takes, taps on the rows of its list and on the list's page buttons, and what its
// controls show.
#include <windows.h>

#include "platform/commdlg/file_list.h"
#include "platform/commdlg/open_dialog.h"
#include "support/lazy_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace open_dialog_test {

using platform::commdlg::file_list_of;
using platform::commdlg::FileList;
using testing_support::Inspect;
using testing_support::Press;
using testing_support::TapControl;
using testing_support::Type;
using Action = testing_support::InputStep;
using DialogInput = testing_support::LazyInput;

inline HWND dialog_window() {
    return GetActiveWindow();
}

inline FileList* dialog_list() {
    return file_list_of(GetDlgItem(dialog_window(), platform::commdlg::open_dialog_list_id));
}

inline std::u16string item_text(int id) {
    WCHAR text[MAX_PATH] = {};
    GetDlgItemTextW(dialog_window(), id, text, MAX_PATH);
    return text;
}

inline std::u16string field_text() {
    return item_text(platform::commdlg::open_dialog_name_id);
}

inline std::u16string folder_text() {
    return item_text(platform::commdlg::open_dialog_folder_id);
}

inline std::vector<std::u16string> row_names() {
    std::vector<std::u16string> names;
    if (const FileList* list = dialog_list())
        for (const auto& row : list->rows()) names.push_back(row.name);
    return names;
}

// A tap on the row of that name; ".." is the way up.
struct TapRow {
    std::u16string name;
    void operator()(testing_support::InputEvents& events) const {
        FileList* list = dialog_list();
        ASSERT_NE(list, nullptr) << "no open dialog to tap in";
        for (std::size_t i = 0; i < list->rows().size(); ++i) {
            if (list->rows()[i].name != name) continue;
            const auto place = list->row_screen_rect(i);
            ASSERT_TRUE(place) << "the row is not shown";
            testing_support::add_tap(events,
                                     {place->left, place->top, place->right, place->bottom});
            return;
        }
        ADD_FAILURE() << "no such row";
    }
};

struct TapScroll {
    bool down;
    void operator()(testing_support::InputEvents& events) const {
        FileList* list = dialog_list();
        ASSERT_NE(list, nullptr) << "no open dialog to tap in";
        const auto place = list->scroll_button_screen_rect(down);
        ASSERT_TRUE(place) << "the list cannot scroll";
        testing_support::add_tap(events, {place->left, place->top, place->right, place->bottom});
    }
};

}  // namespace open_dialog_test

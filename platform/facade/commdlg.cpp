/*
 * Answers the Win32 open-file dialog call by turning the caller's OPENFILENAMEW into an
 * OpenDialogRequest, running the panel's own dialog on it, and writing the result back into the
 * same structure. The caller's fields are checked first, so a bad structure is refused before a
 * dialog appears. Failures go through fail, which keeps a code for the thread that
 * CommDlgExtendedError hands out afterwards.
 */
#include <windows.h>
#include <commdlg.h>

#include "platform/commdlg/open_dialog.h"
#include "platform/commdlg/open_dialog_filter.h"
#include "platform/memory/known_buffers.h"
#include "platform/panel/panel.h"
#include "platform/text/case_fold.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace commdlg = platform::commdlg;

// Kept per thread, so a dialog failing on one thread doesn't change what another reads.
thread_local DWORD extended_error = 0;

BOOL fail(DWORD error) {
    extended_error = error;
    return FALSE;
}

std::u16string text_or_empty(LPCWSTR text) {
    return text ? std::u16string(text) : std::u16string();
}

// Copies as much of text as fits with its terminator.
void copy_truncated(std::u16string_view text, LPWSTR buffer, DWORD capacity) {
    // A capacity of 0 must leave here, as capacity - 1 below would wrap round to the largest
    // DWORD.
    if (!buffer || capacity == 0) return;
    // One unit is held back for the terminator: "a.txt" into a capacity of 4 becomes "a.t".
    const std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = u'\0';
}

}  // namespace

// The filter in use is nFilterIndex (from 1); 0 takes the custom filter when there is one. A
// path in lpstrFile names the first folder when lpstrInitialDir doesn't, and its name is
// shown in the field. The panel has no current folder, so OFN_NOCHANGEDIR changes nothing.
BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn) {
    // Cleared before any check, so a cancelled dialog, which also returns FALSE, reads as 0 and
    // not as an earlier call's error.
    extended_error = 0;
    if (!lpofn || lpofn->lStructSize != sizeof(OPENFILENAMEW)) return fail(CDERR_STRUCTSIZE);
    if (!lpofn->lpstrFile || lpofn->nMaxFile == 0) return fail(CDERR_INITIALIZATION);
    // The panel's dialog takes no hook procedure; one asked for but missing is the caller's error.
    if ((lpofn->Flags & OFN_ENABLEHOOK) && !lpofn->lpfnHook) return fail(CDERR_NOHOOK);

    commdlg::OpenDialogRequest request;
    request.owner = lpofn->hwndOwner;
    request.title = text_or_empty(lpofn->lpstrTitle);
    request.flags = lpofn->Flags;
    request.default_extension = text_or_empty(lpofn->lpstrDefExt);
    // Where the panel knows how many bytes follow the filter pointer, the list's reader gets that
    // as a limit in characters; otherwise it gets none.
    const std::optional<std::size_t> filter_bytes =
        platform::current_panel().known_buffers().bytes_from(lpofn->lpstrFilter);
    request.filters = commdlg::read_filter_list(
        lpofn->lpstrFilter,
        filter_bytes ? std::optional<std::size_t>(*filter_bytes / sizeof(WCHAR)) : std::nullopt);
    // Both the number of custom filters put in front of the list and the shift between the
    // caller's numbering and the request's.
    std::size_t custom = 0;
    if (lpofn->lpstrCustomFilter && lpofn->nMaxCustFilter > 0) {
        // The custom filter is two strings end to end, so the patterns begin just past the
        // description's terminator.
        const std::u16string_view description(lpofn->lpstrCustomFilter);
        const std::u16string_view patterns(lpofn->lpstrCustomFilter + description.size() + 1);
        if (!patterns.empty()) {
            request.filters.insert(request.filters.begin(),
                                   {std::u16string(description), std::u16string(patterns)});
            custom = 1;
        }
    }
    // With a custom filter at 0, the caller's 2 becomes 2 - 1 + 1 = 2, still the second of its own
    // list; without one it becomes 1.
    if (lpofn->nFilterIndex == 0)
        request.filter = 0;
    else
        request.filter = lpofn->nFilterIndex - 1 + custom;
    // An index past the end falls back to the first filter. An empty list also leaves 0 here,
    // which names no entry.
    if (request.filter >= request.filters.size()) request.filter = 0;

    // The search stops at nMaxFile, so a buffer without a terminator isn't read past its end.
    const std::u16string given(
        lpofn->lpstrFile, std::find(lpofn->lpstrFile, lpofn->lpstrFile + lpofn->nMaxFile, u'\0'));
    const std::size_t separator = given.find_last_of(u'\\');
    request.file_name = separator == std::u16string::npos ? given : given.substr(separator + 1);
    request.folder = text_or_empty(lpofn->lpstrInitialDir);
    if (request.folder.empty() && separator != std::u16string::npos)
        request.folder.assign(given, 0, separator);
    // Also reached for a path such as "\a.txt", whose folder part before the separator is empty.
    if (request.folder.empty()) request.folder.assign(u"\\");

    const commdlg::OpenDialogResult result = commdlg::run_open_dialog(
        platform::current_panel().windows(), platform::current_panel().storage(), request);
    if (result.outcome == commdlg::OpenDialogOutcome::failed) return fail(CDERR_DIALOGFAILURE);
    if (result.outcome == commdlg::OpenDialogOutcome::cancelled) return FALSE;

    const std::u16string& path = result.path;
    // An 11-character path needs 12 units. The size reported is capped at 0xFFFF because it has to
    // fit one 16-bit unit.
    if (path.size() + 1 > lpofn->nMaxFile) {
        // The size it needs, in characters, is left in the buffer's first unit.
        lpofn->lpstrFile[0] = static_cast<WCHAR>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
        return fail(FNERR_BUFFERTOOSMALL);
    }
    std::copy(path.begin(), path.end(), lpofn->lpstrFile);
    lpofn->lpstrFile[path.size()] = u'\0';
    // With no separator, npos + 1 wraps to 0 and the whole path is the name. For "\Docs\a.txt" the
    // name starts at 6 and the extension at 6 + 1 + 1 = 8.
    const std::size_t name_start = path.find_last_of(u'\\') + 1;
    const std::u16string_view name = std::u16string_view(path).substr(name_start);
    lpofn->nFileOffset = static_cast<WORD>(name_start);
    const std::size_t dot = name.find_last_of(u'.');
    // No dot gives the terminator's offset, while a dot at the very end gives 0.
    if (dot == std::u16string_view::npos)
        lpofn->nFileExtension = static_cast<WORD>(path.size());
    else if (dot + 1 == name.size())
        lpofn->nFileExtension = 0;
    else
        lpofn->nFileExtension = static_cast<WORD>(name_start + dot + 1);
    copy_truncated(name, lpofn->lpstrFileTitle, lpofn->nMaxFileTitle);
    const std::u16string_view extension =
        dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1);
    // Cleared first, since the flag may be left over in the caller's structure from an earlier
    // call.
    lpofn->Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
    if (lpofn->lpstrDefExt && platform::text::compare_no_case(extension, lpofn->lpstrDefExt) != 0)
        lpofn->Flags |= OFN_EXTENSIONDIFFERENT;
    // Undoes the shift made above, so the custom filter comes back as 0 and the list's first as 1.
    if (request.filter < request.filters.size())
        lpofn->nFilterIndex = static_cast<DWORD>(request.filter + 1 - custom);
    return TRUE;
}

DWORD CommDlgExtendedError() {
    return extended_error;
}

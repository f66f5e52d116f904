#pragma once

#include "platform/desktop/icon_layout.h"
#include "platform/desktop/panel_services.h"

#include <wingdi.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

inline constexpr int taskbar_height = 26;
// A shortcut is a short text; a bigger file is read no further than this.
inline constexpr std::size_t max_shortcut_bytes = 4096;

// One shortcut of the desktop folder as the desktop shows it, placed in screen coordinates.
struct DesktopIcon {
    std::u16string name;      // the file name without ".lnk"
    std::u16string shortcut;  // the shortcut's panel path
    IconPlace place;
};

// The folder the desktop shows: "\Windows\Desktop", or the Korean panels' "\Windows\바탕 화면"
// where the first is missing, as the launcher chooses where to copy its shortcuts.
std::u16string desktop_folder();

// The shell's desktop: a screen-wide window with an icon for each shortcut of the desktop folder,
// in the order of their names, and the taskbar along the bottom. A tap selects an icon and a
// double tap opens its shortcut: the program it names is handed to the panel's shell, and what
// cannot be opened is reported in the shell's error box, captioned with the shortcut's name.
// A program of the panel: it makes the Win32 calls any program makes, and is traced as one.
class Desktop {
public:
    // Told of each program the desktop had the shell start.
    using Started = std::function<void(const ProgramStart&)>;

    Desktop(const PanelServices& services, Started started);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Reads the desktop folder and shows its icons; traced as a "desktop" event with each icon's
    // tap area.
    void show();

    LRESULT handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    void read_icons();
    void record_shown() const;
    std::optional<std::size_t> icon_at(int x, int y) const;
    void select(std::optional<std::size_t> icon);
    void open(const DesktopIcon& icon);
    std::optional<std::string> read_shortcut_file(const std::u16string& path);
    void report(const DesktopIcon& icon, std::u16string_view problem);

    void paint(HDC dc);
    void paint_icon(HDC dc, const DesktopIcon& icon, bool selected);
    void paint_taskbar(HDC dc);

    PanelServices m_services;
    Started m_started;
    HFONT m_label_font = nullptr;
    HFONT m_taskbar_font = nullptr;
    int m_line_height = 0;
    std::vector<DesktopIcon> m_icons;
    std::optional<std::size_t> m_selected;
    HWND m_window = nullptr;
};

}  // namespace platform::desktop

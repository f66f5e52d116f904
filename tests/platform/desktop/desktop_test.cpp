// The panel's own shell on an in-memory panel: the desktop of the desktop folder, what it draws,
// and what takes the screen after the launcher.
#include <windows.h>
#include <shellapi.h>

#include "platform/boot/after_launch.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/shell_program.h"
#include "platform/desktop/stand_in.h"
#include "platform/text/utf.h"
#include "platform/user/window_testing.h"
#include "support/lazy_input.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::desktop::GoingOn;
using platform::desktop::ShellProgram;
using platform::gdi::Rect;
using testing_support::InputEvents;
using testing_support::Inspect;
using testing_support::LazyInput;
using testing_support::PanelTest;
using testing_support::Press;
using namespace std::string_literals;

// The panel's screen in pixels, which windows covering it must match. The rows from
// work_area_bottom down belong to the taskbar, so checks of the desktop's background stop before
// that row.
constexpr int screen_width = 800;
constexpr int screen_height = 480;
constexpr int work_area_bottom = screen_height - platform::desktop::taskbar_height;

// Builds a shortcut file's bytes: the length of the quoted command in decimal, '#', the command,
// then a zero byte the length leaves out. "\Windows\a.exe" has 14 characters and 2 quotes, so its
// file begins with 16#.
std::string shortcut_to(const std::string& program) {
    const std::string command = "\"" + program + "\"";
    return std::to_string(command.size()) + "#" + command + '\0';
}

// Starts what the launcher starts with the shell: a program by its path, no parameters.
void launch(LPCWSTR program) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = program;
    info.nShow = SW_SHOWNORMAL;
    // The result is not looked at, so a test can also launch a program that is not there and check
    // what the shell does next.
    ShellExecuteEx(&info);
}

// The tap areas the desktop event gives.
std::vector<Rect> cells_of(const platform::trace::Event& desktop) {
    // Keeps the event's order, so an index here is also the index of the icon in the event and in
    // names_of.
    std::vector<Rect> cells;
    for (const auto& icon : desktop["icons"])
        cells.push_back(Rect::from_size(icon["x"], icon["y"], icon["width"], icon["height"]));
    return cells;
}

std::vector<std::string> names_of(const platform::trace::Event& desktop) {
    std::vector<std::string> names;
    for (const auto& icon : desktop["icons"]) names.push_back(icon["name"]);
    return names;
}

// Whether some pixel of the area has that colour.
bool shows_color(const Rect& area, std::uint32_t color) {
    // The right and bottom edges are outside the area, and an empty area gives false.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (user_test::screen_rgb(x, y) == color) return true;
    return false;
}

// Tells whether anything was drawn over a plain colour: one differing pixel is enough. An area
// wholly of that colour, or an empty one, gives false.
bool shows_other_than(const Rect& area, std::uint32_t color) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (user_test::screen_rgb(x, y) != color) return true;
    return false;
}

// The part of a cell under its picture, where the name is written.
Rect label_band(const Rect& cell) {
    // The band starts where the picture's square ends and takes the full width of the cell down to
    // its bottom edge, so it holds the label however many lines that has.
    const int top = cell.top + platform::desktop::image_top + platform::desktop::image_size;
    return {cell.left, top, cell.right, cell.bottom};
}

// Holds the in-memory panel each test fills with folders and files before it runs the shell. The
// constructor already stores explorer.exe, which launch needs to find when a test boots onto the
// desktop.
class DesktopTest : public testing::Test {
protected:
    explicit DesktopTest(const platform::Profile& profile = platform::default_profile())
        : test(profile) {
        test.storage().add_file(u"\\Windows\\explorer.exe");
    }

    void add_shortcut(const std::u16string& path, const std::string& bytes) {
        test.storage().add_file(path, FILE_ATTRIBUTE_ARCHIVE, bytes);
    }

    // Boots onto the desktop and runs the panel with the input given.
    void run_desktop(std::vector<testing_support::InputStep> steps) {
        // The shell has to be launched before the program runs, since run shows what was started.
        // The input is not handed to the program, but it must stay alive until run returns because
        // its steps are carried out meanwhile.
        launch(u"explorer.exe");
        LazyInput input(std::move(steps));
        ShellProgram program(platform::boot::shell_services(test.panel()),
                             GoingOn::until_switched_off);
        program.run();
    }

    // Expects the desktop to have been traced exactly once, so calling it from an input step also
    // checks that nothing has traced it again by then. It uses EXPECT because gtest's ASSERT
    // macros cannot leave a function that returns a value; with no event it gives an empty one.
    platform::trace::Event desktop_event() const {
        const auto events = test.events("desktop");
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? platform::trace::Event{} : events.front();
    }

    PanelTest test;
};

// The order ignores case: comparing character codes would put "alarm" after "Build" and "Calc". An
// extension in capitals still counts as a shortcut, while the text file, the folder named like a
// shortcut and the Korean folder's content stay out, the last because the English folder exists
// too.
TEST_F(DesktopTest, ShowsTheShortcutsOfTheDesktopFolderByName) {
    test.storage().add_folder(u"\\Windows\\Desktop");
    test.storage().add_folder(u"\\Windows\\바탕 화면");
    add_shortcut(u"\\Windows\\Desktop\\alarm.lnk", shortcut_to("\\Windows\\alarm.exe"));
    add_shortcut(u"\\Windows\\Desktop\\Calc.LNK", shortcut_to("\\Windows\\calc.exe"));
    add_shortcut(u"\\Windows\\Desktop\\Build.lnk", shortcut_to("\\Windows\\build.exe"));
    add_shortcut(u"\\Windows\\Desktop\\readme.txt", "text");
    test.storage().add_folder(u"\\Windows\\Desktop\\Folder.lnk");
    add_shortcut(u"\\Windows\\바탕 화면\\Other.lnk", shortcut_to("\\Windows\\other.exe"));

    run_desktop({});

    const auto desktop = desktop_event();
    EXPECT_EQ(names_of(desktop), (std::vector<std::string>{"alarm", "Build", "Calc"}));
    // The name loses its extension, but the path keeps it as stored, capitals included.
    EXPECT_EQ(desktop["icons"][2]["shortcut"], "\\Windows\\Desktop\\Calc.LNK");
    const auto windows = test.events("window");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["title"], "Desktop");
    EXPECT_EQ(windows[0]["width"], screen_width);
    EXPECT_EQ(windows[0]["height"], screen_height);
}

// With no English folder present, the Korean one is used. The expected texts are UTF-8, although
// the storage takes its paths in UTF-16.
TEST_F(DesktopTest, KoreanPanelsShowTheirOwnDesktopFolder) {
    test.storage().add_folder(u"\\Windows\\바탕 화면");
    add_shortcut(u"\\Windows\\바탕 화면\\계산기.lnk", shortcut_to("\\Windows\\calc.exe"));

    run_desktop({});

    const auto desktop = desktop_event();
    EXPECT_EQ(names_of(desktop), (std::vector<std::string>{"계산기"}));
    EXPECT_EQ(desktop["icons"][0]["shortcut"], "\\Windows\\바탕 화면\\계산기.lnk");
}

// The desktop reads its folder as any program of the panel does, so its search is in the trace.
TEST_F(DesktopTest, SearchesItsFolderThroughTheTracedCalls) {
    test.storage().add_folder(u"\\Windows\\Desktop");
    add_shortcut(u"\\Windows\\Desktop\\Calc.lnk", shortcut_to("\\Windows\\calc.exe"));

    run_desktop({});

    const auto searches = test.events("search");
    // One search is enough: the pattern already names the folder that exists, and a second search
    // would fail here.
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0]["pattern"], "\\Windows\\Desktop\\*.lnk");
    EXPECT_EQ(searches[0]["found"], true);
    EXPECT_EQ(names_of(desktop_event()), (std::vector<std::string>{"Calc"}));
}

// Each icon draws its picture and its name in the cell the event gives, nothing outside the
// cells but the desktop's colour, and the taskbar along the bottom.
TEST_F(DesktopTest, DrawsEachIconInItsCellAndNothingElseAboveTheTaskbar) {
    test.storage().add_folder(u"\\Windows\\Desktop");
    // The names cover a single letter, two words, Hangul and a text that has to be cut, and the
    // short ones bring the number to nine, more than the six icons one column holds.
    for (const std::u16string name :
         {u"A", u"Control Panel", u"계산기", u"A name much too long for any cell of the desktop",
          u"B1", u"B2", u"B3", u"B4", u"B5"})
        add_shortcut(u"\\Windows\\Desktop\\" + name + u".lnk", shortcut_to("\\Windows\\x.exe"));

    run_desktop({});

    const std::vector<Rect> cells = cells_of(desktop_event());
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[6].left, cells[0].right) << "the seventh icon starts the second column";
    // GetSysColor gives a COLORREF; on_screen turns it into the value that screen_rgb reads back,
    // so the two can be compared.
    const std::uint32_t background = user_test::on_screen(GetSysColor(COLOR_BACKGROUND));
    for (const Rect& cell : cells) {
        // Picture and name are checked apart, split at the top of the label band; otherwise a cell
        // with a picture but no name would pass.
        EXPECT_TRUE(shows_other_than(label_band(cell), background));
        EXPECT_TRUE(
            shows_other_than({cell.left, cell.top, cell.right, label_band(cell).top}, background));
    }
    // Looks at every pixel above the taskbar. The ASSERT ends the test at the first stray pixel
    // and prints where it is, instead of reporting each one.
    for (int y = 0; y < work_area_bottom; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            bool in_cell = false;
            for (const Rect& cell : cells) in_cell = in_cell || cell.contains({x, y});
            if (!in_cell) {
                ASSERT_EQ(user_test::screen_rgb(x, y), background) << x << "," << y;
            }
        }
    }
    // The bottom right corner stands for the taskbar, which is drawn in the button colour.
    EXPECT_EQ(user_test::screen_rgb(screen_width - 1, screen_height - 1),
              user_test::on_screen(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(DesktopTest, ATapSelectsAnIconAndATapBesideThemClearsIt) {
    test.storage().add_folder(u"\\Windows\\Desktop");
    add_shortcut(u"\\Windows\\Desktop\\A.lnk", shortcut_to("\\Windows\\a.exe"));
    add_shortcut(u"\\Windows\\Desktop\\B.lnk", shortcut_to("\\Windows\\b.exe"));
    const std::uint32_t highlight = user_test::on_screen(GetSysColor(COLOR_HIGHLIGHT));
    std::vector<std::vector<bool>> selected;
    // Notes for both icons whether the highlight colour shows in the label band. It runs between
    // the taps, because each later tap changes the picture.
    const auto look = [&] {
        const std::vector<Rect> cells = cells_of(desktop_event());
        selected.push_back({shows_color(label_band(cells[0]), highlight),
                            shows_color(label_band(cells[1]), highlight)});
    };
    // Makes the input step for one tap; -1 stands for a spot beside the icons, at 400,200, as two
    // icons do not leave the first column. The cells are looked up when the step runs, since no
    // desktop event exists while the steps are being put together.
    const auto tap = [this](int icon) {
        return [this, icon](InputEvents& events) {
            const std::vector<Rect> cells = cells_of(desktop_event());
            const Rect place = icon < 0 ? Rect::from_size(400, 200, 1, 1) : cells[icon];
            testing_support::add_tap(events, {place.left, place.top, place.right, place.bottom});
        };
    };

    run_desktop(
        {Inspect{look}, tap(0), Inspect{look}, tap(1), Inspect{look}, tap(-1), Inspect{look}});

    // One pair for each look: before any tap, after tapping the first icon, after the second,
    // which takes the selection from the first, and after the tap beside them.
    EXPECT_EQ(selected, (std::vector<std::vector<bool>>{
                            {false, false}, {true, false}, {false, true}, {false, false}}));
    // The one call is run_desktop's own launch of the shell.
    EXPECT_EQ(test.events("shell_execute").size(), 1u) << "a single tap opens nothing";
}

// Opening what the real program's tests cannot set up: a shortcut another opener holds, one too
// long to be a shortcut, and the shell itself, which opens a window over the desktop.
struct OpenCase {
    const char* name;
    std::string bytes;
    // Whether the test keeps the shortcut's file open during the whole run.
    bool held_open;
    std::optional<std::string> box;    // the error box's text
    std::vector<std::string> windows;  // the titles shown, in order
};

class OpenInMemoryTest : public DesktopTest, public testing::WithParamInterface<OpenCase> {};

// Double-taps the only icon and compares the error box, if one is due, and the titles of all
// windows shown.
TEST_P(OpenInMemoryTest, OpensOrSaysWhyNot) {
    const OpenCase& c = GetParam();
    test.storage().add_folder(u"\\Windows\\Desktop");
    const std::u16string shortcut = u"\\Windows\\Desktop\\Item.lnk";
    add_shortcut(shortcut, c.bytes);
    // Declared outside the if, so that the opened file outlasts that block and is still held while
    // the shell tries to read it.
    std::optional<platform::storage::File> holder;
    if (c.held_open) {
        platform::storage::OpenMode mode;
        mode.sharing.write = true;
        auto opened = test.storage().open(shortcut, mode);
        ASSERT_TRUE(opened);
        holder.emplace(std::move(*opened));
    }
    const auto double_tap = [this](InputEvents& events) {
        // The cell is known only once the desktop has been traced, so it is read inside the step.
        // With no icon, at() throws instead of reading past the end.
        const Rect cell = cells_of(desktop_event()).at(0);
        for (int tap = 0; tap < 2; ++tap)
            testing_support::add_tap(events, {cell.left, cell.top, cell.right, cell.bottom});
    };

    run_desktop({double_tap});

    const auto boxes = test.events("message_box");
    // The box's caption is the icon's name. The box is a window as well, so its title also appears
    // after "Desktop" in the list of windows.
    if (c.box) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]["caption"], "Item");
        EXPECT_EQ(boxes[0]["text"], *c.box);
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    std::vector<std::string> titles;
    for (const auto& window : test.events("window")) titles.push_back(window["title"]);
    EXPECT_EQ(titles, c.windows);
}

// In the second case the length and the content agree, 5000 and 5000 characters, yet the command
// is to be reported as shorter than its length: the size alone makes it fail. The last case opens
// a further window titled with the shell's path, and no box.
const OpenCase open_cases[] = {
    {"held_open_without_sharing",
     shortcut_to("\\Windows\\explorer.exe"),
     true,
     "The shortcut cannot be read.",
     {"Desktop", "Item"}},
    {"longer_than_any_shortcut",
     "5000#" + std::string(5000, 'x'),
     false,
     "The shortcut's command is shorter than its length says.",
     {"Desktop", "Item"}},
    {"the_shell_again",
     shortcut_to("\\Windows\\explorer.exe"),
     false,
     std::nullopt,
     {"Desktop", "\\Windows\\explorer.exe"}},
};

// The case names become part of the test names, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shortcuts, OpenInMemoryTest, testing::ValuesIn(open_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
    const char* name;
    const char16_t* program;
    // Without a value the program gets a null lpParameters, not an empty string.
    std::optional<std::string> parameters;
    std::vector<std::string> lines;  // what the stand-in says
};

class StandInTest : public DesktopTest, public testing::WithParamInterface<StartCase> {};

// The stand-in covers the screen in a window titled with the program's path.
TEST_P(StandInTest, NamesTheProgramAndItsCommandLine) {
    const StartCase& c = GetParam();
    test.storage().add_file(c.program);
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.lpFile = c.program;
    // Widens byte by byte, which is right for ASCII only. The string needs a name of its own
    // because info keeps just a pointer to its characters until ShellExecuteEx has returned.
    const std::u16string parameters =
        c.parameters ? std::u16string(c.parameters->begin(), c.parameters->end()) : u"";
    info.lpParameters = c.parameters ? parameters.c_str() : nullptr;
    ASSERT_TRUE(ShellExecuteEx(&info));
    std::vector<std::string> lines;
    LazyInput input({Inspect{[&] {
        const HWND stand_in = GetActiveWindow();
        for (HWND line = GetWindow(stand_in, GW_CHILD); line; line = GetWindow(line, GW_HWNDNEXT)) {
            char16_t text[256] = {};
            GetWindowTextW(line, text, 256);
            lines.push_back(platform::text::to_utf8(text));
        }
    }}});

    ShellProgram(platform::boot::shell_services(test.panel()), GoingOn::until_switched_off).run();

    const auto windows = test.events("window");
    ASSERT_EQ(windows.size(), 1u);
    // Compares the whole event, so an added or missing field fails as well as a wrong value.
    EXPECT_EQ(windows[0], (platform::trace::Event{{"event", "window"},
                                                  {"title", platform::text::to_utf8(c.program)},
                                                  {"x", 0},
                                                  {"y", 0},
                                                  {"width", screen_width},
                                                  {"height", screen_height},
                                                  {"topmost", false}}));
    ASSERT_GE(lines.size(), c.lines.size());
    lines.resize(c.lines.size());
    EXPECT_EQ(lines, c.lines);
    // The launched program has the screen to itself: no desktop is shown behind it.
    EXPECT_TRUE(test.events("desktop").empty());
}

// The first line is the part of the path after the last backslash, the second the whole path, the
// third the parameters or a note that there are none.
const StartCase start_cases[] = {
    {"launched_panel_program",
     u"\\Flash Disk\\Run\\Run1\\Panel.exe",
     std::nullopt,
     {"Panel.exe", "\\Flash Disk\\Run\\Run1\\Panel.exe", "No command line"}},
    {"with_parameters",
     u"\\SD Card\\Tools\\setup.exe",
     "/quiet x",
     {"setup.exe", "\\SD Card\\Tools\\setup.exe", "Command line: /quiet x"}},
};

INSTANTIATE_TEST_SUITE_P(Programs, StandInTest, testing::ValuesIn(start_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Escape, or a tap on the close box, ends the program a stand-in stands for; the desktop comes
// back, shown anew where the launcher's program had the screen, so that another shortcut can be
// tried.
struct LeaveCase {
    const char* name;
    bool opened_on_the_desktop;  // else started by the launcher, with no desktop yet
    testing_support::InputStep leave;
    std::optional<std::string> by;  // the program's end as traced; none when it goes on
};
// gtest calls this to describe a case in its messages; without it, it would print the bytes of the
// struct.
void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

void tap_at(InputEvents& events, int x, int y) {
    events.push_back(platform::input::StylusDown{x, y});
    events.push_back(platform::input::StylusUp{x, y});
}

// Set at start-up from the screen's width. The taps of leave_cases read it only when their steps
// run.
const Rect close_box = platform::desktop::close_box_of(screen_width);

std::string active_title() {
    char16_t title[256] = {};
    GetWindowTextW(GetActiveWindow(), title, 256);
    return platform::text::to_utf8(title);
}

class StandInLeaveTest : public DesktopTest, public testing::WithParamInterface<LeaveCase> {};

// The steps run in a fixed order: open the tool if the desktop is to do it, note the window and
// its title, try to leave, then look again.
TEST_P(StandInLeaveTest, EndsTheProgramAndBringsBackTheDesktop) {
    const LeaveCase& c = GetParam();
    test.storage().add_folder(u"\\Windows\\Desktop");
    add_shortcut(u"\\Windows\\Desktop\\Tool.lnk", shortcut_to("\\Windows\\tool.exe"));
    test.storage().add_file(u"\\Windows\\tool.exe");
    std::vector<testing_support::InputStep> steps;
    if (c.opened_on_the_desktop) {
        launch(u"explorer.exe");
        steps.push_back([this](InputEvents& events) {
            // Two taps on the same spot inside the cell make the double tap that opens the
            // shortcut.
            const Rect cell = cells_of(desktop_event()).at(0);
            tap_at(events, cell.left + 4, cell.top + 4);
            tap_at(events, cell.left + 4, cell.top + 4);
        });
    } else {
        launch(u"\\Windows\\tool.exe");
    }
    HWND stand_in = nullptr;
    std::string before;
    // The steps write to local variables by reference, so those must outlive the run below. The
    // handle is kept to ask later whether that very window is gone.
    steps.push_back(Inspect{[&] {
        stand_in = GetActiveWindow();
        before = active_title();
    }});
    steps.push_back(c.leave);
    bool stand_in_left = false;
    std::string after;
    bool desktop_under_the_box = false;
    steps.push_back(Inspect{[&] {
        stand_in_left = !IsWindow(stand_in);
        after = active_title();
        desktop_under_the_box = user_test::screen_rgb(close_box.left + 4, close_box.top + 4) ==
                                user_test::on_screen(GetSysColor(COLOR_BACKGROUND));
    }});
    LazyInput input(std::move(steps));

    ShellProgram(platform::boot::shell_services(test.panel()), GoingOn::until_switched_off).run();

    // If the input had stopped early, the values noted in the last step would still be the initial
    // ones and the checks below would mean nothing.
    ASSERT_TRUE(input.finished());
    EXPECT_EQ(before, "\\Windows\\tool.exe");
    const auto ends = test.events("program_end");
    // When the program goes on, the same window must still be there with its title, and no end may
    // be traced.
    if (!c.by) {
        EXPECT_TRUE(ends.empty());
        EXPECT_FALSE(stand_in_left);
        EXPECT_EQ(after, before);
        return;
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0],
              (platform::trace::Event{
                  {"event", "program_end"}, {"file", "\\Windows\\tool.exe"}, {"by", *c.by}}));
    EXPECT_TRUE(stand_in_left);
    EXPECT_EQ(after, "Desktop");
    EXPECT_TRUE(desktop_under_the_box) << "the desktop is not drawn where the stand-in was";
    // One event in both ways: the desktop is traced when first shown, either before the tool was
    // opened or after it ended, and coming back to it adds no second one.
    EXPECT_EQ(test.events("desktop").size(), 1u);
}

// The taps that close lie a few pixels inside the box, near opposite corners; the one beside it
// misses its left edge by a single pixel.
const LeaveCase leave_cases[] = {
    {"escape_on_the_launchers_program", false, Press{VK_ESCAPE}, "escape"},
    {"close_box_on_the_launchers_program", false,
     [](InputEvents& events) { tap_at(events, close_box.left + 2, close_box.bottom - 3); },
     "close_box"},
    {"escape_on_a_program_opened_on_the_desktop", true, Press{VK_ESCAPE}, "escape"},
    {"close_box_on_a_program_opened_on_the_desktop", true,
     [](InputEvents& events) { tap_at(events, close_box.right - 2, close_box.top + 1); },
     "close_box"},
    {"another_key_goes_on", false, Press{VK_RETURN}, std::nullopt},
    {"a_tap_beside_the_box_goes_on", false,
     [](InputEvents& events) { tap_at(events, close_box.left - 1, close_box.top + 4); },
     std::nullopt},
    {"a_press_on_the_box_let_go_beside_it_goes_on", false,
     [](InputEvents& events) {
         // The press is inside but the release is 10 pixels below the box, so a press alone must
         // not close the program.
         events.push_back(platform::input::StylusDown{close_box.left + 4, close_box.top + 4});
         events.push_back(platform::input::StylusUp{close_box.left + 4, close_box.bottom + 10});
     },
     std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Leaving, StandInLeaveTest, testing::ValuesIn(leave_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The file was never added to the storage, so the launch starts nothing. The run must then return
// by itself, with no window shown and no switching off traced.
TEST_F(DesktopTest, NothingStartedShowsNothing) {
    launch(u"\\Windows\\missing.exe");
    ShellProgram(platform::boot::shell_services(test.panel()), GoingOn::until_switched_off).run();
    EXPECT_TRUE(test.events("window").empty());
    EXPECT_TRUE(test.events("power_off").empty());
}

}  // namespace

// The pieces of a run under Wine that need no Wine: the drivers' description of the profile,
// the Windows build's trace read back, the X server's screen, the script as xdotool commands,
// and the copy of the panel's storage to and from Wine's drive.
#include "platform/panel/profile.h"
#include "platform/trace/trace.h"
#include "platform/wine/device_description.h"
#include "platform/wine/scratch_storage.h"
#include "platform/wine/wine_trace.h"
#include "platform/wine/x_image.h"
#include "platform/wine/x_input.h"
#include "support/host_panel.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::trace::Event;

// --- The description file -------------------------------------------------------------------

struct DescriptionCase {
    const char* name;
    std::function<void(platform::Profile&)> change;
    std::string line;  // a line the description must hold
};

class DeviceDescriptionTest : public testing::TestWithParam<DescriptionCase> {};

TEST_P(DeviceDescriptionTest, HoldsTheProfilesValueUnderItsKey) {
    platform::Profile profile = platform::default_profile();
    GetParam().change(profile);

    const std::string text = platform::wine::device_description(profile);

    EXPECT_NE(text.find("\n" + GetParam().line + "\n"), std::string::npos) << text;
}

const DescriptionCase description_cases[] = {
    {"CodePage", [](platform::Profile& p) { p.code_page = 949; }, "code_page=949"},
    {"NoConfigurationDriver", [](platform::Profile& p) { p.icf.present = false; }, "icf.present=0"},
    {"StartMode", [](platform::Profile& p) { p.icf.start_mode = 1; }, "icf.start_mode=1"},
    {"Identity", [](platform::Profile& p) { p.icf.identity = "another panel"; },
     "icf.identity=another panel"},
    // A value runs to its line's end: a line break would make a key of the rest.
    {"IdentityWithALineBreak", [](platform::Profile& p) { p.icf.identity = "one\nhtm.present=0"; },
     "icf.identity=one"},
    {"RefusedStartMode", [](platform::Profile& p) { p.icf.refuse_start_mode = true; },
     "icf.refuse_start_mode=1"},
    {"RefusedIdentity", [](platform::Profile& p) { p.icf.refuse_identity = true; },
     "icf.refuse_identity=1"},
    {"NoResetDriver", [](platform::Profile& p) { p.htm.present = false; }, "htm.present=0"},
    {"RefusedSetup", [](platform::Profile& p) { p.htm.refuse_setup = true; }, "htm.refuse_setup=1"},
    {"RefusedMap", [](platform::Profile& p) { p.htm.refuse_map = true; }, "htm.refuse_map=1"},
    {"UnmappedWord", [](platform::Profile& p) { p.htm.leave_word_unmapped = true; },
     "htm.leave_word_unmapped=1"},
    {"HostPrograms", [](platform::Profile& p) { p.shell.run_host_programs = true; },
     "shell.run_host_programs=1"},
};

INSTANTIATE_TEST_SUITE_P(Keys, DeviceDescriptionTest, testing::ValuesIn(description_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceDescription, DefaultsAreThePanelsWithTheBuildsIdentity) {
    const platform::Profile profile = platform::default_profile();
    const std::string text = platform::wine::device_description(profile);

    for (const std::string line :
         {"code_page=1252", "icf.present=1", "icf.start_mode=0", "icf.refuse_start_mode=0",
          "icf.refuse_identity=0", "htm.present=1", "htm.refuse_setup=0", "htm.refuse_map=0",
          "htm.leave_word_unmapped=0", "shell.run_host_programs=0"})
        EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << " in " << text;
    EXPECT_NE(text.find("\nicf.identity=" + profile.icf.identity + "\n"), std::string::npos)
        << text;
    EXPECT_FALSE(profile.icf.identity.empty());
}

// --- The trace read back --------------------------------------------------------------------

// What the run's listeners hear of the events the Windows build wrote.
struct Heard {
    std::vector<Event> events;  // as a trace file hears them
    std::vector<std::string> transfers;
};

Heard replayed(const std::vector<std::string>& lines) {
    platform::trace::Trace trace;
    trace.keep_events(false);
    Heard heard;
    trace.add_listener([&heard](const Event& event) { heard.events.push_back(event); });
    trace.add_transfer_listener([&heard](const platform::trace::Transfer& transfer) {
        heard.transfers.push_back(std::string(transfer.kind) + (transfer.ok ? " ok" : " failed"));
    });
    for (const std::string& line : lines) {
        platform::Result<Event> event = platform::wine::parse_trace_line(line);
        EXPECT_TRUE(event) << event.error();
        if (event) platform::wine::replay(*event, trace);
    }
    return heard;
}

TEST(WineTrace, TransfersReachTheTransferListenersAndComeOutAsTheirEvents) {
    const std::vector<std::string> lines = {
        R"({"event":"copy","from":"\\Flash Disk\\SHORTCUT\\A.lnk","to":"\\Windows\\Desktop\\A.lnk","ok":true})",
        R"({"event":"move","from":"a","to":"b","ok":false})",
        R"({"event":"replace","from":null,"to":"c","ok":true})",
    };

    const Heard heard = replayed(lines);

    EXPECT_EQ(heard.transfers, (std::vector<std::string>{"copy ok", "move failed", "replace ok"}));
    ASSERT_EQ(heard.events.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(heard.events[i].dump(), Event::parse(lines[i]).dump());
}

TEST(WineTrace, OtherEventsPassAsTheyStandInTheirKeysOrder) {
    const std::string line =
        R"({"event":"window","title":"[ZEB] Vantrel Ver1.0","x":160,"y":140,"width":480,"height":200,"topmost":true})";

    const Heard heard = replayed({line});

    EXPECT_TRUE(heard.transfers.empty());
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].dump(), line);
}

class BadTraceLine : public testing::TestWithParam<const char*> {};

TEST_P(BadTraceLine, IsNoEvent) {
    const platform::Result<Event> event = platform::wine::parse_trace_line(GetParam());

    ASSERT_FALSE(event);
    EXPECT_NE(event.error().find("no event"), std::string::npos) << event.error();
}

INSTANTIATE_TEST_SUITE_P(Lines, BadTraceLine,
                         testing::Values("not json", "[1,2]", R"({"ok":true})", R"({"event":7})",
                                         R"({"event":"open")"));

TEST(WineTrace, FollowerLeavesALineBeingWrittenForItsNextLook) {
    testing_support::HostPanel folder;
    const fs::path file = folder.folder() / "trace.jsonl";
    platform::wine::TraceFollower follower(file);
    std::vector<std::string> names;
    const auto look = [&] {
        return follower.read_new(
            [&names](const Event& event) { names.push_back(event["event"].get<std::string>()); });
    };

    EXPECT_EQ(look(), "");  // not made yet
    std::ofstream out(file, std::ios::binary);
    out << "{\"event\":\"open\"}\n{\"event\":\"ioc" << std::flush;
    EXPECT_EQ(look(), "");
    EXPECT_EQ(names, std::vector<std::string>{"open"});
    out << "tl\"}\n" << std::flush;
    EXPECT_EQ(look(), "");
    EXPECT_EQ(names, (std::vector<std::string>{"open", "ioctl"}));
    EXPECT_TRUE(follower.unfinished().empty());
}

// --- The X server's screen ------------------------------------------------------------------

// An xwd dump of a 2 x 1 screen: the header, the colour map, then the pixels, each line padded.
struct Dump {
    std::uint32_t bits_per_pixel;
    bool big_endian;
    std::uint32_t visual_class;  // 4 true colour, 5 direct colour
    std::array<std::uint32_t, 3> masks;
    std::vector<std::uint32_t> colour_map;  // direct colour: each entry's pixel, its value halved
    std::array<std::uint32_t, 2> pixels;

    std::string bytes() const {
        std::string out;
        const auto put = [&out](std::uint32_t value, int size, bool big) {
            for (int i = 0; i < size; ++i) {
                const int shift = big ? 8 * (size - 1 - i) : 8 * i;
                out += static_cast<char>((value >> shift) & 0xFF);
            }
        };
        const std::uint32_t bytes_per_line = 2 * bits_per_pixel / 8 + 4;
        const std::array<std::uint32_t, 25> header = {100,
                                                      7,
                                                      2,
                                                      24,
                                                      2,
                                                      1,
                                                      0,
                                                      big_endian ? 1u : 0u,
                                                      32,
                                                      0,
                                                      32,
                                                      bits_per_pixel,
                                                      bytes_per_line,
                                                      visual_class,
                                                      masks[0],
                                                      masks[1],
                                                      masks[2],
                                                      8,
                                                      static_cast<std::uint32_t>(colour_map.size()),
                                                      static_cast<std::uint32_t>(colour_map.size()),
                                                      2,
                                                      1,
                                                      0,
                                                      0,
                                                      0};
        for (const std::uint32_t field : header) put(field, 4, true);
        out.append(100 - out.size(), '\0');  // the window's name
        for (const std::uint32_t entry : colour_map) {
            put(entry, 4, true);
            for (int c = 0; c < 3; ++c) put((entry & 0xFF) * 257 / 2, 2, true);
            out += std::string(2, '\0');
        }
        for (const std::uint32_t pixel : pixels) put(pixel, bits_per_pixel / 8, big_endian);
        out.append(4, '\0');
        return out;
    }
};

struct ScreenCase {
    const char* name;
    Dump dump;
    platform::gdi::PixelFormat format;
    std::array<std::uint32_t, 2> rgb;  // what the surface gives back
};

class XScreenTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(XScreenTest, GivesThePixelsColours) {
    const ScreenCase& c = GetParam();

    platform::Result<platform::gdi::Surface> screen =
        platform::wine::read_xwd(c.dump.bytes(), c.format);

    ASSERT_TRUE(screen) << screen.error();
    ASSERT_EQ(screen->width(), 2);
    ASSERT_EQ(screen->height(), 1);
    EXPECT_EQ(screen->rgb(0, 0), c.rgb[0]);
    EXPECT_EQ(screen->rgb(1, 0), c.rgb[1]);
}

constexpr std::array<std::uint32_t, 3> masks_888 = {0xFF0000, 0xFF00, 0xFF};
constexpr std::array<std::uint32_t, 3> masks_565 = {0xF800, 0x07E0, 0x001F};
using platform::gdi::PixelFormat;

const ScreenCase screen_cases[] = {
    {"TrueColour32LeastFirst",
     {32, false, 4, masks_888, {}, {0x123456, 0xFFFFFF}},
     PixelFormat::xrgb8888,
     {0x123456, 0xFFFFFF}},
    {"TrueColour32MostFirst",
     {32, true, 4, masks_888, {}, {0x123456, 0x00FF00}},
     PixelFormat::xrgb8888,
     {0x123456, 0x00FF00}},
    {"TrueColour24",
     {24, false, 4, masks_888, {}, {0xABCDEF, 0x010203}},
     PixelFormat::xrgb8888,
     {0xABCDEF, 0x010203}},
    // The 5 and 6 bit channels widen as the panel's own 16-bit screen gives them back.
    {"TrueColour16",
     {16, false, 4, masks_565, {}, {0xF800, 0x07FF}},
     PixelFormat::xrgb8888,
     {0xFF0000, 0x00FFFF}},
    // On the panel's 16-bit screen a colour keeps what 565 keeps of it.
    {"IntoThePanelsDepth",
     {32, false, 4, masks_888, {}, {0x123456, 0xFFFFFF}},
     PixelFormat::rgb565,
     {0x103452, 0xFFFFFF}},
    // Each channel of a direct colour pixel is looked up in the colour map.
    {"DirectColour",
     {24, false, 5, masks_888, {0x000000, 0x010101, 0x808080, 0xFEFEFE}, {0x800180, 0xFE0000}},
     PixelFormat::xrgb8888,
     {0x400040, 0x7F0000}},
};

INSTANTIATE_TEST_SUITE_P(Dumps, XScreenTest, testing::ValuesIn(screen_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XScreen, ADumpCutShortOrOfAnotherKindIsRefused) {
    const std::string whole = Dump{32, false, 4, masks_888, {}, {1, 2}}.bytes();
    const std::string pseudo_colour = Dump{32, false, 3, masks_888, {}, {1, 2}}.bytes();
    const std::string eight_bits = Dump{8, false, 4, masks_888, {}, {1, 2}}.bytes();

    for (const std::string& dump :
         {whole.substr(0, 50), whole.substr(0, whole.size() - 5), pseudo_colour, eight_bits})
        EXPECT_FALSE(platform::wine::read_xwd(dump, PixelFormat::xrgb8888)) << dump.size();
}

// --- The script's input ---------------------------------------------------------------------

struct InputCase {
    const char* name;
    platform::input::InputEvent event;
    std::vector<std::string> arguments;
};

class XInputTest : public testing::TestWithParam<InputCase> {};

TEST_P(XInputTest, IsTheXdotoolCommand) {
    EXPECT_EQ(platform::wine::xdotool_arguments(GetParam().event), GetParam().arguments);
}

using namespace platform::input;

const InputCase input_cases[] = {
    {"Down", StylusDown{611, 160}, {"mousemove", "611", "160", "mousedown", "1"}},
    {"Move", StylusMove{3, 4}, {"mousemove", "3", "4"}},
    {"Up", StylusUp{285, 285}, {"mousemove", "285", "285", "mouseup", "1"}},
    {"Return", KeyPress{VK_RETURN}, {"key", "Return"}},
    {"Escape", KeyPress{VK_ESCAPE}, {"key", "Escape"}},
    {"Tab", KeyPress{VK_TAB}, {"key", "Tab"}},
    {"Space", KeyPress{VK_SPACE}, {"key", "space"}},
    {"Backspace", KeyPress{VK_BACK}, {"key", "BackSpace"}},
    {"Left", KeyPress{VK_LEFT}, {"key", "Left"}},
    {"Right", KeyPress{VK_RIGHT}, {"key", "Right"}},
    {"UpArrow", KeyPress{VK_UP}, {"key", "Up"}},
    {"DownArrow", KeyPress{VK_DOWN}, {"key", "Down"}},
    {"Character", Character{u'a'}, {"type", "--delay", "0", "--", "a"}},
    // A dash would otherwise be read as an option of xdotool's.
    {"Dash", Character{u'-'}, {"type", "--delay", "0", "--", "-"}},
    {"Hangul", Character{u'\xBC14'}, {"type", "--delay", "0", "--", "\xEB\xB0\x94"}},
};

INSTANTIATE_TEST_SUITE_P(Events, XInputTest, testing::ValuesIn(input_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The storage to and from Wine's drive ---------------------------------------------------

std::string attribute(const fs::path& entry, const char* name) {
    std::array<char, 32> value{};
    const ssize_t length = ::lgetxattr(entry.c_str(), name, value.data(), value.size());
    return length < 0 ? "-" : std::string(value.data(), static_cast<std::size_t>(length));
}

class DriveCopyTest : public testing::Test {
protected:
    DriveCopyTest() {
        panel.add_file("Flash Disk/Run/Run1/Panel.exe", "program bytes");
        panel.add_file("Windows/explorer.exe");
        panel.add_folder("Windows/Desktop");
        fs::create_directory(drive());
        fs::create_directory(out());
    }
    fs::path drive() const { return panel.folder() / "drive"; }
    fs::path out() const { return panel.folder() / "out"; }

    testing_support::HostPanel panel;
};

TEST_F(DriveCopyTest, CopiesFilesAndFoldersAndLeavesLinksOut) {
    fs::create_symlink("/etc/passwd", panel.root() / "Windows/outside");
    fs::create_symlink("explorer.exe", panel.root() / "Windows/inside");
    fs::create_directory_symlink("/etc", panel.root() / "Flash Disk/etc");

    const platform::Result<platform::wine::Copied> copied =
        platform::wine::copy_into_drive(panel.root(), drive());

    ASSERT_TRUE(copied) << copied.error();
    EXPECT_EQ(testing_support::read_host_file(drive() / "Flash Disk/Run/Run1/Panel.exe"),
              "program bytes");
    EXPECT_TRUE(fs::is_directory(drive() / "Windows/Desktop"));
    for (const char* link : {"Windows/outside", "Windows/inside", "Flash Disk/etc"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(drive() / link))) << link;
        EXPECT_NE(std::ranges::find(copied->skipped, link), copied->skipped.end()) << link;
    }
}

TEST_F(DriveCopyTest, HiddenAndSystemGoToWinesAttributeAndComeBack) {
    const fs::path program = panel.root() / "Flash Disk/Run/Run1/Panel.exe";
    const std::array<unsigned char, 4> hidden_archive = {0x22, 0, 0, 0};
    ASSERT_EQ(::lsetxattr(program.c_str(), "user.ce.attributes", hidden_archive.data(), 4, 0), 0);

    ASSERT_TRUE(platform::wine::copy_into_drive(panel.root(), drive()));
    EXPECT_EQ(attribute(drive() / "Flash Disk/Run/Run1/Panel.exe", "user.DOSATTRIB"), "0x2");
    EXPECT_EQ(attribute(drive() / "Windows/explorer.exe", "user.DOSATTRIB"), "-");

    ASSERT_TRUE(platform::wine::copy_out_of_drive(drive(), out()));
    EXPECT_EQ(attribute(out() / "Flash Disk/Run/Run1/Panel.exe", "user.ce.attributes"),
              std::string("\x22\0\0\0", 4));
    EXPECT_EQ(attribute(out() / "Windows/explorer.exe", "user.ce.attributes"), "-");
    EXPECT_EQ(testing_support::read_host_file(out() / "Flash Disk/Run/Run1/Panel.exe"),
              "program bytes");
}

TEST_F(DriveCopyTest, KeepsModesAndTimes) {
    const fs::path program = panel.root() / "Flash Disk/Run/Run1/Panel.exe";
    fs::permissions(program, fs::perms::owner_read);
    const auto time = fs::last_write_time(program) - std::chrono::hours(24);
    fs::last_write_time(program, time);

    ASSERT_TRUE(platform::wine::copy_into_drive(panel.root(), drive()));

    const fs::path copy = drive() / "Flash Disk/Run/Run1/Panel.exe";
    EXPECT_EQ(fs::status(copy).permissions(), fs::perms::owner_read);
    EXPECT_EQ(fs::last_write_time(copy), time);
}

}  // namespace

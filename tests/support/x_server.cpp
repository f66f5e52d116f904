#include "support/x_server.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

extern char** environ;

namespace testing_support {
namespace {

std::string read_all(int fd) {
    std::string text;
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return text;
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

std::vector<char*> argv_of(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Spawns the program with the write end of a pipe as fd, and returns its pid;
// the read end stays with the caller.
pid_t spawn_with_pipe(const std::vector<std::string>& args, int child_fd, int& read_end,
                      std::string& error) {
    int ends[2];
    if (::pipe(ends) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    if (ends[1] != child_fd) {
        posix_spawn_file_actions_adddup2(&actions, ends[1], child_fd);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
    }
    pid_t pid = -1;
    const auto argv = argv_of(args);
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        error = args[0] + ": " + std::strerror(failed);
        return -1;
    }
    read_end = ends[0];
    return pid;
}

std::uint32_t load32(const std::string& bytes, std::size_t at, bool most_significant_first) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t byte = most_significant_first ? i : 3 - i;
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + byte]);
    }
    return value;
}

}  // namespace

std::optional<std::filesystem::path> find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const auto end = std::min(folders.find(':'), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(0, end)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return std::nullopt;
}

std::optional<std::string> run_program(const std::vector<std::string>& args, std::string& error) {
    int output = -1;
    const pid_t pid = spawn_with_pipe(args, STDOUT_FILENO, output, error);
    if (pid < 0) return std::nullopt;
    std::string text = read_all(output);
    ::close(output);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return text;
    error = args[0] + " failed (status " + std::to_string(status) + ")";
    return std::nullopt;
}

XServer::XServer() {
    // Xvfb writes the display number it took to -displayfd once it accepts
    // connections.
    constexpr int display_fd = 3;
    int numbers = -1;
    m_pid = spawn_with_pipe({"Xvfb", "-displayfd", std::to_string(display_fd), "-screen", "0",
                             "1024x768x24", "-nolisten", "tcp", "-noreset"},
                            display_fd, numbers, m_error);
    if (m_pid < 0) return;
    std::string number;
    char c;
    while (::read(numbers, &c, 1) == 1 && c != '\n') number += c;
    ::close(numbers);
    if (number.empty()) {
        m_error = "Xvfb did not start";
    } else {
        m_display = ":" + number;
    }
}

XServer::~XServer() {
    if (m_pid < 0) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
}

std::optional<WindowImage> grab_window(const std::string& window, std::string& error) {
    const auto dump = run_program({"xwd", "-silent", "-id", window}, error);
    if (!dump) return std::nullopt;
    // The header: big-endian 32-bit fields, the window's name, then the colour
    // map.
    constexpr std::size_t header_fields = 25;
    if (dump->size() < header_fields * 4) {
        error = "xwd wrote a short header";
        return std::nullopt;
    }
    const auto field = [&](std::size_t index) { return load32(*dump, index * 4, true); };
    const std::uint32_t header_size = field(0);
    const std::uint32_t width = field(4);
    const std::uint32_t height = field(5);
    const bool most_significant_first = field(7) == 1;
    const std::uint32_t bits_per_pixel = field(11);
    const std::uint32_t bytes_per_line = field(12);
    const std::uint32_t colours = field(19);
    if (field(2) != 2 || bits_per_pixel != 32 || field(14) != 0xFF0000 || field(15) != 0xFF00 ||
        field(16) != 0xFF) {
        error = "xwd wrote an image other than 32-bit 0x00RRGGBB pixels";
        return std::nullopt;
    }
    const std::size_t start = header_size + colours * 12;
    if (dump->size() < start + static_cast<std::size_t>(bytes_per_line) * height) {
        error = "xwd wrote a short image";
        return std::nullopt;
    }
    WindowImage image{static_cast<int>(width), static_cast<int>(height), {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = start + y * bytes_per_line + x * 4;
            image.pixels.push_back(load32(*dump, at, most_significant_first) & 0xFFFFFF);
        }
    }
    return image;
}

std::string differences(const WindowImage& shown, const platform::gdi::RgbImage& expected) {
    if (shown.width != expected.width || shown.height != expected.height) {
        return "the window is " + std::to_string(shown.width) + " x " +
               std::to_string(shown.height) + ", the screen " + std::to_string(expected.width) +
               " x " + std::to_string(expected.height);
    }
    std::ostringstream out;
    int differing = 0;
    for (std::size_t at = 0; at < expected.pixels.size(); ++at) {
        if (shown.pixels[at] == expected.pixels[at]) continue;
        if (++differing <= 5) {
            out << "at " << at % expected.width << "," << at / expected.width
                << " the window shows " << std::hex << shown.pixels[at] << ", the screen holds "
                << expected.pixels[at] << std::dec << "; ";
        }
    }
    if (differing > 0) out << differing << " pixels differ";
    return out.str();
}

void XServerTest::SetUpTestSuite() {
    if (find_program("Xvfb")) s_server.emplace();
}

void XServerTest::TearDownTestSuite() {
    s_server.reset();
}

void XServerTest::SetUp() {
    if (!find_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_EQ(s_server->error(), "");
    for (const char* program : {"xwd", "xdotool"}) {
        ASSERT_TRUE(find_program(program))
            << program << " is not installed (Debian packages x11-apps and xdotool)";
    }
    ::setenv("DISPLAY", s_server->display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::unsetenv("WAYLAND_DISPLAY");
}

std::string XServerTest::window_named(const std::string& title) {
    std::string error;
    const auto found = run_program({"xdotool", "search", "--name", "^" + title + "$"}, error);
    EXPECT_TRUE(found) << error;
    if (!found) return {};
    const auto end = found->find('\n');
    EXPECT_NE(end, std::string::npos) << "no window named " << title;
    return found->substr(0, end);
}

void XServerTest::close_window(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "cannot connect to " << s_server->display();
    const Window id = std::stoul(window);
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = id;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, id, False, NoEventMask, &close);
    XCloseDisplay(display);
    EXPECT_NE(sent, 0) << "the close did not reach window " << window;
}

void XServerTest::xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::string error;
    EXPECT_TRUE(run_program(args, error)) << error;
}

}  // namespace testing_support

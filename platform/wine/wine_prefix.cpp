#include "platform/wine/wine_prefix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

namespace platform::wine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Written once wineboot made the prefix whole and it was set up as the runs need it; a prefix
// without it is made again (the number goes up with what the set-up does).
constexpr char made_mark[] = ".vantrel-made-3";
// A fresh prefix takes Wine half a minute on a quiet machine.
constexpr auto making_patience = 300s;

}  // namespace

fs::path wine_folder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/')
        return fs::path(cache) / "vantrel" / "wine";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return fs::path(home) / ".cache" / "vantrel" / "wine";
    return {};
}

namespace {

// A lock of the screen's size, shared with the runs on screens of that size, once no run on a
// screen of another size holds its own; or -1 when the wait was given up.
int hold_screen(const fs::path& folder, const std::string& screen,
                const std::function<bool()>& still_waiting) {
    const fs::path screens = folder / "screens";
    std::error_code error;
    fs::create_directories(screens, error);
    const int own = ::open((screens / screen).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (own < 0) return -1;
    for (;;) {
        // Looked at one run at a time, so that two sizes never both find the other free.
        const int guard =
            ::open((folder / "screens.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (guard < 0) break;
        ::flock(guard, LOCK_EX);
        bool others_free = true;
        for (const auto& entry : fs::directory_iterator(screens, error)) {
            if (entry.path().filename() == screen) continue;
            const int other = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
            if (other < 0) continue;
            others_free = ::flock(other, LOCK_EX | LOCK_NB) == 0;
            ::close(other);
            if (!others_free) break;
        }
        if (others_free) ::flock(own, LOCK_SH);
        ::close(guard);
        if (others_free) return own;
        if (!still_waiting()) break;
        std::this_thread::sleep_for(100ms);
    }
    ::close(own);
    return -1;
}

}  // namespace

Result<WinePrefix> WinePrefix::take(const fs::path& folder, ProcessGroup& group,
                                    const std::string& display, const std::string& screen,
                                    const std::function<bool()>& still_waiting) {
    std::error_code error;
    fs::create_directories(folder / "server", error);
    if (error) return "cannot make " + (folder / "server").string() + ": " + error.message();
    const fs::path lock_file = folder / "lock";
    const int lock = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return "cannot open " + lock_file.string() + ": " + std::strerror(errno);
    // Runs share the prefix (and Wine's server, whose start one run pays for those at the same
    // time); making it takes it alone.
    const auto lock_as = [&](int how) -> std::string {
        while (::flock(lock, how | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || !still_waiting()) {
                return "cannot take " + lock_file.string() + ": " +
                       (errno == EWOULDBLOCK ? "another run holds it" : std::strerror(errno));
            }
            std::this_thread::sleep_for(50ms);
        }
        return {};
    };
    WinePrefix taken(folder, lock);
    taken.m_screen_lock = hold_screen(folder, screen, still_waiting);
    if (taken.m_screen_lock < 0) return "cannot take the Wine prefix for a screen of " + screen;
    if (std::string failed = lock_as(LOCK_SH); !failed.empty()) return failed;
    if (fs::exists(taken.prefix() / made_mark)) return taken;
    if (std::string failed = lock_as(LOCK_EX); !failed.empty()) return failed;
    // Another run may have made it meanwhile.
    if (fs::exists(taken.prefix() / made_mark)) {
        ::flock(lock, LOCK_SH);
        return taken;
    }

    fs::remove_all(taken.prefix(), error);
    if (error)
        return "cannot remove the half made " + taken.prefix().string() + ": " + error.message();
    const fs::path log = folder / "wineboot.log";
    fs::remove(log, error);
    Result<pid_t> boot = group.start({"wineboot", "--init"},
                                     {.environment = taken.environment(display), .output = log});
    if (!boot) return boot.error();
    const std::optional<int> status = group.wait(*boot, making_patience);
    if (!status || *status != 0)
        return "wineboot could not make the Wine prefix " + taken.prefix().string() +
               (status ? " (status " + std::to_string(*status) + ")" : " in 5 minutes") + "; see " +
               log.string();
    // Where no window is, Wine's desktop shows the panel's own background colour.
    Result<pid_t> colour = group.start({"wine", "reg", "add", "HKCU\\Control Panel\\Colors", "/v",
                                        "Background", "/t", "REG_SZ", "/d", "0 96 128", "/f"},
                                       {.environment = taken.environment(display), .output = log});
    if (colour) group.wait(*colour, making_patience);
    // The prefix is whole once Wine's programs of the first start have ended.
    taken.end_programs(group, display);
    std::ofstream(taken.prefix() / made_mark) << "made by wineboot for vantrel\n";
    ::flock(lock, LOCK_SH);
    return taken;
}

WinePrefix::WinePrefix(WinePrefix&& other) noexcept
    : m_folder(std::move(other.m_folder)),
      m_lock(other.m_lock),
      m_screen_lock(other.m_screen_lock),
      m_drive_link(std::move(other.m_drive_link)) {
    other.m_lock = -1;
    other.m_screen_lock = -1;
    other.m_drive_link.clear();
}

WinePrefix::~WinePrefix() {
    std::error_code ignored;
    if (!m_drive_link.empty()) fs::remove(m_drive_link, ignored);
    if (m_lock >= 0) ::close(m_lock);
    if (m_screen_lock >= 0) ::close(m_screen_lock);
}

std::vector<std::string> WinePrefix::environment(const std::string& display) const {
    return {"WINEPREFIX=" + prefix().string(), "WINEDEBUG=-all",
            // No installers of .NET and the HTML engine for a fresh prefix, no menu entries.
            "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d", "WINEARCH=win64",
            // Wine's server keeps its socket below TMPDIR.
            "TMPDIR=" + (m_folder / "server").string(), "DISPLAY=" + display, "WAYLAND_DISPLAY="};
}

Result<char> WinePrefix::map_drive(const fs::path& folder) {
    const fs::path devices = prefix() / "dosdevices";
    // The first free letter from D:, each run's its own; a letter whose folder is gone was left
    // by a run that was killed.
    for (char letter = 'd'; letter <= 'y'; ++letter) {
        const fs::path link = devices / (std::string(1, letter) + ":");
        std::error_code error;
        fs::create_directory_symlink(folder, link, error);
        if (error == std::errc::file_exists) {
            const fs::path target = fs::read_symlink(link, error);
            if (error || fs::exists(target, error)) continue;
            fs::remove(link, error);
            fs::create_directory_symlink(folder, link, error);
        }
        if (error) continue;
        m_drive_link = link;
        return static_cast<char>(letter - 'a' + 'A');
    }
    return "no drive letter of " + devices.string() + " is free";
}

void WinePrefix::end_last(ProcessGroup& group, const std::string& display) {
    // The last run out ends Wine's own programs and its server; while other runs are under way
    // they go on for them.
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) return;
    end_programs(group, display);
}

void WinePrefix::end_programs(ProcessGroup& group, const std::string& display) {
    // Wine's server and its own programs leave the run's process group; they are ended through
    // the server.
    if (Result<pid_t> kill =
            group.start({"wineserver", "--kill"}, {.environment = environment(display)}))
        group.wait(*kill, 10s);
    if (Result<pid_t> wait =
            group.start({"wineserver", "--wait"}, {.environment = environment(display)}))
        group.wait(*wait, 10s);
}

}  // namespace platform::wine

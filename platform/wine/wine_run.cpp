#include "platform/wine/wine_run.h"

#include "platform/display/screenshot.h"
#include "platform/install/install_layout.h"
#include "platform/storage/host/host_storage.h"
#include "platform/text/utf.h"
#include "platform/trace/trace.h"
#include "platform/wine/device_description.h"
#include "platform/wine/process_group.h"
#include "platform/wine/scratch_storage.h"
#include "platform/wine/wine_prefix.h"
#include "platform/wine/wine_trace.h"
#include "platform/wine/x_image.h"
#include "platform/wine/x_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <variant>

namespace platform::wine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Bad arguments or input, or something missing that the run needs: nothing ran.
constexpr int exit_usage = 2;
// An output could not be written.
constexpr int exit_output = 1;
// The launcher broke a rule the device enforces, which ended it.
constexpr int exit_fault = 3;

// How long the trace stays quiet after the launcher showed a window or a box before the panel
// counts as waiting for input: the script's next input goes to it then, or, with no more
// input, the panel is switched off, as the simulated panel is when everything waits.
// A window is traced as it is made, before Wine shows it: the first input after something else
// waits longer than an input after an input, which follows as quickly as a person's second tap
// of a double tap.
constexpr auto settled = 800ms;
constexpr auto settled_after_input = 100ms;
constexpr auto waiting = 1500ms;
// A boot whose launcher neither ends nor waits in that time is ended.
constexpr auto boot_patience = 120s;

struct Program {
    const char* name;
    const char* package;
};

// A temporary folder of the run, removed with everything in it at the end.
class RunFolder {
public:
    static Result<RunFolder> make() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vantrel-wine-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return "cannot make a temporary folder " + pattern + ": " + std::strerror(errno);
        return RunFolder(pattern);
    }
    RunFolder(RunFolder&& other) noexcept : m_path(std::move(other.m_path)) {
        other.m_path.clear();
    }
    RunFolder& operator=(RunFolder&&) = delete;
    ~RunFolder() {
        if (m_path.empty()) return;
        std::error_code ignored;
        // A folder the panel kept read-only would keep its entries.
        for (fs::recursive_directory_iterator entry(m_path, ignored), end; !ignored && entry != end;
             entry.increment(ignored)) {
            if (entry->is_directory(ignored) && !entry->is_symlink(ignored))
                fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add,
                                ignored);
        }
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    explicit RunFolder(fs::path path) : m_path(std::move(path)) {}
    fs::path m_path;
};

// The Windows path of a host file, through Wine's drive Z:, which is the host's root.
std::string windows_path(const fs::path& file) {
    std::string path = "Z:" + file.string();
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// The words of the launcher's command line, which Wine joins with single spaces again.
std::vector<std::string> command_words(const std::u16string& command_line) {
    std::vector<std::string> words;
    if (command_line.empty()) return words;
    const std::string text = text::to_utf8(command_line);
    std::size_t start = 0;
    for (;;) {
        const auto space = text.find(' ', start);
        words.push_back(text.substr(start, space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return words;
}

std::string last_lines(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    std::string text;
    for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i)
        text += "\n  " + lines[i];
    return text;
}

// An X server's display name, ":N".
struct XDisplay {
    std::string name;
};

// The X server of the run, at the panel's screen size; its 24-bit pixels are brought to the
// panel's depth by the screenshot.
Result<XDisplay> start_x_server(ProcessGroup& group, const Profile& profile,
                                const std::function<int()>& stop_signal) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
    constexpr int display_fd = 3;
    const std::string screen = std::to_string(profile.display.width) + "x" +
                               std::to_string(profile.display.height) + "x24";
    Result<pid_t> started =
        group.start({"Xvfb", "-displayfd", std::to_string(display_fd), "-screen", "0", screen,
                     "-cc", "4", "-nolisten", "tcp", "-noreset"},
                    {.descriptor = ends[1], .descriptor_number = display_fd});
    ::close(ends[1]);
    if (!started) {
        ::close(ends[0]);
        return started.error();
    }
    // A true colour screen (-cc 4, where Xvfb's default is direct colour), whose pixels are
    // their colours. Xvfb writes the display number it took once it takes connections.
    std::string number;
    const auto deadline = Clock::now() + 30s;
    while (Clock::now() < deadline && stop_signal() == 0) {
        pollfd ready{ends[0], POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        char c = 0;
        if (::read(ends[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(ends[0]);
    if (number.empty()) return std::string("the X server Xvfb did not start");
    return XDisplay{":" + number};
}

// The screen of the X server, written as the panel writes its screenshots.
std::string write_x_screenshot(ProcessGroup& group, const std::string& display,
                               const Profile& profile, const fs::path& dump, const fs::path& file) {
    std::error_code ignored;
    fs::remove(dump, ignored);
    Result<pid_t> xwd =
        group.start({"xwd", "-root", "-silent", "-display", display, "-out", dump.string()});
    std::optional<int> status;
    if (xwd) status = group.wait(*xwd, 30s);
    std::ifstream in(dump, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!status || *status != 0)
        return "cannot write the screenshot " + file.string() + ": xwd could not read the screen";
    const gdi::PixelFormat format = profile.display.bits_per_pixel == 16
                                        ? gdi::PixelFormat::rgb565
                                        : gdi::PixelFormat::xrgb8888;
    Result<gdi::Surface> screen = read_xwd(bytes.str(), format);
    if (!screen) return "cannot write the screenshot " + file.string() + ": " + screen.error();
    return display::write_screenshot(*screen, file);
}

// What one boot under Wine hands on.
struct BootOutcome {
    int code = 0;
    bool reset = false;
    int signal = 0;
};

class Boots {
public:
    Boots(WineRun& run, const fs::path& folder, ProcessGroup& group, WinePrefix& prefix,
          std::string display, fs::path launcher, fs::path drive)
        : m_run(run),
          m_folder(folder),
          m_group(group),
          m_prefix(prefix),
          m_display(std::move(display)),
          m_launcher(std::move(launcher)),
          m_drive(std::move(drive)) {}

    Result<BootOutcome, WineFailure> boot(int number, const std::u16string& command_line);
    const std::string& script_error() const { return m_script_error; }

private:
    // The launcher waits for input: it showed something to take it and nothing happened since.
    bool waits(Clock::duration quiet) const {
        return m_shown && Clock::now() - m_last_event >= quiet;
    }
    void heard(const trace::Event& event);
    // Plays the script's next step once the panel is ready for it; false when there is none.
    bool play_step();

    WineRun& m_run;
    const fs::path& m_folder;
    ProcessGroup& m_group;
    WinePrefix& m_prefix;
    std::string m_display;
    fs::path m_launcher;
    fs::path m_drive;
    std::size_t m_next_step = 0;
    std::string m_script_error;
    bool m_script_stopped = false;
    bool m_after_input = false;  // the step before was an input

    // Of the boot under way.
    Clock::time_point m_last_event;
    Clock::duration m_pause{};
    bool m_shown = false;
    std::string m_last_name;
    int m_exit_code = 0;
};

void Boots::heard(const trace::Event& event) {
    m_last_event = Clock::now();
    m_last_name = event.value("event", "");
    m_pause = 0ms;
    if (m_last_name == "window" || m_last_name == "message_box" || m_last_name == "command")
        m_shown = true;
    if (m_last_name == "exit") m_exit_code = event.value("code", 0);
    if (m_last_name == "sleep") m_pause = std::chrono::milliseconds(event.value("ms", 0));
}

// Whether the second input belongs with the first: the release of its press, or the press of a
// second tap where the first was released.
bool follows_at_once(const input::InputEvent& first, const input::InputEvent& second) {
    if (std::holds_alternative<input::StylusDown>(first))
        return std::holds_alternative<input::StylusUp>(second) ||
               std::holds_alternative<input::StylusMove>(second);
    if (const auto* up = std::get_if<input::StylusUp>(&first)) {
        const auto* again = std::get_if<input::StylusDown>(&second);
        return again != nullptr && again->x == up->x && again->y == up->y;
    }
    return false;
}

bool Boots::play_step() {
    if (!m_run.script || m_script_stopped || m_next_step >= m_run.script->steps.size())
        return false;
    const input::ScriptStep& step = m_run.script->steps[m_next_step];
    if (!std::holds_alternative<input::InputEvent>(step.action)) m_after_input = false;
    if (const auto* wait = std::get_if<input::Wait>(&step.action)) {
        m_run.wait(std::chrono::milliseconds(wait->milliseconds));
    } else if (const auto* shot = std::get_if<input::Screenshot>(&step.action)) {
        if (!waits(settled)) return true;
        const std::string error = write_x_screenshot(m_group, m_display, m_run.profile,
                                                     m_folder / "screen.xwd", shot->file);
        if (!error.empty()) {
            m_script_error = m_run.script->name + ":" + std::to_string(step.line) + ": " + error;
            m_script_stopped = true;
            return false;
        }
    } else {
        // Input reaches the panel when it waits for it, as the simulated panel takes it.
        if (!waits(m_after_input ? settled_after_input : settled)) return true;
        m_after_input = true;
        // A tap's press and release, and a second tap at its point (a double tap), go in one
        // xdotool command, so that they reach Wine as close together as a person's.
        std::vector<std::string> command = {"xdotool"};
        for (;;) {
            const auto& event =
                std::get<input::InputEvent>(m_run.script->steps[m_next_step].action);
            const auto arguments = xdotool_arguments(event);
            command.insert(command.end(), arguments.begin(), arguments.end());
            if (m_next_step + 1 >= m_run.script->steps.size()) break;
            const auto* next =
                std::get_if<input::InputEvent>(&m_run.script->steps[m_next_step + 1].action);
            if (next == nullptr || !follows_at_once(event, *next)) break;
            ++m_next_step;
        }
        if (Result<pid_t> xdotool =
                m_group.start(command, {.environment = {"DISPLAY=" + m_display}}))
            m_group.wait(*xdotool, 10s);
        // What the input does shows in the trace before the next step counts the panel as
        // waiting again.
        m_last_event = Clock::now();
    }
    ++m_next_step;
    return true;
}

Result<BootOutcome, WineFailure> Boots::boot(int number, const std::u16string& command_line) {
    trace::Trace trace;
    trace.keep_events(false);
    if (std::string error = m_run.boot_begins(number, command_line, trace); !error.empty())
        return WineFailure{error, exit_output};

    const fs::path trace_file = m_folder / ("trace-" + std::to_string(number) + ".jsonl");
    const fs::path log = m_folder / "wine.log";
    // On a desktop of Wine's own, the X server's one window, which takes every key and tap and
    // routes them as the launcher's windows stand: without a window manager the X server would
    // give the keys to whatever lies below the pointer.
    const std::string desktop = "/desktop=" + m_folder.filename().string() + "," +
                                std::to_string(m_run.profile.display.width) + "x" +
                                std::to_string(m_run.profile.display.height);
    std::vector<std::string> command = {"wine", "explorer", desktop, m_launcher.string()};
    for (std::string& word : command_words(command_line)) command.push_back(std::move(word));
    std::vector<std::string> environment = m_prefix.environment(m_display);
    environment.push_back("VANTREL_DEVICE=" + windows_path(m_folder / "device.txt"));
    environment.push_back("VANTREL_TRACE=" + windows_path(trace_file));
    Result<pid_t> launcher =
        m_group.start(command, {.environment = environment, .directory = m_drive, .output = log});
    if (!launcher) return WineFailure{launcher.error(), exit_usage};

    TraceFollower follower(trace_file);
    m_shown = false;
    m_after_input = false;
    m_last_event = Clock::now();
    m_last_name.clear();
    const auto started = Clock::now();
    std::optional<int> status;
    bool switched_off = false;
    bool for_screenshot = false;
    std::string trace_error;
    input::InputEnd input_end = input::InputEnd::not_ended;
    const auto follow = [&] {
        if (!trace_error.empty()) return;
        trace_error = follower.read_new([&](const trace::Event& event) {
            heard(event);
            replay(event, trace);
        });
    };
    for (;;) {
        follow();
        if ((status = m_group.ended(*launcher))) break;
        if (!trace_error.empty()) break;
        if (m_run.stop_signal() != 0) {
            input_end = input::InputEnd::interrupted;
            switched_off = true;
            break;
        }
        if (Clock::now() - started > boot_patience) {
            trace_error = "the launcher under Wine neither ended nor waited for input in " +
                          std::to_string(boot_patience.count()) + " seconds";
            break;
        }
        if (play_step()) continue;
        if (m_script_stopped) {
            input_end = input::InputEnd::script_stopped;
            switched_off = true;
            break;
        }
        // Nothing more to give the panel: once it waits, it is switched off.
        if (waits(waiting + m_pause)) {
            input_end = m_run.script ? input::InputEnd::script_over : input::InputEnd::nobody_there;
            if (!m_run.script && m_run.screenshot) {
                for_screenshot = true;
            }
            switched_off = true;
            break;
        }
        m_run.wait(20ms);
    }
    const bool last_boot = number == m_run.boots;
    std::string screenshot_error;
    if (switched_off) {
        // The screen as the switch-off found it, before the launcher is ended.
        if (m_run.screenshot && last_boot)
            screenshot_error = write_x_screenshot(m_group, m_display, m_run.profile,
                                                  m_folder / "screen.xwd", *m_run.screenshot);
        trace.record({{"event", "power_off"}});
        ::kill(*launcher, SIGTERM);
        status = m_group.wait(*launcher, 5s);
    } else {
        follow();
    }

    BootOutcome outcome;
    outcome.reset = m_last_name == "reset";
    outcome.signal = m_run.stop_signal();
    if (!trace_error.empty()) return WineFailure{trace_error + last_lines(log), exit_output};
    if (!switched_off && !outcome.reset && m_last_name != "exit" && m_last_name != "fault") {
        return WineFailure{"the launcher under Wine ended with status " +
                               (status ? std::to_string(*status) : std::string("unknown")) +
                               " without its exit in the trace" + last_lines(log),
                           exit_output};
    }
    // The status is the launcher's as the Windows build traced it; Wine's own status of a
    // reset or a switch-off is none of the launcher's.
    if (m_last_name == "exit") outcome.code = m_exit_code;
    if (m_last_name == "fault") outcome.code = exit_fault;

    // The summary reads the launch folders of the storage the launcher searched.
    Result<std::unique_ptr<storage::HostStorage>> storage = storage::HostStorage::open(m_drive);
    if (!storage) return WineFailure{storage.error(), exit_output};
    if (std::string error =
            m_run.boot_ends({number, **storage, input_end, for_screenshot, outcome.signal});
        !error.empty())
        return WineFailure{error, exit_output};
    if (!screenshot_error.empty()) return WineFailure{screenshot_error, exit_output};
    const bool last_of_run = !outcome.reset || last_boot;
    if (last_of_run && m_run.screenshot && !switched_off) {
        const std::string error = write_x_screenshot(m_group, m_display, m_run.profile,
                                                     m_folder / "screen.xwd", *m_run.screenshot);
        if (!error.empty()) return WineFailure{error, exit_output};
    }
    return outcome;
}

}  // namespace

std::optional<fs::path> find_windows_launcher() {
    for (const fs::path& folder : install::module_folders()) {
        const fs::path candidate = folder / "Vantrel.exe";
        std::error_code ignored;
        if (fs::is_regular_file(candidate, ignored)) return candidate;
    }
    return std::nullopt;
}

WineFailure missing_for_wine(const std::optional<input::Script>& script, bool screenshot,
                             const std::optional<fs::path>& storage_copy) {
    std::vector<Program> needed = {
        {"wine", "wine64"}, {"wineboot", "wine64"}, {"wineserver", "wine64"}, {"Xvfb", "xvfb"}};
    bool input = false;
    bool screenshots = screenshot;
    if (script) {
        for (const auto& step : script->steps) {
            input = input || std::holds_alternative<input::InputEvent>(step.action);
            screenshots = screenshots || std::holds_alternative<input::Screenshot>(step.action);
        }
    }
    if (input) needed.push_back({"xdotool", "xdotool"});
    if (screenshots) needed.push_back({"xwd", "x11-apps"});
    for (const Program& program : needed) {
        if (!find_program(program.name))
            return {"--on wine: " + std::string(program.name) +
                        " is not installed (install the Debian package " + program.package + ")",
                    exit_usage};
    }
    if (!find_windows_launcher()) {
        std::string looked;
        for (const fs::path& folder : install::module_folders())
            looked += (looked.empty() ? "" : ", ") + folder.string();
        return {"--on wine: Vantrel.exe, the launcher's Windows build, is not in " + looked +
                    " (build it with make windows)",
                exit_usage};
    }
    if (storage_copy) {
        std::error_code error;
        const fs::path& copy = *storage_copy;
        if (fs::symlink_status(copy, error).type() != fs::file_type::not_found)
            return {"--storage-copy: " + copy.string() + " exists already", exit_usage};
        const fs::path folder = copy.has_parent_path() ? copy.parent_path() : ".";
        if (!fs::is_directory(folder, error))
            return {"--storage-copy: its folder " + folder.string() + " is no folder", exit_usage};
    }
    if (wine_folder().empty())
        return {"--on wine: neither XDG_CACHE_HOME nor HOME names a folder for the Wine prefix",
                exit_usage};
    return {"", 0};
}

Result<int, WineFailure> run_on_wine(WineRun& run) {
    if (WineFailure missing =
            missing_for_wine(run.script, run.screenshot.has_value(), run.storage_copy);
        !missing.message.empty())
        return missing;
    const fs::path launcher = *find_windows_launcher();
    Result<RunFolder> folder = RunFolder::make();
    if (!folder) return WineFailure{folder.error(), exit_output};
    const fs::path drive = folder->path() / "drive";
    std::error_code error;
    fs::create_directory(drive, error);
    Result<Copied> copied = copy_into_drive(run.profile.root, drive);
    if (!copied) return WineFailure{"--on wine: " + copied.error(), exit_usage};
    for (const std::string& skipped : copied->skipped)
        std::cerr
            << "vantrel: --on wine: " << skipped
            << " is not copied to the Wine drive: it is no file or folder of the root's mount\n";
    std::ofstream(folder->path() / "device.txt") << device_description(run.profile);

    ProcessGroup group;
    Result<XDisplay> x_server = start_x_server(group, run.profile, run.stop_signal);
    if (!x_server) return WineFailure{x_server.error(), exit_output};
    const std::string* display = &x_server->name;
    const auto waiting_since = Clock::now();
    const std::string screen = std::to_string(run.profile.display.width) + "x" +
                               std::to_string(run.profile.display.height);
    Result<WinePrefix> prefix = WinePrefix::take(wine_folder(), group, *display, screen, [&] {
        return run.stop_signal() == 0 && Clock::now() - waiting_since < 10min;
    });
    if (!prefix) return WineFailure{"--on wine: " + prefix.error(), exit_output};
    if (Result<char> mapped = prefix->map_drive(drive); !mapped)
        return WineFailure{mapped.error(), exit_output};

    Boots boots(run, folder->path(), group, *prefix, *display, launcher, drive);
    std::u16string command_line = run.command_line;
    int code = 0;
    Result<int, WineFailure> result = 0;
    for (int number = 1; number <= run.boots; ++number) {
        Result<BootOutcome, WineFailure> outcome = boots.boot(number, command_line);
        if (!outcome) {
            result = outcome.error();
            break;
        }
        code = outcome->code;
        if (outcome->signal != 0) {
            code = 128 + outcome->signal;
            break;
        }
        if (!outcome->reset || number == run.boots) break;
        // At power-on the launcher has an empty command line.
        command_line.clear();
    }
    // The run's own programs first, then Wine's where no other run needs them.
    group.end();
    prefix->end_last(group, *display);
    group.end();
    if (!result) return result;
    if (!boots.script_error().empty()) return WineFailure{boots.script_error(), exit_output};
    if (run.storage_copy) {
        fs::create_directory(*run.storage_copy, error);
        if (error)
            return WineFailure{"--storage-copy: cannot make " + run.storage_copy->string() + ": " +
                                   error.message(),
                               exit_output};
        Result<Copied> out = copy_out_of_drive(drive, *run.storage_copy);
        if (!out) return WineFailure{"--storage-copy: " + out.error(), exit_output};
    }
    return code;
}

}  // namespace platform::wine

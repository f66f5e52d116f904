#include "platform/run/plain_run.h"

#include "platform/boot/after_launch.h"
#include "platform/boot/bundled_panel.h"
#include "platform/boot/launcher_boot.h"
#include "platform/boot/overlay_panel.h"
#include "platform/boot/panel_argument.h"
#include "platform/boot/version.h"
#include "platform/clock/clock.h"
#include "platform/display/open_display.h"
#include "platform/display/screenshot.h"
#include "platform/gdi/gdi.h"
#include "platform/input/script_input.h"
#include "platform/panel/panel.h"
#include "platform/panel/profile_loader.h"
#include "platform/result.h"
#include "platform/run/options.h"
#include "platform/run/stop_signals.h"
#include "platform/run/summary.h"
#include "platform/storage/host/host_storage.h"
#include "platform/storage/overlay/overlay_storage.h"
#include "platform/text/utf.h"
#include "platform/trace/trace.h"
#include "platform/trace/trace_file.h"
#include "platform/user/message_boxes.h"
#include "platform/user/window_manager.h"
#include "platform/wine/wine_run.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace platform::run {
namespace {

// Bad arguments or bad input (an option, the profile, the script, the root): nothing ran.
constexpr int exit_usage = 2;
// An output (the trace, the summary, a screenshot) could not be written.
constexpr int exit_output = 1;
// The launcher broke a rule the device enforces, which ended it.
constexpr int exit_fault = 3;

// Why the run ends early: what it tells the person, and the status it ends with.
struct Failure {
    std::string message;
    int status = exit_usage;
};

// What a step of the run hands on to the next, or why the run stops there.
template <class T = void>
using Step = Result<T, Failure>;

int fail(const Failure& failure) {
    std::cerr << "vantrel: " << failure.message << "\n";
    return failure.status;
}

// The summary and the message boxes go to standard output, or to standard error while the
// trace takes standard output, so that it stays JSON Lines.
std::ostream& report_stream(const Options& options) {
    return options.trace == trace::standard_output ? std::cerr : std::cout;
}

// A summary that its stream cannot take fails the run.
bool summary_written(std::ostream& report) {
    report.flush();
    return static_cast<bool>(report);
}

Failure summary_failure(std::ostream& report) {
    const char* stream = &report == &std::cout ? "standard output" : "standard error";
    return {std::string("cannot write the summary to ") + stream + ": " + std::strerror(errno),
            exit_output};
}

// Closing standard output reports what only its last write could find out.
int finish(int code, std::ostream& report = std::cout) {
    if (!summary_written(report) || std::fclose(stdout) != 0) return fail(summary_failure(report));
    return code;
}

Step<Options> parse_arguments(std::span<const std::string_view> args) {
    Result<Options> parsed = parse_options(args);
    if (!parsed) return Failure{parsed.error() + " (see vantrel --help)"};
    return std::move(*parsed);
}

// A bad script line stops the run before the panel boots. "-" is standard input, read to its end.
Step<std::optional<input::Script>> read_script(const Options& options) {
    if (!options.input) return std::optional<input::Script>();
    Result<input::Script> read = *options.input == "-"
                                     ? input::read_script(STDIN_FILENO, "standard input")
                                     : input::load_script(*options.input);
    if (!read) return Failure{"--input: " + read.error()};
    return std::optional<input::Script>(std::move(*read));
}

// Every screenshot the run is to write, the --screenshot and the script's, checked before the
// boot, so that a run which could not write one changes nothing on the panel.
Step<> check_screenshots(const Options& options, const std::optional<input::Script>& script) {
    using display::check_screenshot_file;
    if (options.screenshot) {
        if (const Result<void> checked = check_screenshot_file(*options.screenshot); !checked)
            return Failure{checked.error(), exit_output};
    }
    if (!script) return {};
    for (const auto& step : script->steps) {
        const auto* screenshot = std::get_if<input::Screenshot>(&step.action);
        if (screenshot == nullptr) continue;
        if (const Result<void> checked = check_screenshot_file(screenshot->file); !checked)
            return Failure{script->name + ":" + std::to_string(step.line) + ": " + checked.error(),
                           exit_output};
    }
    return {};
}

// Outputs are made sure of before anything touches the panel's storage, the bundled panel's
// first copy included. The trace file, or none without --trace.
Step<std::unique_ptr<trace::TraceFile>> open_outputs(const Options& options,
                                                     const std::optional<input::Script>& script) {
    if (Step<> checked = check_screenshots(options, script); !checked) return checked.error();
    if (!options.trace) return std::unique_ptr<trace::TraceFile>();
    Result<std::unique_ptr<trace::TraceFile>> opened = trace::open_trace_file(*options.trace);
    if (!opened) return Failure{opened.error(), exit_output};
    return std::move(*opened);
}

// The panel the run boots, and how the summary names it.
struct ChosenPanel {
    Profile profile;
    std::filesystem::path shown;
    // With --scratch: the image below and what the run's boots write, which only they see.
    boot::OverlayLayers overlay;
};

// A bundled panel, by its name or the path of its profile, is booted from its copy in the state
// folder, never from the sources; with --scratch every panel is booted on an overlay of its image
// instead, and the image is only read.
Step<ChosenPanel> resolve_panel(const Options& options) {
    Result<boot::PanelSource> read = boot::panel_source(
        options.panel ? options.panel->string()
                      : (boot::bundled_panels_folder() / "default" / "panel.toml").string());
    if (!read) return Failure{(options.panel ? "--panel: " : "") + read.error()};
    boot::PanelSource& source = *read;
    ChosenPanel chosen{source.profile,
                       source.profile_file.empty() ? source.profile.root : source.profile_file,
                       {}};
    if (options.scratch) {
        Result<boot::OverlayLayers> layers = boot::overlay_panel(source);
        if (!layers) return Failure{"--scratch: " + layers.error()};
        chosen.overlay = std::move(*layers);
    } else if (!source.bundled.empty()) {
        const Result<std::filesystem::path> bundled = boot::prepare_bundled_panel(
            source.bundled, boot::bundled_panels_folder(), boot::user_state_folder());
        if (!bundled) return Failure{bundled.error()};
        chosen.shown = *bundled;
        Result<Profile> loaded = load_profile(chosen.shown);
        if (!loaded) return Failure{loaded.error()};
        chosen.profile = std::move(*loaded);
    }
    return chosen;
}

// What the boots of a run share. The display and the script outlive them; each boot is a fresh
// panel on the same storage, as after a restart of the device.
struct Boots {
    const Options& options;
    const ChosenPanel& panel;
    std::ostream& report;
    StopSignals& signals;
    std::unique_ptr<trace::TraceFile> trace_file;
    std::optional<input::Script> script;  // until the display opens and it plays there
    std::unique_ptr<display::Display> display = nullptr;
    std::optional<input::ScriptInput> scripted = std::nullopt;
    // The booted panel's drawing layer; its screen is made only when something needs it.
    gdi::Gdi* drawing = nullptr;

    // A stop asked for later has no display left to wake.
    ~Boots() { signals.set_wake(nullptr); }
};

// At the first boot: the display, with the script playing in front of it.
Step<> open_display(Boots& boots) {
    if (boots.display) return {};
    Result<display::OpenedDisplay> opened = display::open_display(
        boots.options.display,
        [&boots]() -> const gdi::Surface& { return boots.drawing->screen(); });
    if (!opened) return Failure{opened.error()};
    if (!opened->notice.empty()) std::cerr << "vantrel: " << opened->notice << "\n";
    boots.display = std::move(opened->display);
    boots.signals.set_wake([display = boots.display.get()] { display->interrupt(); });
    if (boots.script) {
        // Nobody takes over from a script on a headless screen: its end switches the panel off.
        boots.scripted.emplace(
            std::move(*boots.script),
            input::ScriptHooks{[&boots](unsigned milliseconds) {
                                   boots.signals.wait(std::chrono::milliseconds(milliseconds));
                               },
                               [&boots](const std::filesystem::path& file) {
                                   return display::write_screenshot(boots.drawing->screen(), file);
                               }},
            boots.display->watched() ? boots.display.get() : nullptr);
    }
    return {};
}

// How a boot ended for the run: the status it gives, and whether the panel boots again.
struct BootOutcome {
    int code = 0;
    bool reset = false;
    bool for_screenshot = false;  // headless, only to draw the screen for --screenshot
    int signal = 0;               // what stopped the run, as its summary says
};

// The launcher on the booted panel, and the panel going on after it where someone sees its
// screen, or drawing it once for a picture.
Step<BootOutcome> run_launcher(Boots& boots, Panel& panel, int number,
                               const std::u16string& command_line) {
    PanelScope scope(panel);
    panel.trace().record({{"event", "boot"},
                          {"profile", boots.panel.shown.string()},
                          {"command_line", text::to_utf8(command_line)},
                          {"number", number}});
    // A trace that cannot take the boot (a full disk, or a write that failed in the boot before)
    // stops the run before the launcher changes anything.
    if (boots.trace_file && !boots.trace_file->error().empty())
        return Failure{boots.trace_file->error(), exit_output};
    const bool for_screenshot =
        !boots.display->watched() && !boots.scripted && boots.options.screenshot;
    const boot::BootEnd end = boot::boot_launcher(panel, command_line);
    if (end.reset) return BootOutcome{0, true, for_screenshot};
    if (end.fault) return BootOutcome{exit_fault, false, for_screenshot};
    if (boots.display->watched() || boots.scripted)
        boot::go_on_after_launch(panel, desktop::GoingOn::until_switched_off);
    else if (for_screenshot)
        boot::go_on_after_launch(panel, desktop::GoingOn::first_frame);
    panel.trace().record({{"event", "exit"}, {"code", end.code}});
    return BootOutcome{end.code, false, for_screenshot};
}

// The storage of one boot: the panel's root, or an overlay of it on the run's layers, where a
// boot sees what the boots before it wrote.
Step<std::unique_ptr<storage::Storage>> open_storage(const ChosenPanel& panel) {
    if (panel.overlay) {
        return std::unique_ptr<storage::Storage>(
            std::make_unique<storage::OverlayStorage>(panel.overlay));
    }
    auto opened = storage::HostStorage::open(panel.profile.root);
    if (!opened) return Failure{opened.error()};
    return std::unique_ptr<storage::Storage>(std::move(*opened));
}

// One boot on a fresh panel, its summary, and the run's screenshot after the last one.
Step<BootOutcome> boot_once(Boots& boots, int number, const std::u16string& command_line) {
    Step<std::unique_ptr<storage::Storage>> storage = open_storage(boots.panel);
    if (!storage) return storage.error();
    Panel panel(boots.panel.profile, std::move(*storage), clock::Mode::real);
    boots.drawing = &panel.gdi();

    Summary summary;
    panel.trace().keep_events(false);
    panel.trace().add_listener([&summary](const trace::Event& event) { summary.observe(event); },
                               trace::Trace::Transfers::not_heard);
    panel.trace().add_transfer_listener(
        [&summary](const trace::Transfer& transfer) { summary.observe(transfer); });
    if (trace::TraceFile* file = boots.trace_file.get())
        panel.trace().add_listener([file](const trace::Event& event) { file->write(event); });
    panel.message_boxes().set_console([&report = boots.report](const user::MessageBoxRecord& box) {
        report << "[" << text::to_utf8(box.caption) << "] " << text::to_utf8(box.text) << "\n";
    });

    if (Step<> opened = open_display(boots); !opened) return opened.error();
    // A panel booting again starts from a blank screen.
    if (number > 1) boots.display->present(boots.drawing->screen());
    input::InputSource* source = boots.display.get();
    if (boots.scripted) source = &*boots.scripted;
    StoppableInput input(*source, boots.signals);
    panel.windows().set_input_source(&input);
    Step<BootOutcome> outcome = run_launcher(boots, panel, number, command_line);
    panel.windows().set_input_source(nullptr);
    if (!outcome) return outcome;
    summary.look_at_launch_folders(panel.storage());
    outcome->signal = boots.signals.signal();
    summary.set_end({input.end(), outcome->for_screenshot, outcome->signal});

    if (boots.options.boots > 1) boots.report << "boot " << number << ":\n";
    boots.report << summary.text();
    if (!summary_written(boots.report)) return summary_failure(boots.report);
    const bool last = !outcome->reset || number == boots.options.boots;
    if (last && boots.options.screenshot) {
        const std::string error =
            display::write_screenshot(boots.drawing->screen(), *boots.options.screenshot);
        if (!error.empty()) return Failure{error, exit_output};
    }
    return outcome;
}

// Boots until the launcher ends without a reset, or the boots asked for are done, or a signal
// stops the run. The last boot's status, or 128 + the signal.
Step<int> boot_panel(Boots& boots) {
    std::u16string command_line = boots.options.command_line;
    int code = 0;
    for (int number = 1; number <= boots.options.boots; ++number) {
        const Step<BootOutcome> outcome = boot_once(boots, number, command_line);
        if (!outcome) return outcome.error();
        code = outcome->code;
        if (outcome->signal != 0) return 128 + outcome->signal;
        if (!outcome->reset || number == boots.options.boots) break;
        // At power-on the launcher has an empty command line.
        command_line.clear();
    }
    return code;
}

// What the script and the trace could not write fails the run after its boots.
Step<> close_outputs(Boots& boots) {
    if (boots.scripted && !boots.scripted->error().empty())
        return Failure{boots.scripted->error(), exit_output};
    if (!boots.trace_file) return {};
    if (const std::string error = boots.trace_file->close(); !error.empty())
        return Failure{error, exit_output};
    return {};
}

// The boots under Wine, on a copy of the panel's storage: each boot's trace goes to the trace
// file and the summary as a boot's on the simulated panel does, and its message boxes to the
// report.
int run_on_wine(const Options& options, const ChosenPanel& panel,
                std::optional<input::Script> script, std::unique_ptr<trace::TraceFile> trace_file,
                std::ostream& report) {
    std::string heading = summary_heading(panel.shown);
    heading.insert(heading.size() - 1, " (on Wine, on a copy of its storage)");
    report << heading;
    StopSignals signals;
    std::optional<Summary> summary;
    wine::WineRun run{
        panel.profile,
        options.command_line,
        options.boots,
        std::move(script),
        options.screenshot,
        options.storage_copy,
        [&](int number, const std::u16string& command_line, trace::Trace& trace) {
            Summary& boot_summary = summary.emplace();
            trace.add_listener(
                [&boot_summary](const trace::Event& event) { boot_summary.observe(event); },
                trace::Trace::Transfers::not_heard);
            trace.add_transfer_listener([&boot_summary](const trace::Transfer& transfer) {
                boot_summary.observe(transfer);
            });
            if (trace::TraceFile* file = trace_file.get())
                trace.add_listener([file](const trace::Event& event) { file->write(event); });
            trace.add_listener(
                [&report](const trace::Event& event) {
                    if (event.value("event", "") != "message_box") return;
                    report << "[" << event.value("caption", "") << "] " << event.value("text", "")
                           << "\n";
                },
                trace::Trace::Transfers::not_heard);
            trace.record({{"event", "boot"},
                          {"profile", panel.shown.string()},
                          {"command_line", text::to_utf8(command_line)},
                          {"number", number}});
            return trace_file ? trace_file->error() : std::string();
        },
        [&](const wine::WineBootEnd& end) {
            summary->look_at_launch_folders(end.storage);
            summary->set_end({end.input, end.for_screenshot, end.signal});
            if (options.boots > 1) report << "boot " << end.number << ":\n";
            report << summary->text();
            return summary_written(report) ? std::string() : summary_failure(report).message;
        },
        [&signals] { return signals.signal(); },
        [&signals](std::chrono::milliseconds duration) { signals.wait(duration); }};
    const Result<int, wine::WineFailure> code = wine::run_on_wine(run);
    if (!code) return fail(Failure{code.error().message, code.error().status});
    if (trace_file) {
        if (const std::string error = trace_file->close(); !error.empty())
            return fail(Failure{error, exit_output});
    }
    return finish(*code, report);
}

}  // namespace

int run_plain_command(std::span<const std::string_view> args) {
    const Step<Options> parsed = parse_arguments(args);
    if (!parsed) return fail(parsed.error());
    const Options& options = *parsed;
    if (options.help || options.version) {
        std::cout << (options.help ? usage_text() : boot::version_text());
        return finish(0);
    }
    if (options.display == display::DisplayKind::window) {
        if (const std::string missing = display::missing_desktop(); !missing.empty())
            return fail(Failure{"--display window: " + missing});
    }
    std::ostream& report = report_stream(options);

    Step<std::optional<input::Script>> script = read_script(options);
    if (!script) return fail(script.error());
    if (options.on_wine) {
        const wine::WineFailure missing =
            wine::missing_for_wine(*script, options.screenshot.has_value(), options.storage_copy);
        if (!missing.message.empty()) return fail(Failure{missing.message, missing.status});
    }
    Step<std::unique_ptr<trace::TraceFile>> trace_file = open_outputs(options, *script);
    if (!trace_file) return fail(trace_file.error());
    const Step<ChosenPanel> panel = resolve_panel(options);
    if (!panel) return fail(panel.error());
    if (options.on_wine)
        return run_on_wine(options, *panel, std::move(*script), std::move(*trace_file), report);

    report << summary_heading(panel->shown, panel->overlay != nullptr);
    StopSignals signals;
    Boots boots{options, *panel, report, signals, std::move(*trace_file), std::move(*script)};
    const Step<int> code = boot_panel(boots);
    if (!code) return fail(code.error());
    if (const Step<> closed = close_outputs(boots); !closed) return fail(closed.error());
    return finish(*code, report);
}

}  // namespace platform::run

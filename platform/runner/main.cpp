// vantrel: boots a simulated panel and runs the start-up launcher on it.

#include "platform/runner/check/check_command.h"
#include "platform/runner/check/scratch_copy.h"

#include "platform/clock/clock.h"
#include "platform/display/open_display.h"
#include "platform/display/screenshot.h"
#include "platform/gdi/gdi.h"
#include "platform/input/script_input.h"
#include "platform/panel/panel.h"
#include "platform/panel/profile_loader.h"
#include "platform/runner/after_launch.h"
#include "platform/runner/launcher_boot.h"
#include "platform/runner/bundled_panel.h"
#include "platform/runner/options.h"
#include "platform/runner/panel_argument.h"
#include "platform/runner/summary.h"
#include "platform/storage/host/host_storage.h"
#include "platform/text/utf.h"
#include "platform/trace/trace.h"
#include "platform/trace/trace_file.h"
#include "platform/user/message_boxes.h"
#include "platform/user/window_manager.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace {

// Bad arguments or bad input (an option, the profile, the script, the root): nothing ran.
constexpr int exit_usage = 2;
// An output (the trace, the summary, a screenshot) could not be written.
constexpr int exit_output = 1;
// The launcher broke a rule the device enforces, which ended it.
constexpr int exit_fault = 3;

int fail(const std::string& message, int status = exit_usage) {
    std::cerr << "vantrel: " << message << "\n";
    return status;
}

// Every screenshot the run is to write, the --screenshot and the script's, checked before the
// boot, so that a run which could not write one changes nothing on the panel.
std::string check_screenshots(const platform::runner::Options& options,
                              const std::optional<platform::input::Script>& script) {
    using platform::display::check_screenshot_file;
    if (options.screenshot) {
        if (std::string error = check_screenshot_file(*options.screenshot); !error.empty())
            return error;
    }
    if (!script) return {};
    for (const auto& step : script->steps) {
        const auto* screenshot = std::get_if<platform::input::Screenshot>(&step.action);
        if (screenshot == nullptr) continue;
        if (std::string error = check_screenshot_file(screenshot->file); !error.empty())
            return script->name + ":" + std::to_string(step.line) + ": " + error;
    }
    return {};
}

// The summary and the message boxes go to standard output, or to standard error while the
// trace takes standard output, so that it stays JSON Lines.
std::ostream& report_stream(const platform::runner::Options& options) {
    return options.trace == platform::trace::standard_output ? std::cerr : std::cout;
}

// A summary that its stream cannot take fails the run.
bool summary_written(std::ostream& report) {
    report.flush();
    return static_cast<bool>(report);
}

int fail_summary(std::ostream& report) {
    const char* stream = &report == &std::cout ? "standard output" : "standard error";
    return fail(std::string("cannot write the summary to ") + stream + ": " + std::strerror(errno),
                exit_output);
}

// Closing standard output reports what only its last write could find out.
int finish(int code, std::ostream& report = std::cout) {
    if (!summary_written(report) || std::fclose(stdout) != 0) return fail_summary(report);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform;

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "check")
        return runner::check::run_check_command(std::span(args).subspan(1));
    const runner::OptionsResult parsed = runner::parse_options(args);
    if (!parsed.options) return fail(parsed.error + " (see vantrel --help)");
    const runner::Options& options = *parsed.options;
    if (options.help || options.version) {
        std::cout << (options.help ? runner::usage_text() : runner::version_text());
        return finish(0);
    }
    std::ostream& report = report_stream(options);

    // A bad script line stops the run before the panel boots.
    std::optional<input::Script> script;
    if (options.input) {
        input::ScriptResult read = input::load_script(*options.input);
        if (!read.script) return fail("--input: " + read.error);
        script = std::move(read.script);
    }

    // Outputs are made sure of before anything touches the panel's storage, the bundled
    // panel's first copy included.
    if (const std::string error = check_screenshots(options, script); !error.empty())
        return fail(error, exit_output);
    std::unique_ptr<trace::TraceFile> trace_file;
    if (options.trace) {
        trace::TraceFileResult opened = trace::open_trace_file(*options.trace);
        if (!opened.file) return fail(opened.error, exit_output);
        trace_file = std::move(opened.file);
    }

    // A bundled panel, by its name or the path of its profile, is booted from its copy in the
    // state folder, never from the sources; with --scratch every panel is booted from a
    // throwaway copy instead, and its image is only read.
    runner::PanelSource source = runner::panel_source(
        options.panel ? options.panel->string()
                      : (runner::bundled_panels_folder() / "default" / "panel.toml").string());
    if (!source.error.empty()) return fail((options.panel ? "--panel: " : "") + source.error);
    std::filesystem::path shown_panel =
        source.profile_file.empty() ? source.profile.root : source.profile_file;
    std::optional<runner::check::ScratchFolder> scratch;
    if (options.scratch) {
        std::error_code error;
        scratch.emplace(std::filesystem::temp_directory_path(error));
        if (error) return fail("no folder for the scratch copy: " + error.message());
        if (const std::string problem = runner::check::copy_panel(source, *scratch);
            !problem.empty())
            return fail("--scratch: " + problem);
        source.profile.root = scratch->path();
    } else if (!source.bundled.empty()) {
        const runner::BundledPanelResult bundled = runner::prepare_bundled_panel(
            source.bundled, runner::bundled_panels_folder(), runner::user_state_folder());
        if (!bundled.profile_file) return fail(bundled.error);
        shown_panel = *bundled.profile_file;
        const ProfileResult loaded = load_profile(shown_panel);
        if (!loaded.profile) return fail(loaded.error);
        source.profile = *loaded.profile;
    }
    const Profile& profile = source.profile;

    report << runner::summary_heading(shown_panel, scratch.has_value());

    // The display and the script outlive the boots; each boot is a fresh panel on the same
    // storage, as after a restart of the device.
    std::unique_ptr<display::Display> display;
    std::optional<input::ScriptInput> scripted;
    // The booted panel's drawing layer; its screen is made only when something needs it.
    gdi::Gdi* drawing = nullptr;
    std::u16string command_line = options.command_line;
    int code = 0;
    for (int boot = 1; boot <= options.boots; ++boot) {
        auto storage = storage::HostStorage::open(profile.root);
        if (!storage) return fail(storage.error());
        Panel panel(profile, std::move(*storage), clock::Mode::real);
        drawing = &panel.gdi();

        runner::Summary summary;
        panel.trace().keep_events(false);
        panel.trace().add_listener(
            [&summary](const trace::Event& event) { summary.observe(event); });
        if (trace_file)
            panel.trace().add_listener(
                [&trace_file](const trace::Event& event) { trace_file->write(event); });
        panel.message_boxes().set_console([&report](const user::MessageBoxRecord& box) {
            report << "[" << text::to_utf8(box.caption) << "] " << text::to_utf8(box.text) << "\n";
        });

        if (!display) {
            display::DisplayResult opened = display::open_display(
                options.display, [&drawing]() -> const gdi::Surface& { return drawing->screen(); });
            if (!opened.display) return fail(opened.error);
            if (!opened.notice.empty()) std::cerr << "vantrel: " << opened.notice << "\n";
            display = std::move(opened.display);
            if (script) {
                scripted.emplace(
                    std::move(*script),
                    input::ScriptHooks{
                        [](unsigned milliseconds) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
                        },
                        [&drawing](const std::filesystem::path& file) {
                            return display::write_screenshot(drawing->screen(), file);
                        }},
                    display.get());
            }
        }
        // A panel booting again starts from a blank screen.
        if (boot > 1) display->present(drawing->screen());
        input::InputSource* source = display.get();
        if (scripted) source = &*scripted;
        panel.windows().set_input_source(source);

        bool reset = false;
        bool faulted = false;
        {
            PanelScope scope(panel);
            panel.trace().record({{"event", "boot"},
                                  {"profile", shown_panel.string()},
                                  {"command_line", text::to_utf8(command_line)},
                                  {"number", boot}});
            // A trace that cannot take the boot (a full disk, or a write that failed in the boot
            // before) stops the run before the launcher changes anything.
            if (trace_file && !trace_file->error().empty())
                return fail(trace_file->error(), exit_output);
            const runner::BootEnd end = runner::boot_launcher(panel, command_line);
            code = end.code;
            reset = end.reset;
            faulted = end.fault.has_value();
            if (reset) {
                code = 0;
            } else if (faulted) {
                code = exit_fault;
            } else {
                // The panel goes on where someone sees its screen, or draws it once for a picture.
                if (display->watched() || scripted)
                    runner::go_on_after_launch(panel, desktop::GoingOn::until_switched_off);
                else if (options.screenshot)
                    runner::go_on_after_launch(panel, desktop::GoingOn::first_frame);
                panel.trace().record({{"event", "exit"}, {"code", code}});
            }
        }
        panel.windows().set_input_source(nullptr);
        summary.look_at_launch_folders(panel.storage());

        if (options.boots > 1) report << "boot " << boot << ":\n";
        report << summary.text();
        if (!summary_written(report)) return fail_summary(report);
        const bool last = !reset || boot == options.boots;
        if (last && options.screenshot) {
            const std::string error =
                display::write_screenshot(drawing->screen(), *options.screenshot);
            if (!error.empty()) return fail(error, exit_output);
        }
        if (last) break;
        // At power-on the launcher has an empty command line.
        command_line.clear();
    }
    if (scripted && !scripted->error().empty()) return fail(scripted->error(), exit_output);
    if (trace_file) {
        if (const std::string error = trace_file->close(); !error.empty())
            return fail(error, exit_output);
    }
    return finish(code, report);
}

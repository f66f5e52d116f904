// vantrel: boots a simulated panel and runs the start-up launcher on it.
#include <afxwin.h>

#include "platform/clock/clock.h"
#include "platform/display/open_display.h"
#include "platform/display/screenshot.h"
#include "platform/fault.h"
#include "platform/gdi/gdi.h"
#include "platform/input/script_input.h"
#include "platform/panel/panel.h"
#include "platform/panel/profile_loader.h"
#include "platform/power/panel_reset.h"
#include "platform/runner/bundled_panel.h"
#include "platform/runner/options.h"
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

// The summary goes to standard output: one that cannot take it fails the run.
bool summary_written() {
    std::cout.flush();
    return static_cast<bool>(std::cout);
}

int fail_summary() {
    return fail(std::string("cannot write the summary to standard output: ") + std::strerror(errno),
                exit_output);
}

// Closing standard output reports what only its last write could find out.
int finish(int code) {
    if (!summary_written() || std::fclose(stdout) != 0) return fail_summary();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform;

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const runner::OptionsResult parsed = runner::parse_options(args);
    if (!parsed.options) return fail(parsed.error + " (see vantrel --help)");
    const runner::Options& options = *parsed.options;
    if (options.help) {
        std::cout << runner::usage_text();
        return finish(0);
    }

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

    // A bundled panel is booted from its copy in the state folder, never from the
    // sources.
    std::filesystem::path profile_file = options.panel.value_or("default");
    if (!options.panel ||
        (!std::filesystem::exists(profile_file) &&
         runner::is_bundled_panel(runner::bundled_panels_folder(), profile_file.string()))) {
        const runner::BundledPanelResult bundled = runner::prepare_bundled_panel(
            profile_file.string(), runner::bundled_panels_folder(), runner::user_state_folder());
        if (!bundled.profile_file) return fail(bundled.error);
        profile_file = *bundled.profile_file;
    }

    const ProfileResult loaded = load_profile(profile_file);
    if (!loaded.profile) return fail((options.panel ? "--panel: " : "") + loaded.error);

    // The display and the script outlive the boots; each boot is a fresh panel on the same
    // storage, as after a restart of the device.
    std::unique_ptr<display::Display> display;
    std::optional<input::ScriptInput> scripted;
    // The booted panel's drawing layer; its screen is made only when something needs it.
    gdi::Gdi* drawing = nullptr;
    std::u16string command_line = options.command_line;
    int code = 0;
    for (int boot = 1; boot <= options.boots; ++boot) {
        auto storage = storage::HostStorage::open(loaded.profile->root);
        if (!storage) return fail(storage.error());
        Panel panel(*loaded.profile, std::move(*storage), clock::Mode::real);
        drawing = &panel.gdi();

        runner::Summary summary;
        panel.trace().keep_events(false);
        panel.trace().add_listener(
            [&summary](const trace::Event& event) { summary.observe(event); });
        if (trace_file)
            panel.trace().add_listener(
                [&trace_file](const trace::Event& event) { trace_file->write(event); });
        panel.message_boxes().set_console([](const user::MessageBoxRecord& box) {
            std::cout << "[" << text::to_utf8(box.caption) << "] " << text::to_utf8(box.text)
                      << "\n";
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
                                  {"profile", profile_file.string()},
                                  {"command_line", text::to_utf8(command_line)},
                                  {"number", boot}});
            // A trace that cannot take the boot (a full disk, or a write that failed in the boot
            // before) stops the run before the launcher changes anything.
            if (trace_file && !trace_file->error().empty())
                return fail(trace_file->error(), exit_output);
            try {
                code = AfxWinMain(NULL, NULL, command_line.data(), SW_SHOWNORMAL);
                reset = panel.poll_reset();
            } catch (const power::PanelReset&) {
                reset = true;
            } catch (const Fault& fault) {
                panel.trace().record({{"event", "fault"},
                                      {"kind", fault_kind_name(fault.kind)},
                                      {"detail", fault.detail}});
                faulted = true;
            }
            if (reset) {
                code = 0;
            } else if (faulted) {
                code = exit_fault;
            } else {
                panel.trace().record({{"event", "exit"}, {"code", code}});
            }
        }
        panel.windows().set_input_source(nullptr);

        if (options.boots > 1) std::cout << "boot " << boot << ":\n";
        std::cout << summary.text();
        if (!summary_written()) return fail_summary();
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
    return finish(code);
}

// vantrel: boots a simulated panel and runs the start-up launcher on it.
#include <afxwin.h>

#include "platform/clock/clock.h"
#include "platform/display/open_display.h"
#include "platform/display/screenshot.h"
#include "platform/gdi/gdi.h"
#include "platform/input/script_input.h"
#include "platform/panel/panel.h"
#include "platform/panel/profile_loader.h"
#include "platform/power/panel_reset.h"
#include "platform/runner/after_launch.h"
#include "platform/runner/bundled_panel.h"
#include "platform/runner/options.h"
#include "platform/runner/summary.h"
#include "platform/storage/host/host_storage.h"
#include "platform/text/utf.h"
#include "platform/trace/trace.h"
#include "platform/trace/trace_file.h"
#include "platform/user/message_boxes.h"
#include "platform/user/window_manager.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int exit_usage = 2;

int fail(const std::string& message) {
    std::cerr << "vantrel: " << message << "\n";
    return exit_usage;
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
        return 0;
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

    // A bad script line stops the run before the panel boots.
    std::optional<input::Script> script;
    if (options.input) {
        input::ScriptResult read = input::load_script(*options.input);
        if (!read.script) return fail(read.error);
        script = std::move(read.script);
    }

    const ProfileResult loaded = load_profile(profile_file);
    if (!loaded.profile) return fail(loaded.error);
    std::unique_ptr<trace::TraceFile> trace_file;
    if (options.trace) {
        trace::TraceFileResult opened = trace::open_trace_file(*options.trace);
        if (!opened.file) return fail(opened.error);
        trace_file = std::move(opened.file);
    }

    // The display and the script outlive the boots; each boot is a fresh panel on the same
    // storage, as after a restart of the device.
    std::unique_ptr<display::Display> display;
    std::optional<input::ScriptInput> scripted;
    const gdi::Surface* screen = nullptr;
    std::u16string command_line = options.command_line;
    int code = 0;
    for (int boot = 1; boot <= options.boots; ++boot) {
        auto storage = storage::HostStorage::open(loaded.profile->root);
        if (!storage) return fail(storage.error());
        Panel panel(*loaded.profile, std::move(*storage), clock::Mode::real);
        screen = &panel.gdi().screen();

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
            display::DisplayResult opened = display::open_display(options.display, *screen);
            if (!opened.display) return fail(opened.error);
            if (!opened.notice.empty()) std::cerr << "vantrel: " << opened.notice << "\n";
            display = std::move(opened.display);
            if (script) {
                scripted.emplace(
                    std::move(*script),
                    input::ScriptHooks{[](unsigned milliseconds) {
                                           std::this_thread::sleep_for(
                                               std::chrono::milliseconds(milliseconds));
                                       },
                                       [&screen](const std::filesystem::path& file) {
                                           return display::write_screenshot(*screen, file);
                                       }},
                    display.get());
            }
        }
        // A panel booting again starts from a blank screen.
        if (boot > 1) display->present(*screen);
        input::InputSource* source = display.get();
        if (scripted) source = &*scripted;
        panel.windows().set_input_source(source);

        bool reset = false;
        {
            PanelScope scope(panel);
            panel.trace().record({{"event", "boot"},
                                  {"profile", profile_file.string()},
                                  {"command_line", text::to_utf8(command_line)},
                                  {"number", boot}});
            try {
                code = AfxWinMain(NULL, NULL, command_line.data(), SW_SHOWNORMAL);
                reset = panel.poll_reset();
            } catch (const power::PanelReset&) {
                reset = true;
            }
            if (reset) {
                code = 0;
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

        if (options.boots > 1) std::cout << "boot " << boot << ":\n";
        std::cout << summary.text();
        const bool last = !reset || boot == options.boots;
        if (last && options.screenshot) {
            const std::string error = display::write_screenshot(*screen, *options.screenshot);
            if (!error.empty()) return fail(error);
        }
        if (last) break;
        // At power-on the launcher has an empty command line.
        command_line.clear();
    }
    if (scripted && !scripted->error().empty()) return fail(scripted->error());
    return code;
}

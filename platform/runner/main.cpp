// vantrel: boots a simulated panel and runs the start-up launcher on it.
#include <afxwin.h>

#include "platform/clock/clock.h"
#include "platform/display/open_display.h"
#include "platform/display/screenshot.h"
#include "platform/gdi/gdi.h"
#include "platform/input/script_input.h"
#include "platform/panel/panel.h"
#include "platform/panel/profile_loader.h"
#include "platform/runner/bundled_panel.h"
#include "platform/runner/options.h"
#include "platform/runner/summary.h"
#include "platform/storage/host/host_storage.h"
#include "platform/text/utf.h"
#include "platform/trace/trace.h"
#include "platform/user/message_boxes.h"
#include "platform/user/window_manager.h"

#include <chrono>
#include <cstdio>
#include <iostream>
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
    auto storage = storage::HostStorage::open(loaded.profile->root);
    if (!storage) return fail(storage.error());

    Panel panel(*loaded.profile, std::move(*storage), clock::Mode::real);
    runner::Summary summary;
    panel.trace().keep_events(false);
    panel.trace().add_listener([&summary](const trace::Event& event) { summary.observe(event); });
    if (options.trace) {
        const std::string error = panel.trace().write_to(*options.trace);
        if (!error.empty()) return fail(error);
    }
    panel.message_boxes().set_console([](const user::MessageBoxRecord& box) {
        std::cout << "[" << text::to_utf8(box.caption) << "] " << text::to_utf8(box.text) << "\n";
    });

    const gdi::Surface& screen = panel.gdi().screen();
    const display::DisplayResult opened = display::open_display(options.display, screen);
    if (!opened.display) return fail(opened.error);
    if (!opened.notice.empty()) std::cerr << "vantrel: " << opened.notice << "\n";
    std::optional<input::ScriptInput> scripted;
    if (script) {
        scripted.emplace(std::move(*script),
                         input::ScriptHooks{[](unsigned milliseconds) {
                                                std::this_thread::sleep_for(
                                                    std::chrono::milliseconds(milliseconds));
                                            },
                                            [&screen](const std::filesystem::path& file) {
                                                return display::write_screenshot(screen, file);
                                            }},
                         opened.display.get());
    }
    input::InputSource* source = opened.display.get();
    if (scripted) source = &*scripted;
    panel.windows().set_input_source(source);

    PanelScope scope(panel);
    std::u16string command_line = options.command_line;
    panel.trace().record({{"event", "boot"},
                          {"profile", profile_file.string()},
                          {"command_line", text::to_utf8(command_line)}});
    const int code = AfxWinMain(NULL, NULL, command_line.data(), SW_SHOWNORMAL);
    panel.poll_reset();
    panel.trace().record({{"event", "exit"}, {"code", code}});
    panel.windows().set_input_source(nullptr);
    if (scripted && !scripted->error().empty()) return fail(scripted->error());
    if (options.screenshot) {
        const std::string error = display::write_screenshot(screen, *options.screenshot);
        if (!error.empty()) return fail(error);
    }

    std::cout << summary.text();
    return code;
}

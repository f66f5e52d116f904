#include "platform/runner/check/check_command.h"

#include "platform/display/screenshot.h"
#include "platform/runner/check/panel_check.h"
#include "platform/runner/check/worker_pool.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

namespace platform::runner::check {
namespace {

constexpr int exit_clean = 0;
constexpr int exit_errors = 1;
constexpr int exit_usage = 2;

constexpr std::string_view usage =
    "usage: vantrel check [--jobs N] [--json FILE] [--setup] [--screenshots DIR] PANEL...\n\n"
    "Boots each panel on its image, headless and with no input, and reports what the launcher\n"
    "did and what is wrong with the image. PANEL is a profile file, a bundled panel's name, a\n"
    "folder holding panel.toml, or a panel's root folder (booted with the default settings).\n"
    "The images are only read: what a boot writes is held in memory and dropped after it.\n\n"
    "  --jobs N     check N panels at a time (default: the number of cores)\n"
    "  --json FILE  write one JSON object a panel to FILE (JSON Lines)\n"
    "  --setup      also boot each panel with -DEV, as its setup shortcut does\n"
    "  --screenshots DIR\n"
    "               write each panel's screen after its boot to DIR/NNNN-NAME.png\n\n"
    "Exit status: 0 when no panel has an error, 1 when one has (or an output cannot be\n"
    "written), 2 for bad arguments.\n";

struct CheckOptions {
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::optional<std::string> json;
    bool setup = false;
    bool help = false;
    std::optional<std::string> screenshots;
    std::vector<std::string> panels;
};

struct Parsed {
    std::optional<CheckOptions> options;
    std::string error;
};

Parsed parse(std::span<const std::string_view> args) {
    CheckOptions options;
    bool jobs_given = false;
    bool panels_only = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (panels_only || !arg.starts_with("--")) {
            options.panels.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            panels_only = true;
            continue;
        }
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) value = arg.substr(equals + 1);
        const bool takes_value = name == "--jobs" || name == "--json" || name == "--screenshots";
        if (takes_value && !value) {
            if (i + 1 == args.size()) return {std::nullopt, std::string(name) + " needs a value"};
            value = args[++i];
        }
        if (!takes_value && value) return {std::nullopt, std::string(name) + " takes no value"};
        if (name == "--jobs") {
            if (jobs_given) return {std::nullopt, "--jobs is given more than once"};
            jobs_given = true;
            unsigned jobs = 0;
            const auto [end, error] =
                std::from_chars(value->data(), value->data() + value->size(), jobs);
            if (error != std::errc() || end != value->data() + value->size() || jobs < 1 ||
                jobs > 1024)
                return {std::nullopt,
                        "--jobs needs a whole number from 1 to 1024, not " + std::string(*value)};
            options.jobs = jobs;
        } else if (name == "--json") {
            if (options.json) return {std::nullopt, "--json is given more than once"};
            if (value->empty()) return {std::nullopt, "--json needs a file name"};
            options.json = std::string(*value);
        } else if (name == "--screenshots") {
            if (options.screenshots) return {std::nullopt, "--screenshots is given more than once"};
            if (value->empty()) return {std::nullopt, "--screenshots needs a folder"};
            options.screenshots = std::string(*value);
        } else if (name == "--setup") {
            options.setup = true;
        } else if (name == "--help") {
            options.help = true;
        } else {
            return {std::nullopt, "unknown option " + std::string(name)};
        }
    }
    if (options.panels.empty() && !options.help) return {std::nullopt, "no panel to check"};
    return {std::move(options), {}};
}

int fail(const std::string& message, int status) {
    std::cerr << "vantrel check: " << message << "\n";
    return status;
}

// A bar on the terminal, redrawn only when it moves.
class ProgressBar {
public:
    ProgressBar(std::size_t total, bool shown) : m_total(total), m_shown(shown) {}
    void update(std::size_t done) {
        if (!m_shown) return;
        constexpr std::size_t width = 40;
        const std::size_t filled = done * width / m_total;
        if (filled == m_filled && done != m_total) return;
        m_filled = filled;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done, m_total);
        if (done == m_total) std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }

private:
    std::size_t m_total;
    bool m_shown;
    std::size_t m_filled = static_cast<std::size_t>(-1);
};

}  // namespace

int run_check_command(std::span<const std::string_view> args) {
    const Parsed parsed = parse(args);
    if (!parsed.options) return fail(parsed.error + " (see vantrel check --help)", exit_usage);
    const CheckOptions& options = *parsed.options;
    if (options.help) {
        std::cout << usage;
        std::cout.flush();
        return std::cout ? exit_clean : exit_errors;
    }

    // The JSON file is opened before any panel boots, so a wrong name costs no run.
    std::ofstream json;
    if (options.json) {
        json.open(*options.json, std::ios::out | std::ios::trunc);
        if (!json)
            return fail("--json: cannot write " + *options.json + ": " + std::strerror(errno),
                        exit_usage);
    }

    CheckSettings settings;
    settings.setup = options.setup;
    if (options.screenshots) {
        // A folder that cannot take the pictures is found out before any panel boots.
        const std::filesystem::path probe =
            screenshot_file(*options.screenshots, 0, options.panels.front());
        if (const std::string error = display::check_screenshot_file(probe); !error.empty())
            return fail("--screenshots: " + error, exit_usage);
        settings.screenshot_folder = *options.screenshots;
    }
    ProgressBar bar(options.panels.size(), options.panels.size() > 1 && isatty(STDERR_FILENO));
    const std::vector<std::string> lines = run_pool(
        options.panels.size(), options.jobs,
        [&](std::size_t index) {
            return to_json(check_panel(options.panels[index], settings, index)).dump();
        },
        [&](std::size_t index) {
            PanelReport report;
            report.panel = options.panels[index];
            report.findings.push_back({"check_failed", Level::error, std::nullopt,
                                       "the check of this panel ended before it could report"});
            return to_json(report).dump();
        },
        [&bar](std::size_t done) { bar.update(done); });

    std::vector<PanelReport> reports;
    reports.reserve(lines.size());
    for (const std::string& line : lines) {
        reports.push_back(report_from_json(nlohmann::json::parse(line)));
        if (json) json << line << "\n";
    }
    std::cout << table_text(reports) << count_text(reports);
    std::cout.flush();
    bool written = static_cast<bool>(std::cout);
    if (json) {
        json.close();
        if (!json)
            written = fail("--json: cannot write " + *options.json, exit_errors) == exit_clean;
    }
    if (!written) return exit_errors;
    const bool errors =
        std::ranges::any_of(reports, [](const PanelReport& r) { return r.has(Level::error); });
    return errors ? exit_errors : exit_clean;
}

}  // namespace platform::runner::check

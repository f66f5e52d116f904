#include "platform/check/check_command.h"

#include "platform/boot/version.h"
#include "platform/check/junit.h"
#include "platform/check/panel_check.h"
#include "platform/check/worker_pool.h"
#include "platform/display/screenshot.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

namespace platform::check {
namespace {

constexpr int exit_clean = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;
constexpr int exit_unwritten = 3;

constexpr std::string_view usage =
    "usage: vantrel check [--jobs N] [--json FILE] [--junit FILE] [--fail-on LEVEL] [--setup]\n"
    "                     [--screenshots DIR] PANEL...\n\n"
    "Boots each panel on its image, headless and with no input, and reports what the launcher\n"
    "did and what is wrong with the image. PANEL is a profile file, a bundled panel's name, a\n"
    "folder holding panel.toml, or a panel's root folder (booted with the default settings).\n"
    "The images are only read: what a boot writes is held in memory and dropped after it.\n\n"
    "  --jobs N     check N panels at a time (default: the number of cores)\n"
    "  --json FILE  write one JSON object a panel to FILE (JSON Lines); - for standard output\n"
    "  --junit FILE write a JUnit XML report to FILE, one test case a panel, failed by each\n"
    "               finding that fails the run; - for standard output\n"
    "  --fail-on LEVEL\n"
    "               error (the default), warning or info: the findings of that level and\n"
    "               graver fail the run\n"
    "  --setup      also boot each panel with -DEV, as its setup shortcut does\n"
    "  --screenshots DIR\n"
    "               write each panel's screen after its boot to DIR/NNNN-NAME.png\n"
    "  --version    print the version and exit\n\n"
    "Only one of --json and --junit may be -; the table then goes to standard error.\n\n"
    "Exit status: 0 when no finding fails the run, 1 when one does, 2 for bad arguments (or an\n"
    "output that cannot be created), 3 when a report or the table cannot be written.\n";

struct CheckOptions {
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::optional<std::string> json;
    std::optional<std::string> junit;
    std::optional<Level> fail_on;
    bool setup = false;
    bool help = false;
    bool version = false;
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
        const bool takes_value = name == "--jobs" || name == "--json" || name == "--junit" ||
                                 name == "--fail-on" || name == "--screenshots";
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
        } else if (name == "--junit") {
            if (options.junit) return {std::nullopt, "--junit is given more than once"};
            if (value->empty()) return {std::nullopt, "--junit needs a file name"};
            options.junit = std::string(*value);
        } else if (name == "--fail-on") {
            if (options.fail_on) return {std::nullopt, "--fail-on is given more than once"};
            for (const Level level : {Level::error, Level::warning, Level::info})
                if (*value == level_name(level)) options.fail_on = level;
            if (!options.fail_on)
                return {std::nullopt,
                        "--fail-on needs error, warning or info, not " + std::string(*value)};
        } else if (name == "--screenshots") {
            if (options.screenshots) return {std::nullopt, "--screenshots is given more than once"};
            if (value->empty()) return {std::nullopt, "--screenshots needs a folder"};
            options.screenshots = std::string(*value);
        } else if (name == "--setup") {
            options.setup = true;
        } else if (name == "--help") {
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else {
            return {std::nullopt, "unknown option " + std::string(name)};
        }
    }
    if (options.json == "-" && options.junit == "-")
        return {std::nullopt, "only one of --json and --junit can write to standard output"};
    if (options.panels.empty() && !options.help && !options.version)
        return {std::nullopt, "no panel to check"};
    return {std::move(options), {}};
}

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "vantrel check: %s\n", message.c_str());
    return status;
}

// A panel's name and what its findings quote are any bytes, and JSON holds UTF-8 alone: what is
// no UTF-8 is written as U+FFFD, where it would otherwise end the worker.
std::string json_line(const PanelReport& report) {
    return to_json(report).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A report's destination: a file opened before any panel boots, so that a wrong name costs no
// run, or standard output for "-".
class Output {
public:
    Output(std::string option, std::string name)
        : m_option(std::move(option)), m_name(std::move(name)) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (m_file && m_file != stdout) std::fclose(m_file);
    }

    // The error that keeps it from being created, or "".
    std::string open() {
        if (m_name == "-") {
            m_file = stdout;
            return {};
        }
        m_file = std::fopen(m_name.c_str(), "w");
        if (!m_file) return m_option + ": cannot write " + m_name + ": " + std::strerror(errno);
        return {};
    }

    // The error that kept the text from being written whole, or "".
    std::string write(std::string_view text) {
        errno = 0;
        bool written = std::fwrite(text.data(), 1, text.size(), m_file) == text.size();
        written = std::fflush(m_file) == 0 && written;
        if (m_file != stdout) {
            written = std::fclose(m_file) == 0 && written;
            m_file = nullptr;
        }
        if (written) return {};
        const std::string where = m_name == "-" ? "standard output" : m_name;
        const std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : "";
        return m_option + ": cannot write " + where + reason;
    }

private:
    std::string m_option;
    std::string m_name;
    std::FILE* m_file = nullptr;
};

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
    if (options.help || options.version) {
        Output out(options.help ? "--help" : "--version", "-");
        static_cast<void>(out.open());
        const std::string error =
            out.write(options.help ? std::string(usage) : boot::version_text());
        return error.empty() ? exit_clean : fail(error, exit_unwritten);
    }

    std::optional<Output> json;
    std::optional<Output> junit;
    if (options.json) {
        json.emplace("--json", *options.json);
        if (const std::string error = json->open(); !error.empty()) return fail(error, exit_usage);
    }
    if (options.junit) {
        junit.emplace("--junit", *options.junit);
        if (const std::string error = junit->open(); !error.empty()) return fail(error, exit_usage);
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
            return json_line(check_panel(options.panels[index], settings, index));
        },
        [&](std::size_t index) {
            PanelReport report;
            report.panel = options.panels[index];
            report.findings.push_back({"check_failed", Level::error, std::nullopt,
                                       "the check of this panel ended before it could report"});
            return json_line(report);
        },
        [&bar](std::size_t done) { bar.update(done); });

    std::vector<PanelReport> reports;
    reports.reserve(lines.size());
    std::string json_text;
    for (const std::string& line : lines) {
        reports.push_back(report_from_json(nlohmann::json::parse(line)));
        json_text += line + "\n";
    }
    const Level fail_on = options.fail_on.value_or(Level::error);
    // Each output is tried even when one before it failed, so that one full disk loses no other.
    bool written = true;
    if (json) {
        if (const std::string error = json->write(json_text); !error.empty())
            written = fail(error, exit_unwritten) == exit_clean;
    }
    if (junit) {
        if (const std::string error = junit->write(junit_text(reports, fail_on)); !error.empty())
            written = fail(error, exit_unwritten) == exit_clean;
    }
    const std::string summary = table_text(reports) + count_text(reports);
    if (options.json == "-" || options.junit == "-") {
        // Standard output holds a report; the table is for whoever reads the log.
        std::fputs(summary.c_str(), stderr);
    } else {
        Output out("the table", "-");
        static_cast<void>(out.open());
        if (const std::string error = out.write(summary); !error.empty())
            written = fail(error, exit_unwritten) == exit_clean;
    }
    if (!written) return exit_unwritten;
    const bool failed = std::ranges::any_of(reports, [fail_on](const PanelReport& r) {
        return std::ranges::any_of(r.findings,
                                   [fail_on](const Finding& f) { return fails(f.level, fail_on); });
    });
    return failed ? exit_failed : exit_clean;
}

}  // namespace platform::check

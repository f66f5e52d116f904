/*
 * Runs the check subcommand from argument parsing to exit status. run_check_command parses the
 * arguments, creates the outputs, then hands run_pool three callbacks: one checks a panel and
 * returns its report as a JSON line, one makes such a line for a check that ended early, and one
 * takes the lines in panel order and feeds the JSON file, the JUnit report, the table and the
 * counts. Outputs have to be opened before they are used and finished at the end, since a failed
 * write is remembered inside Output and comes out only in finish().
 */
#include "platform/check/check_command.h"

#include "platform/boot/version.h"
#include "platform/check/junit.h"
#include "platform/check/panel_check.h"
#include "platform/check/worker_pool.h"
#include "platform/display/screenshot.h"

#include <sys/stat.h>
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

// These values are the ones the usage text promises to callers. exit_usage also covers an output
// that cannot be created, and exit_unwritten takes precedence over exit_failed.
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

// An empty optional means the option was not given, which is also how parse notices a repeated
// one. The panels are views into the caller's arguments, so those must outlive this object.
struct CheckOptions {
    // hardware_concurrency may return 0 when the number is unknown; the pool still gets one job
    // then.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::optional<std::string> json;
    std::optional<std::string> junit;
    std::optional<Level> fail_on;
    bool setup = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> screenshots;
    std::vector<std::string_view> panels;  // the arguments themselves, however many
};

// Either options is set and error is empty, or options is empty and error says why.
struct Parsed {
    std::optional<CheckOptions> options;
    std::string error;
};

// Reads the arguments from left to right and stops at the first fault. Options and panels may be
// mixed, and a value may follow as the next argument or after an equals sign: "--jobs 4" and
// "--jobs=4" mean the same.
Parsed parse(std::span<const std::string_view> args) {
    CheckOptions options;
    bool jobs_given = false;
    bool panels_only = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Only two dashes make an option, so "-" or "-x" is taken as a panel. After a bare "--"
        // even an argument such as "--json" is one.
        if (panels_only || !arg.starts_with("--")) {
            options.panels.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            panels_only = true;
            continue;
        }
        // Only the first equals sign splits: "--json=a=b" gives the name "--json" and the value
        // "a=b". Without one, find returns npos and substr keeps the whole argument as the name.
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) value = arg.substr(equals + 1);
        const bool takes_value = name == "--jobs" || name == "--json" || name == "--junit" ||
                                 name == "--fail-on" || name == "--screenshots";
        // The following argument is taken as the value whatever it looks like, even if it starts
        // with dashes.
        if (takes_value && !value) {
            if (i + 1 == args.size()) return {std::nullopt, std::string(name) + " needs a value"};
            value = args[++i];
        }
        if (!takes_value && value) return {std::nullopt, std::string(name) + " takes no value"};
        if (name == "--jobs") {
            if (jobs_given) return {std::nullopt, "--jobs is given more than once"};
            jobs_given = true;
            unsigned jobs = 0;
            // from_chars stops at the first character that is no digit, so the end is compared
            // too: "8x" parses as 8 but stops early and is refused. An empty value, a sign and a
            // number too large for unsigned come back as errors.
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
            // No match leaves fail_on empty, which the test after the loop turns into the error.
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
    // An optional without a value never equals "-", so this holds only when both were given as
    // standard output.
    if (options.json == "-" && options.junit == "-")
        return {std::nullopt, "only one of --json and --junit can write to standard output"};
    // Help and version return before any panel is used; past them the caller relies on at least
    // one panel, for panels.front() and for the progress bar's division.
    if (options.panels.empty() && !options.help && !options.version)
        return {std::nullopt, "no panel to check"};
    return {std::move(options), {}};
}

// Hands the status back so that a caller can report and return in one statement.
int fail(const std::string& message, int status) {
    std::fprintf(stderr, "vantrel check: %s\n", message.c_str());
    return status;
}

// A panel's name and what its findings quote are any bytes, and JSON holds UTF-8 alone: what is
// no UTF-8 is written as U+FFFD, where it would otherwise end the worker.
std::string json_line(const PanelReport& report) {
    // An indent of -1 puts the whole object on one line, and line breaks inside strings are
    // escaped, so a report is one line of JSON Lines.
    return to_json(report).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A report's destination: a file opened before any panel boots, so that a wrong name costs no
// run, or standard output for "-". It is written as the panels finish.
class Output {
public:
    // The option is kept only to begin the error messages; nothing is created until open().
    Output(std::string option, std::string name)
        : m_option(std::move(option)), m_name(std::move(name)) {}
    // A copy would close the same FILE a second time.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    // Closes a file that finish() never reached, as when a later output fails to open and the
    // command returns early. Standard output is not ours to close.
    ~Output() {
        if (m_file && m_file != stdout) std::fclose(m_file);
    }

    // The error that keeps it from being created, or "".
    std::string open() {
        if (m_name == "-") {
            m_file = stdout;
            return {};
        }
        // Mode "w" empties an existing file at this point, not when the first report is written.
        m_file = std::fopen(m_name.c_str(), "w");
        if (!m_file) return m_option + ": cannot write " + m_name + ": " + std::strerror(errno);
        return {};
    }

    // A regular file, whose start can be written again.
    bool rewritable() const {
        // Needs a successful open(), since fileno takes no null. Standard output is left out even
        // when redirected to a regular file, because the start of that file may hold something
        // other than this report.
        struct stat status {};
        return m_file != stdout && fstat(fileno(m_file), &status) == 0 && S_ISREG(status.st_mode);
    }

    // What is appended after a failed write is dropped; finish() reports the failure.
    void append(std::string_view text) {
        if (m_errno || !m_file) return;
        // A short write that sets no errno is recorded as 0, and finish() then gives no reason
        // instead of a stale one.
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) failed();
    }

    // Writes text over the start of a rewritable file.
    void write_at_start(std::string_view text) {
        if (m_errno || !m_file) return;
        errno = 0;
        // Flushing first lets a failure to write the buffered text be recorded before the position
        // moves. The new text must be as long as what it replaces, or it leaves a remnant or runs
        // into what follows.
        if (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0) return failed();
        append(text);
    }

    // The error that kept the text from being written whole, or "".
    std::string finish() {
        // Buffered text may fail only when it reaches the disk, so success is known after the
        // flush and, for a file, the close. The first error is kept over later ones. Standard
        // output is flushed but stays open.
        if (m_file && !m_errno) {
            errno = 0;
            if (std::fflush(m_file) != 0) failed();
        }
        if (m_file && m_file != stdout) {
            errno = 0;
            if (std::fclose(m_file) != 0 && !m_errno) failed();
            m_file = nullptr;
        }
        if (!m_errno) return {};
        const std::string where = m_name == "-" ? "standard output" : m_name;
        const std::string reason = *m_errno != 0 ? std::string(": ") + std::strerror(*m_errno) : "";
        return m_option + ": cannot write " + where + reason;
    }

private:
    // Has to be called straight after the failing call, before anything else changes errno.
    void failed() { m_errno = errno; }

    std::string m_option;
    std::string m_name;
    std::FILE* m_file = nullptr;
    std::optional<int> m_errno;  // of the first write that failed
};

// The JUnit report, a case a panel. Its heading holds the counts of the whole run: in a file it
// is written first with room for any count and written over at the end; where it cannot be
// written over (a pipe), the cases wait in memory for the end.
class JunitReport {
public:
    // The output must already be open, since rewritable() looks at its file. No more panels can
    // fail than are checked, so a heading with failures equal to tests is the widest one needed,
    // and its size is reserved.
    JunitReport(Output& out, std::size_t tests, Level fail_on)
        : m_out(out), m_tests(tests), m_fail_on(fail_on), m_in_place(out.rewritable()) {
        if (!m_in_place) return;
        m_width = junit_heading(m_tests, m_tests).size();
        m_out.append(junit_heading(m_tests, 0, m_width));
    }

    // Counts a failed panel once however many of its findings fail, so the count stays within the
    // reserved width as long as each panel is added once.
    void add(const PanelReport& report) {
        if (failing(report, m_fail_on)) ++m_failures;
        if (m_in_place)
            m_out.append(junit_case(report, m_fail_on));
        else
            m_cases += junit_case(report, m_fail_on);
    }

    std::string finish() {
        if (m_in_place) {
            // The closing tags go in before the heading is rewritten: afterwards the file position
            // is just behind the heading, and an append would overwrite the first cases.
            m_out.append(junit_end());
            m_out.write_at_start(junit_heading(m_tests, m_failures, m_width));
        } else {
            m_out.append(junit_heading(m_tests, m_failures));
            m_out.append(m_cases);
            m_out.append(junit_end());
        }
        return m_out.finish();
    }

private:
    // Owned by run_check_command, which declares it before this report so that it is destroyed
    // after it.
    Output& m_out;
    std::size_t m_tests;
    Level m_fail_on;
    bool m_in_place;
    std::size_t m_width = 0;
    std::size_t m_failures = 0;
    std::string m_cases;
};

// A bar on the terminal, redrawn only when it moves.
class ProgressBar {
public:
    ProgressBar(std::size_t total, bool shown) : m_total(total), m_shown(shown) {}
    void update(std::size_t done) {
        if (!m_shown) return;
        constexpr std::size_t width = 40;
        // Whole cells only: 3 of 8 panels give 3 * 40 / 8 = 15 of the 40. The total must not be 0.
        const std::size_t filled = done * width / m_total;
        if (filled == m_filled && done != m_total) return;
        m_filled = filled;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done, m_total);
        // Returning to the line's start and erasing to its end removes the finished bar.
        if (done == m_total) std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    // Off the line, for the table's next lines; the next update draws it again.
    void clear() {
        // The largest size_t means that no bar is on the line. clear() sets it again, so the next
        // update differs from it and draws.
        if (!m_shown || m_filled == static_cast<std::size_t>(-1)) return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_filled = static_cast<std::size_t>(-1);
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
        // Opening "-" cannot fail, so its result is dropped.
        static_cast<void>(out.open());
        out.append(options.help ? std::string(usage) : boot::version_text());
        const std::string error = out.finish();
        return error.empty() ? exit_clean : fail(error, exit_unwritten);
    }

    // An Output can be neither copied nor moved, so each is built in place with emplace.
    std::optional<Output> json;
    std::optional<Output> junit_out;
    if (options.json) {
        json.emplace("--json", *options.json);
        if (const std::string error = json->open(); !error.empty()) return fail(error, exit_usage);
    }
    if (options.junit) {
        junit_out.emplace("--junit", *options.junit);
        if (const std::string error = junit_out->open(); !error.empty())
            return fail(error, exit_usage);
    }

    CheckSettings settings;
    settings.setup = options.setup;
    if (options.screenshots) {
        // A folder that cannot take the pictures is found out before any panel boots.
        const std::filesystem::path probe =
            screenshot_file(*options.screenshots, 0, std::string(options.panels.front()));
        if (const Result<void> checked = display::check_screenshot_file(probe); !checked)
            return fail("--screenshots: " + checked.error(), exit_usage);
        settings.screenshot_folder = *options.screenshots;
    }
    const Level fail_on = options.fail_on.value_or(Level::error);
    std::optional<JunitReport> junit;
    if (junit_out) junit.emplace(*junit_out, options.panels.size(), fail_on);
    // Standard output may hold a report; the table is then for whoever reads the log.
    const bool table_to_error = options.json == "-" || options.junit == "-";
    Output table("the table", "-");
    static_cast<void>(table.open());
    const auto write_table = [&](std::string_view text) {
        if (table_to_error)
            std::fwrite(text.data(), 1, text.size(), stderr);
        else
            table.append(text);
    };

    // Each panel's report is written out as it comes, in the panels' order, and dropped: what
    // the parent holds does not grow with the number of panels.
    const std::size_t width = table_width(options.panels);
    ProgressBar bar(options.panels.size(), options.panels.size() > 1 && isatty(STDERR_FILENO));
    write_table(table_heading(width));
    ReportCounts counts;
    bool failed = false;
    // Reports travel as JSON text, the one made for an ended check included, so the last callback
    // treats both alike.
    run_pool(
        options.panels.size(), options.jobs,
        [&](std::size_t index) {
            return json_line(check_panel(std::string(options.panels[index]), settings, index));
        },
        [&](std::size_t index) {
            PanelReport report;
            report.panel = options.panels[index];
            // Error is the gravest level, so a panel that could not be checked fails the run under
            // any --fail-on.
            report.findings.push_back({"check_failed", Level::error, std::nullopt,
                                       "the check of this panel ended before it could report"});
            return json_line(report);
        },
        [&](std::size_t index, std::string line) {
            // The line is parsed before the line break is added, and the JSON file receives that
            // same text instead of a second dump.
            const PanelReport report = report_from_json(nlohmann::json::parse(line));
            if (json) {
                line += '\n';
                json->append(line);
            }
            if (junit) junit->add(report);
            // The bar and the table may share one terminal, so the bar leaves the line before the
            // rows are written and is drawn again below them.
            bar.clear();
            write_table(table_rows(report, width));
            counts.add(report);
            failed = failed || failing(report, fail_on);
            // Reports arrive in order, so the index plus one is the number done.
            bar.update(index + 1);
        });
    write_table(count_text(counts));

    // Each output is tried even when one before it failed, so that one full disk loses no other.
    bool written = true;
    if (json) {
        // fail returns exit_unwritten, which is not exit_clean, so written turns false here and no
        // later success sets it back.
        if (const std::string error = json->finish(); !error.empty())
            written = fail(error, exit_unwritten) == exit_clean;
    }
    if (junit) {
        if (const std::string error = junit->finish(); !error.empty())
            written = fail(error, exit_unwritten) == exit_clean;
    }
    if (const std::string error = table.finish(); !error.empty())
        written = fail(error, exit_unwritten) == exit_clean;
    // A lost report outranks failed panels, since a caller could not read the findings in it.
    if (!written) return exit_unwritten;
    return failed ? exit_failed : exit_clean;
}

}  // namespace platform::check

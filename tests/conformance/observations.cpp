/*
 * Parses observation and allowance lines, and sorts the differences between two runs into
 * explained and unexplained ones. Both parsers collect bad lines as errors and go on, so one
 * mistake doesn't hide the next. judge takes the raw differences from compare and asks
 * Allowance::covers about each. Nothing is kept between calls, but a Verdict points into the
 * caller's allowances, so these must outlive it and stay unmoved.
 */
#include "observations.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace conformance {

namespace {

// The space is part of it: "name:1" is no observation. The first match splits a line, so a value
// or reason may contain ": " itself.
constexpr std::string_view separator = ": ";
// Starts with '#', so parse_observations skips the header line and read_fixture can pass it the
// whole text.
constexpr std::string_view fixture_header = "# recorded with ";

// A last line without a newline is still returned, and a final newline adds no empty line. A '\r'
// before the newline stays in the line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

Parsed parse_observations(const std::string& text) {
    Parsed parsed;
    for (const std::string& line : lines_of(text)) {
        if (line.empty() || line.front() == '#') continue;
        const std::size_t at = line.find(separator);
        // Position 0 means that the name is empty.
        if (at == std::string::npos || at == 0) {
            parsed.errors.push_back("not an observation: \"" + line + "\"");
            continue;
        }
        const std::string name = line.substr(0, at);
        // emplace doesn't overwrite, so the first value stands and the repeat becomes an error.
        if (!parsed.observations.emplace(name, line.substr(at + separator.size())).second)
            parsed.errors.push_back("observed twice: " + name);
    }
    return parsed;
}

// A file that can't be opened gives an empty text, not an error.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<Fixture> read_fixture(const std::filesystem::path& path) {
    if (!std::filesystem::is_regular_file(path)) return std::nullopt;
    const std::string text = read_text(path);
    if (!text.starts_with(fixture_header)) return std::nullopt;
    // If the header is the only line and has no newline, this is npos; substr then simply takes
    // the rest of the text.
    const std::size_t end = text.find('\n');
    return Fixture{text.substr(fixture_header.size(), end - fixture_header.size()),
                   parse_observations(text)};
}

// '*' stands for any run of characters, none included.
bool Allowance::covers(const std::string& name) const {
    // Matches greedily and remembers only the last star. On a mismatch that star takes one more
    // character and matching resumes after it. For "*.cell" and "a.b.cell" the star first grows to
    // "a", the dot matches but 'c' fails on 'b', so it grows on to "a.b" and the rest fits.
    // Earlier stars never need another try, as the last one can take up whatever they would.
    const std::string_view pattern = observation;
    std::size_t at = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    for (std::size_t i = 0; i < name.size();) {
        if (at < pattern.size() && pattern[at] == '*') {
            star = at++;
            resume = i;
        } else if (at < pattern.size() && pattern[at] == name[i]) {
            ++at;
            ++i;
        } else if (star != std::string_view::npos) {
            // resume is where the star's run ends; moving it on by one guarantees progress.
            at = star + 1;
            i = ++resume;
        } else {
            return false;
        }
    }
    while (at < pattern.size() && pattern[at] == '*') ++at;
    // Pattern left over when the name is used up means no match: "a*b*c" still wants its c after
    // "ab".
    return at == pattern.size();
}

AllowanceList parse_allowances(const std::string& text) {
    AllowanceList list;
    int number = 0;
    for (const std::string& line : lines_of(text)) {
        // Counted before comments and blank lines are skipped, so it is the line's number in the
        // file, from 1.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t slash = line.find('/');
        const std::size_t at = line.find(separator);
        const std::string where = "line " + std::to_string(number);
        // A slash after the separator belongs to the reason, as in "name: a/b", so that line has
        // no program. at == slash + 1 is an empty observation, as in "program/: reason".
        if (slash == std::string::npos || at == std::string::npos || slash == 0 || slash > at ||
            at == slash + 1) {
            list.errors.push_back(where + ": not \"program/observation: reason\"");
            continue;
        }
        Allowance allowance{line.substr(0, slash), line.substr(slash + 1, at - slash - 1),
                            line.substr(at + separator.size()), number};
        if (allowance.reason.empty()) {
            list.errors.push_back(where + ": no reason given");
            continue;
        }
        list.allowances.push_back(std::move(allowance));
    }
    return list;
}

std::vector<Difference> compare(const Observations& expected, const Observations& observed) {
    std::vector<Difference> differences;
    // Differences come in two runs, each in name order: first the recorded names that are missing
    // or differ, then the names only observed.
    for (const auto& [name, value] : expected) {
        const auto found = observed.find(name);
        if (found == observed.end())
            differences.push_back({name, value, std::nullopt});
        else if (found->second != value)
            differences.push_back({name, value, found->second});
    }
    for (const auto& [name, value] : observed)
        if (!expected.contains(name)) differences.push_back({name, std::nullopt, value});
    return differences;
}

std::string describe(const Difference& difference) {
    const auto side = [](const std::optional<std::string>& value) {
        return value ? "\"" + *value + "\"" : std::string("(not observed)");
    };
    return difference.name + ": recorded " + side(difference.expected) + ", observed " +
           side(difference.observed);
}

Verdict judge(const std::string& program, const Observations& expected,
              const Observations& observed, const std::vector<Allowance>& allowances) {
    Verdict verdict;
    std::vector<bool> used(allowances.size(), false);
    const std::vector<Difference> differences = compare(expected, observed);
    for (const Difference& difference : differences) {
        bool covered = false;
        for (std::size_t i = 0; i < allowances.size(); ++i) {
            if (allowances[i].program != program || !allowances[i].covers(difference.name))
                continue;
            // The loop goes on after a match, so that each allowance covering the difference is
            // marked; stopping at the first would make overlapping ones look stale.
            used[i] = true;
            covered = true;
        }
        if (!covered)
            verdict.unexplained.push_back(difference);
        else if (difference.expected)
            ++verdict.allowed;
        else
            ++verdict.allowed_only_observed;
    }
    // Other programs' allowances are skipped, since this run can't tell whether they are still
    // needed.
    for (std::size_t i = 0; i < allowances.size(); ++i)
        if (allowances[i].program == program && !used[i]) verdict.stale.push_back(&allowances[i]);
    const auto recorded_differing = static_cast<std::size_t>(
        std::count_if(differences.begin(), differences.end(),
                      [](const Difference& d) { return d.expected.has_value(); }));
    // compare gives at most one difference for each recorded name, so this can't go below zero.
    // Names only observed are left out of the subtraction.
    verdict.equal = expected.size() - recorded_differing;
    return verdict;
}

}  // namespace conformance

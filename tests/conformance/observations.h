#pragma once

// Observations of the conformance programs ("name: value" lines), the fixtures recorded on Wine,
// and the one list of observations that the panel may report differently, each with its reason.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace conformance {

// A program's observations by name.
using Observations = std::map<std::string, std::string>;

struct Parsed {
    Observations observations;
    std::vector<std::string> errors;  // lines that are no observation, names seen twice
};

// Lines starting with '#' are comments.
Parsed parse_observations(const std::string& text);

struct Fixture {
    std::string recorded_with;  // the header line: where and with what the fixture was recorded
    Parsed parsed;
};

// A fixture starts with "# recorded with <Wine's version>"; nullopt when it doesn't or is
// missing.
std::optional<Fixture> read_fixture(const std::filesystem::path& path);

// "program/observation: reason"; a '*' in the observation stands for any run of characters.
struct Allowance {
    std::string program;
    std::string observation;
    std::string reason;
    int line;
    bool covers(const std::string& name) const;
};

struct AllowanceList {
    std::vector<Allowance> allowances;
    std::vector<std::string> errors;
};

AllowanceList parse_allowances(const std::string& text);

// One name whose value the two runs don't share; a side without the name has no value.
struct Difference {
    std::string name;
    std::optional<std::string> expected;
    std::optional<std::string> observed;
};

std::vector<Difference> compare(const Observations& expected, const Observations& observed);
std::string describe(const Difference& difference);

// A program's run judged against its fixture and the allowances.
struct Verdict {
    std::vector<Difference> unexplained;    // differences no allowance covers
    std::vector<const Allowance*> stale;    // the program's allowances that cover none
    std::size_t equal = 0;                  // recorded lines observed alike
    std::size_t allowed = 0;                // recorded lines that differ as allowed
    std::size_t allowed_only_observed = 0;  // allowed lines the recording does not have
};

Verdict judge(const std::string& program, const Observations& expected,
              const Observations& observed, const std::vector<Allowance>& allowances);

std::string read_text(const std::filesystem::path& path);

}  // namespace conformance

#include "observations.h"

#include <fstream>
#include <sstream>

namespace conformance {

namespace {

constexpr std::string_view separator = ": ";
constexpr std::string_view fixture_header = "# recorded with ";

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
        if (at == std::string::npos || at == 0) {
            parsed.errors.push_back("not an observation: \"" + line + "\"");
            continue;
        }
        const std::string name = line.substr(0, at);
        if (!parsed.observations.emplace(name, line.substr(at + separator.size())).second)
            parsed.errors.push_back("observed twice: " + name);
    }
    return parsed;
}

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
    const std::size_t end = text.find('\n');
    return Fixture{text.substr(fixture_header.size(), end - fixture_header.size()),
                   parse_observations(text)};
}

bool Allowance::covers(const std::string& name) const {
    if (observation.ends_with('*'))
        return name.starts_with(std::string_view(observation).substr(0, observation.size() - 1));
    return name == observation;
}

AllowanceList parse_allowances(const std::string& text) {
    AllowanceList list;
    int number = 0;
    for (const std::string& line : lines_of(text)) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t slash = line.find('/');
        const std::size_t at = line.find(separator);
        const std::string where = "line " + std::to_string(number);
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

}  // namespace conformance

// Runs each conformance program on an in-memory panel and compares what it observes, line by
// line, with what it observed on Wine. Only the observations listed in allowed_differences.txt
// may differ; an entry that no longer matches a difference fails too, so that the list shrinks
// as the platform is mended.
#include "observations.h"
#include "observe.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

// The first expansion only declares the programs' entry functions. It stands outside the unnamed
// namespace, where the declarations would get internal linkage and not reach the programs.
#define CONFORMANCE_PROGRAM(name) int conformance_##name();
#include "conformance_programs.inc"
#undef CONFORMANCE_PROGRAM

namespace {

// The name ties everything together: it is the test's name, the stem of the fixture file and the
// program part of an allowance.
struct Program {
    const char* name;
    int (*run)();
};

// GoogleTest finds this by argument type when it prints a parameter; without it a failure would
// show the struct's raw bytes.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

const std::vector<Program>& programs() {
    // The same list expanded again, so a program can't be declared and then left out. An entry for
    // button_notify becomes {"button_notify", conformance_button_notify}.
    static const std::vector<Program> all{
#define CONFORMANCE_PROGRAM(name) {#name, conformance_##name},
#include "conformance_programs.inc"
#undef CONFORMANCE_PROGRAM
    };
    return all;
}

const std::filesystem::path folder =
    std::filesystem::path(VANTREL_SOURCE_DIR) / "tests/conformance";

std::filesystem::path fixture_path(const std::string& program) {
    return folder / "expected" / (program + ".txt");
}

// Parsed once and kept until the process ends. Verdict::stale holds pointers into this list, so it
// must not be returned by value.
const conformance::AllowanceList& allowances() {
    static const conformance::AllowanceList list =
        conformance::parse_allowances(conformance::read_text(folder / "allowed_differences.txt"));
    return list;
}

// Shared between Recording, which sets it, and observation_stream, which hands it to the programs.
// It is null while no Recording lives, and there is room for only one at a time.
FILE* recording_file = nullptr;

// What a program writes while it runs, kept in a temporary file.
class Recording {
public:
    // tmpfile returns null on failure, so callers check open() before running a program or calling
    // text().
    Recording() : m_file(std::tmpfile()) { recording_file = m_file; }
    ~Recording() {
        recording_file = nullptr;
        if (m_file) std::fclose(m_file);
    }
    // A copy would close the same file twice.
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    bool open() const { return m_file != nullptr; }
    std::string text() const {
        // A stream that was written to must be flushed or repositioned before it is read. Reading
        // from the start also leaves the position at the end again.
        std::fflush(m_file);
        std::rewind(m_file);
        std::string text;
        char chunk[4096];
        for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, m_file)) > 0;)
            text.append(chunk, read);
        return text;
    }

private:
    FILE* m_file;
};

// Wine ran the programs on a virtual X screen of 800 x 480 at 24 bits, which it draws in at 32.
platform::Profile conformance_profile() {
    platform::Profile profile = platform::default_profile();
    profile.display.bits_per_pixel = 32;
    return profile;
}

class Conformance : public testing::TestWithParam<Program> {};

TEST_P(Conformance, ObservesWhatWineRecorded) {
    const std::string name = GetParam().name;
    // Without a fixture there is nothing to compare, so the test stops; bad lines inside one are
    // reported and the good ones still judged.
    const auto fixture = conformance::read_fixture(fixture_path(name));
    ASSERT_TRUE(fixture) << fixture_path(name) << " is missing or was not written by record.sh";
    for (const std::string& error : fixture->parsed.errors) ADD_FAILURE() << "fixture: " << error;

    // Declared outside the block because it outlives the recording: the text is parsed into it
    // before the temporary file is closed.
    conformance::Parsed observed;
    {
        // Each program gets a fresh panel. The recording is declared after it and so ends first,
        // before the panel is taken down.
        testing_support::PanelTest panel(conformance_profile());
        Recording recording;
        ASSERT_TRUE(recording.open());
        // A failing program doesn't end the test, so what it observed up to then is still
        // compared.
        EXPECT_EQ(GetParam().run(), 0);
        observed = conformance::parse_observations(recording.text());
    }
    for (const std::string& error : observed.errors) ADD_FAILURE() << "observed: " << error;

    const conformance::Verdict verdict = conformance::judge(
        name, fixture->parsed.observations, observed.observations, allowances().allowances);
    for (const conformance::Difference& difference : verdict.unexplained)
        ADD_FAILURE() << describe(difference);
    for (const conformance::Allowance* allowance : verdict.stale)
        ADD_FAILURE() << "allowed_differences.txt line " << allowance->line << ": " << name << "/"
                      << allowance->observation << " no longer differs; remove the entry";
    // Printed for passing runs too, so the number of allowed differences stays visible.
    // Unexplained recorded lines are in the first number but in neither of the next two.
    std::cout << name << ": " << fixture->parsed.observations.size() << " lines recorded with "
              << fixture->recorded_with << ", " << verdict.equal << " equal, " << verdict.allowed
              << " allowed to differ";
    if (verdict.allowed_only_observed > 0)
        std::cout << ", " << verdict.allowed_only_observed << " more observed only here, allowed";
    std::cout << "\n";
}

std::string program_name(const testing::TestParamInfo<Program>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Programs, Conformance, testing::ValuesIn(programs()), program_name);

// Covers what the per-program tests can't notice: a fixture without a program is never read, and
// an allowance for an unknown program is never found stale, since judge looks only at the
// allowances of the program it is given.
TEST(ConformanceFixtures, EachBelongsToAProgramAndEachAllowanceNamesOne) {
    std::set<std::string> names;
    for (const Program& program : programs()) names.insert(program.name);
    for (const auto& entry : std::filesystem::directory_iterator(folder / "expected"))
        EXPECT_TRUE(names.contains(entry.path().stem().string()))
            << entry.path() << " has no program in programs/";
    // The parameterized tests use the parsed allowances without looking at the errors, so bad
    // lines are reported here, once.
    for (const std::string& error : allowances().errors)
        ADD_FAILURE() << "allowed_differences.txt " << error;
    for (const conformance::Allowance& allowance : allowances().allowances)
        EXPECT_TRUE(names.contains(allowance.program))
            << "allowed_differences.txt line " << allowance.line << " names no program";
}

}  // namespace

// Defined outside the unnamed namespace because observe.c calls it by its external name.
FILE* observation_stream() {
    return recording_file;
}

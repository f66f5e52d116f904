#pragma once

#include "platform/check/report.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::check {

// Whether a finding at this level fails a run that fails on fail_on.
bool fails(Level level, Level fail_on);

// The text with what XML 1.0 cannot hold replaced: bytes that are no UTF-8 and characters the
// format forbids become U+FFFD, and the markup characters (with tab, line feed and carriage
// return, which an attribute would otherwise lose) become references.
std::string xml_escaped(std::string_view text);

// Whether one of the report's findings fails the run.
bool failing(const PanelReport& report, Level fail_on);

// A JUnit report in parts, so that it is written a panel at a time: one test suite, one test case
// a panel, a failure for each finding that fails the run, and every finding in the case's
// standard output. The heading holds the counts of the whole report; it is at least `width`
// bytes long, padded inside its last tag, so that a heading written first as a placeholder can be
// written over in place once the counts are known.
std::string junit_heading(std::size_t tests, std::size_t failures, std::size_t width = 0);
std::string junit_case(const PanelReport& report, Level fail_on);
std::string_view junit_end();

}  // namespace platform::check

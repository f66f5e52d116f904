#pragma once

#include "platform/check/report.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::check {

// Whether a finding at this level fails a run that fails on fail_on.
bool fails(Level level, Level fail_on);

// The text with what XML 1.0 cannot hold replaced: bytes that are no UTF-8 and characters the
// format forbids become U+FFFD, and the markup characters (with tab, line feed and carriage
// return, which an attribute would otherwise lose) become references.
std::string xml_escaped(std::string_view text);

// A JUnit report: one test suite, one test case a panel, a failure for each finding that fails
// the run, and every finding in the case's standard output.
std::string junit_text(const std::vector<PanelReport>& reports, Level fail_on);

}  // namespace platform::check

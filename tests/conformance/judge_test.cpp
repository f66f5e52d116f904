// The judging of a run: only listed differences pass, and a listing that matches nothing fails.
#include "observations.h"

#include <gtest/gtest.h>

namespace {

using conformance::judge;
using conformance::parse_allowances;
using conformance::parse_observations;

// A std::map, so differences come out in name order, not in the order written here.
const conformance::Observations recorded{{"label.vcenter.cell", "{10,10,73,27}"},
                                         {"label.top.cell", "{10,0,73,17}"},
                                         {"notify_push.click", "BN_SETFOCUS BN_CLICKED"},
                                         {"gone", "yes"}};

TEST(ConformanceJudge, OnlyTheListedDifferencesOfTheProgramPass) {
    const conformance::Observations observed{{"label.vcenter.cell", "{10,9,73,26}"},
                                             {"label.top.cell", "{10,0,73,17}"},
                                             {"notify_push.click", "BN_CLICKED"},
                                             {"extra", "1"}};
    // The third entry would cover "gone", but for another program, so it must neither excuse that
    // difference nor count as stale. Only the first ": " ends the name; the reason keeps its
    // second one.
    const auto list = parse_allowances(
        "# a comment\n"
        "draw_text/label.vcenter.*: being fixed: rounding\n"
        "button_notify/notify_*.click: being fixed: focus notifications\n"
        "other/gone: listed for another program\n");
    ASSERT_TRUE(list.errors.empty());

    const auto verdict = judge("draw_text", recorded, observed, list.allowances);
    std::vector<std::string> unexplained;
    for (const auto& difference : verdict.unexplained) unexplained.push_back(difference.name);
    // Recorded names come first in map order, then those only observed, which is why "extra" is
    // last.
    EXPECT_EQ(unexplained, (std::vector<std::string>{"gone", "notify_push.click", "extra"}));
    // Four lines were recorded and three differ, which leaves label.top.cell. "extra" was never
    // recorded, so it doesn't lower the count.
    EXPECT_EQ(verdict.equal, 1u);
    EXPECT_EQ(verdict.allowed, 1u);
    EXPECT_TRUE(verdict.stale.empty());

    // The same two runs under another program's name: now notify_push.click is covered and the
    // draw_text entry is ignored.
    const auto buttons = judge("button_notify", recorded, observed, list.allowances);
    EXPECT_EQ(buttons.allowed, 1u);
    ASSERT_EQ(buttons.stale.size(), 0u);
}

TEST(ConformanceJudge, AnAllowanceThatMatchesNoDifferenceIsStale) {
    const auto list = parse_allowances(
        "draw_text/label.top.*: was fixed\n"
        "draw_text/label.vcenter.cell: still differs\n");
    // Only the vcenter value differs, so label.top.* has nothing left to cover.
    conformance::Observations observed = recorded;
    observed["label.vcenter.cell"] = "{10,9,73,26}";
    const auto verdict = judge("draw_text", recorded, observed, list.allowances);
    ASSERT_EQ(verdict.stale.size(), 1u);
    // The pointer leads into list.allowances, so the list has to outlive the verdict.
    EXPECT_EQ(verdict.stale.front()->line, 1);
    EXPECT_TRUE(verdict.unexplained.empty());
}

TEST(ConformanceJudge, StarsMatchAnyRunOfCharacters) {
    const conformance::Allowance allowance{"p", "a*b*c", "reason", 1};
    EXPECT_TRUE(allowance.covers("abc"));
    // The first star takes "-" and the second "-b-".
    EXPECT_TRUE(allowance.covers("a-b-b-c"));
    // The pattern ends in a literal c, so the rest "-d" can't be left over.
    EXPECT_FALSE(allowance.covers("a-b-c-d"));
    EXPECT_FALSE(allowance.covers("ab"));
}

TEST(ConformanceJudge, BadLinesAreReported) {
    // One fault a line: no slash, no ": ", nothing after the ": ", nothing before the slash. The
    // space after the third line's colon matters, since without it the separator itself would be
    // missing.
    EXPECT_EQ(parse_allowances("no slash: reason\n"
                               "program/name without reason\n"
                               "program/name: \n"
                               "/name: no program\n")
                  .errors.size(),
              4u);
    const auto parsed = parse_observations("# header\nname: 1\nname: 2\nnot an observation\n");
    // The first value is kept when a name comes twice. The second "name" and the last line make
    // the two errors; the header is a comment.
    EXPECT_EQ(parsed.observations.at("name"), "1");
    EXPECT_EQ(parsed.errors.size(), 2u);
}

}  // namespace

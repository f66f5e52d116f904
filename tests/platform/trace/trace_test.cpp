#include "platform/trace/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::trace::Event;
using platform::trace::Trace;

struct ListeningCase {
    const char* name;
    bool keep_events;
    bool with_listener;
    bool listening;
};

class TraceListening : public ::testing::TestWithParam<ListeningCase> {};

// A site may leave an event unbuilt only when nothing would see it.
TEST_P(TraceListening, SaysWhetherAnEventWouldBeSeen) {
    const ListeningCase& c = GetParam();
    Trace trace;
    trace.keep_events(c.keep_events);
    int heard = 0;
    if (c.with_listener) trace.add_listener([&heard](const Event&) { ++heard; });
    EXPECT_EQ(trace.listening(), c.listening);
    trace.record({{"event", "copy"}});
    EXPECT_EQ(heard + static_cast<int>(trace.events().size()) > 0, c.listening);
}

const ListeningCase listening_cases[] = {
    {"kept", true, false, true},
    {"kept_and_heard", true, true, true},
    {"heard_only", false, true, true},
    {"nobody", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TraceListening, ::testing::ValuesIn(listening_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A transfer reaches its own listeners always, and becomes the same event as any other only
// where events are kept or heard.
TEST(TraceTransfer, ReachesItsListenersAndBecomesAnEventOnlyWhereOneIsSeen) {
    for (const bool keep : {false, true}) {
        Trace trace;
        trace.keep_events(keep);
        std::vector<std::u16string> heard;
        trace.add_transfer_listener([&heard](const platform::trace::Transfer& transfer) {
            heard.emplace_back(transfer.to);
        });
        trace.record(platform::trace::Transfer{"copy", u"\\a.lnk", u"\\Windows\\b.lnk", false});
        EXPECT_EQ(heard, std::vector<std::u16string>{u"\\Windows\\b.lnk"});
        if (!keep) {
            EXPECT_TRUE(trace.events().empty());
            continue;
        }
        const Event expected = {
            {"event", "copy"}, {"from", "\\a.lnk"}, {"to", "\\Windows\\b.lnk"}, {"ok", false}};
        ASSERT_EQ(trace.events().size(), 1u);
        EXPECT_EQ(trace.events()[0].dump(), expected.dump());
    }
}

}  // namespace

#include "platform/trace/trace.h"

#include <gtest/gtest.h>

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

}  // namespace

#include "platform/trace/trace.h"

#include <gtest/gtest.h>

#include <optional>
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

struct TransferCase {
    const char* name;
    bool keep_events;
    std::optional<Trace::Transfers> listener;
};

class TraceTransfer : public ::testing::TestWithParam<TransferCase> {};

// A transfer reaches its own listeners always, and becomes the same event as any other only
// where it is kept or heard as one.
TEST_P(TraceTransfer, ReachesItsListenersAndBecomesAnEventOnlyWhereOneIsSeen) {
    const TransferCase& c = GetParam();
    Trace trace;
    trace.keep_events(c.keep_events);
    std::vector<Event> events;
    if (c.listener) {
        trace.add_listener([&events](const Event& event) { events.push_back(event); }, *c.listener);
    }
    std::vector<std::u16string> heard;
    trace.add_transfer_listener(
        [&heard](const platform::trace::Transfer& transfer) { heard.emplace_back(transfer.to); });

    trace.record(platform::trace::Transfer{"copy", u"\\a.lnk", u"\\Windows\\b.lnk", false});

    EXPECT_EQ(heard, std::vector<std::u16string>{u"\\Windows\\b.lnk"});
    const Event expected = {
        {"event", "copy"}, {"from", "\\a.lnk"}, {"to", "\\Windows\\b.lnk"}, {"ok", false}};
    if (c.keep_events) {
        ASSERT_EQ(trace.events().size(), 1u);
        EXPECT_EQ(trace.events()[0].dump(), expected.dump());
    } else {
        EXPECT_TRUE(trace.events().empty());
    }
    const bool heard_as_event = c.listener == Trace::Transfers::as_events;
    ASSERT_EQ(events.size(), heard_as_event ? 1u : 0u);
    if (heard_as_event) {
        EXPECT_EQ(events[0].dump(), expected.dump());
    }
    // Any other event still reaches every listener.
    trace.record({{"event", "exit"}});
    EXPECT_EQ(events.size(), (heard_as_event ? 1u : 0u) + (c.listener ? 1u : 0u));
}

const TransferCase transfer_cases[] = {
    {"nobody", false, std::nullopt},
    {"kept", true, std::nullopt},
    {"heard_as_event", false, Trace::Transfers::as_events},
    {"listener_hearing_them_apart", false, Trace::Transfers::not_heard},
};

INSTANTIATE_TEST_SUITE_P(Cases, TraceTransfer, ::testing::ValuesIn(transfer_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

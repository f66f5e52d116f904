#include "platform/clock/clock.h"

#include "platform/trace/trace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::clock::Clock;
using platform::clock::Mode;
using platform::trace::Event;
using platform::trace::Trace;

TEST(SimulatedClock, PausesMoveTheTickCountOn) {
    Trace trace;
    Clock clock(Mode::simulated, trace);
    EXPECT_EQ(clock.tick_count(), 0u);
    clock.sleep(3);
    EXPECT_EQ(clock.tick_count(), 3u);
    clock.sleep(0);
    clock.sleep(250);
    EXPECT_EQ(clock.tick_count(), 253u);
    EXPECT_EQ(trace.events(), (std::vector<Event>{{{"event", "sleep"}, {"ms", 3}},
                                                  {{"event", "sleep"}, {"ms", 0}},
                                                  {{"event", "sleep"}, {"ms", 250}}}));
}

TEST(SimulatedClock, TickCountWrapsLikeTheCounterOfThePlatform) {
    Trace trace;
    Clock clock(Mode::simulated, trace);
    clock.sleep(0xFFFFFFFF);
    EXPECT_EQ(clock.tick_count(), 0xFFFFFFFFu);
    clock.sleep(2);
    EXPECT_EQ(clock.tick_count(), 1u);
}

TEST(SimulatedClock, ObserversSeeEveryPauseNumberedAfterTheClockMoved) {
    Trace trace;
    Clock clock(Mode::simulated, trace);
    std::vector<std::pair<unsigned, DWORD>> seen;
    clock.on_sleep([&](unsigned number) { seen.emplace_back(number, clock.tick_count()); });
    clock.sleep(10);
    clock.sleep(5);
    clock.sleep(1);
    EXPECT_EQ(seen, (std::vector<std::pair<unsigned, DWORD>>{{1, 10}, {2, 15}, {3, 16}}));
}

TEST(SimulatedClock, ObserverAddedWhileAnotherRunsSeesTheLaterPauses) {
    Trace trace;
    Clock clock(Mode::simulated, trace);
    std::vector<unsigned> late;
    clock.on_sleep([&](unsigned number) {
        if (number == 2) clock.on_sleep([&](unsigned later) { late.push_back(later); });
    });
    for (int i = 0; i < 4; ++i) clock.sleep(1);
    EXPECT_EQ(late, (std::vector<unsigned>{3, 4}));
}

TEST(RealClock, PauseTakesAtLeastItsTime) {
    Trace trace;
    Clock clock(Mode::real, trace);
    unsigned observed = 0;
    clock.on_sleep([&](unsigned number) { observed = number; });
    const DWORD before = clock.tick_count();
    clock.sleep(2);
    EXPECT_GE(clock.tick_count() - before, 2u);
    EXPECT_EQ(observed, 1u);
    EXPECT_EQ(trace.events(), (std::vector<Event>{{{"event", "sleep"}, {"ms", 2}}}));
}

}  // namespace

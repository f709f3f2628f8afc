#include "toolkit/timer.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using lumetra::Timer;

// Two timers in virtual time, logging their ticks as "name@ms".
class VirtualTimers : public ::testing::Test {
protected:
    VirtualTimers() {
        Timer::setVirtualTime(true);
        watch(fast, "a");
        watch(slow, "b");
    }
    ~VirtualTimers() override { Timer::setVirtualTime(false); }

    void watch(Timer& timer, const std::string& name) {
        timer.onTimer = [this, &timer, name] {
            log.push_back(name);
            if (onTick)
                onTick(timer);
        };
    }

    QObject owner;
    Timer fast{30, &owner};
    Timer slow{40, &owner};
    std::vector<std::string> log;
    std::function<void(Timer&)> onTick;
};

TEST_F(VirtualTimers, RunInTimeOrderOnlyWhenTheTimeMoves) {
    fast.setEnabled(true);
    slow.setEnabled(true);
    EXPECT_TRUE(log.empty());
    Timer::advanceVirtualTime(100);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "a"})); // 30 40 60 80 90
    log.clear();
    // Both due at 120: the one started first runs first.
    Timer::advanceVirtualTime(20);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(VirtualTimers, EnablingARunningTimerKeepsItsInterval) {
    slow.setEnabled(true);
    Timer::advanceVirtualTime(30);
    slow.setEnabled(true);
    Timer::advanceVirtualTime(10);
    EXPECT_EQ(log.size(), 1u); // at 40
    // Stopped and started at 50: the next tick is at 90, not 80.
    Timer::advanceVirtualTime(10);
    slow.setEnabled(false);
    slow.setEnabled(true);
    Timer::advanceVirtualTime(39);
    EXPECT_EQ(log.size(), 1u);
    Timer::advanceVirtualTime(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(VirtualTimers, AHandlerStartsAndStopsTimers) {
    // a, at its first tick, stops itself and starts b, which then ticks 40
    // later; a stopped timer does not tick.
    onTick = [this](Timer& timer) {
        if (&timer == &fast) {
            fast.setEnabled(false);
            slow.setEnabled(true);
        }
    };
    fast.setEnabled(true);
    Timer::advanceVirtualTime(69);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    Timer::advanceVirtualTime(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(fast.enabled());
}

TEST(RealTimer, TicksFromTheEventLoopUntilStopped) {
    QObject owner;
    Timer timer(1, &owner);
    int ticks = 0;
    timer.onTimer = [&] {
        if (++ticks == 3)
            timer.setEnabled(false);
    };
    timer.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 3; }));
    EXPECT_FALSE(timer.enabled());
    QTest::qWait(20);
    EXPECT_EQ(ticks, 3);
}

} // namespace

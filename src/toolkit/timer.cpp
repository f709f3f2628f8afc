/*
 * Runs each Timer on its own QTimer or, when virtual time is on as it is enabled, on one shared
 * clock that moves only inside advanceVirtualTime. Every Timer joins the clock's list when made
 * and leaves it when destroyed, so the clock can scan them all.
 */
#include "toolkit/timer.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace lumetra {
namespace {

// The virtual clock and the timers it runs.
struct VirtualClock {
    bool on = false;
    long long now = 0;
    unsigned long long started = 0; // how many times a timer was started
    std::vector<Timer*> timers;
};

VirtualClock& virtualClock() {
    static VirtualClock clock;
    return clock;
}

} // namespace

Timer::Timer(int intervalMs, QObject* parent) : QObject(parent), interval_(intervalMs) {
    virtualClock().timers.push_back(this);
}

Timer::~Timer() {
    auto& timers = virtualClock().timers;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (virtualClock().on) {
        if (enabled_) {
            // The start count breaks ties: of timers due at the same moment, the one started first
            // runs first.
            order_ = ++virtualClock().started;
            schedule();
        }
        return;
    }
    if (!timer_) {
        timer_ = new QTimer(this);
        connect(timer_, &QTimer::timeout, this, &Timer::fire);
    }
    if (enabled_)
        timer_->start(interval_);
    else
        timer_->stop();
}

void Timer::fire() {
    if (const auto handler = onTimer)
        handler();
}

void Timer::schedule() {
    const VirtualClock& clock = virtualClock();
    // An interval of 0 or less counts as 1 ms, so each tick moves the clock on and the loop ends.
    due_ = clock.now + std::max(interval_, 1);
}

void Timer::setVirtualTime(bool on) {
    virtualClock().on = on;
}

void Timer::advanceVirtualTime(int ms) {
    VirtualClock& clock = virtualClock();
    const long long end = clock.now + std::max(ms, 0);
    for (;;) {
        Timer* next = nullptr;
        for (Timer* timer : clock.timers) {
            if (!timer->enabled_ || timer->due_ > end)
                continue;
            if (!next || timer->due_ < next->due_ ||
                (timer->due_ == next->due_ && timer->order_ < next->order_))
                next = timer;
        }
        if (!next)
            break;
        clock.now = next->due_;
        // The next due time counts from this tick and is set before the handler runs, so next is
        // never touched after a handler that may destroy it.
        next->schedule();
        // The handler may stop, start or destroy any timer, this one too.
        next->fire();
    }
    clock.now = end;
}

} // namespace lumetra

#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace lumetra {

// A timer as the windows use it: an interval, an enabled flag and a handler
// that runs every interval while the timer is enabled. Enabling a timer that
// runs already changes nothing; disabling and enabling it again starts its
// interval afresh.
//
// In virtual time (for the scenario driver and tests) no timer runs by
// itself: the time moves only by advanceVirtualTime, which runs each enabled
// timer's handler whenever its interval elapses, in time order.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(int intervalMs, QObject* parent);
    ~Timer() override;

    int interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Runs the handler once, as one tick of the timer.
    void fire();

    std::function<void()> onTimer;

    // Whether the timers started from now on run in virtual time.
    static void setVirtualTime(bool on);
    // Moves the virtual time on by ms milliseconds, running the timers whose
    // intervals elapse meanwhile, in time order; timers due at the same moment
    // run in the order they were started.
    static void advanceVirtualTime(int ms);

private:
    void schedule();

    int interval_;
    bool enabled_ = false;
    QTimer* timer_ = nullptr;      // real time only
    long long due_ = 0;            // virtual time: when the handler runs next
    unsigned long long order_ = 0; // virtual time: when it was started, for ties
};

} // namespace lumetra

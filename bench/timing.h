#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace lumetra::bench {

// The times of a sequence of keystrokes, each repeated over several rounds,
// in microseconds.
class Timing {
public:
    // Times step as keystroke `index` of the sequence.
    template <class F> void add(std::size_t index, F&& step) {
        auto start = std::chrono::steady_clock::now();
        step();
        auto micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        if (samples_.size() <= index)
            samples_.resize(index + 1);
        samples_[index].push_back(micros);
    }

    // The median of every time taken.
    double median() const {
        std::vector<double> all;
        for (const auto& s : samples_)
            all.insert(all.end(), s.begin(), s.end());
        return middle(all);
    }
    // The slowest keystroke of the sequence, each keystroke taken at its
    // median over the rounds: what the user meets, without the moments when
    // the machine was busy with something else.
    double worst() const {
        double w = 0;
        for (const auto& s : samples_)
            w = std::max(w, middle(s));
        return w;
    }
    // The 99th percentile of every time taken.
    double p99() const {
        std::vector<double> all;
        for (const auto& s : samples_)
            all.insert(all.end(), s.begin(), s.end());
        if (all.empty())
            return 0;
        auto at = all.begin() + static_cast<std::ptrdiff_t>((all.size() - 1) * 99 / 100);
        std::nth_element(all.begin(), at, all.end());
        return *at;
    }
    // The slowest single time, the machine's own hiccups included.
    double max() const {
        double m = 0;
        for (const auto& s : samples_)
            for (double t : s)
                m = std::max(m, t);
        return m;
    }

private:
    static double middle(std::vector<double> times) {
        if (times.empty())
            return 0;
        auto mid = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::nth_element(times.begin(), mid, times.end());
        return *mid;
    }

    std::vector<std::vector<double>> samples_;
};

} // namespace lumetra::bench

#pragma once

// Side-by-side timing: two pieces of work are sampled in alternating rounds, so that clock
// drift, frequency changes and other load on the machine fall on both sides alike, and every
// figure is read as the ratio of the two medians.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double NanosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Makes the compiler assume the object is read and written here, so the work producing it is
// neither dropped nor hoisted out of the timing loop.
template <typename T>
inline void Keep(T& value) {
    asm volatile("" : : "r"(&value) : "memory");
}

inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) {
        return *middle;
    }
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// Nanoseconds per call of `work`, over one batch.
template <typename Work>
double Sample(Work& work, int batch) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < batch; ++i) {
        work();
    }
    return NanosecondsSince(start) / batch;
}

// The smallest batch (a multiple of `step`) whose run takes at least `targetNs`, so that one
// sample stands well above the clock's resolution and its own overhead.
template <typename Work>
int BatchFor(Work& work, double targetNs, int step = 1) {
    int batch = step;
    while (batch < (1 << 24)) {
        const double perCall = Sample(work, batch);
        if (perCall * batch >= targetNs) {
            return batch;
        }
        const double wanted = perCall > 0 ? targetNs / perCall : 2.0 * batch;
        const int next = static_cast<int>(std::min(wanted * 1.2, 2.0 * (1 << 24)));
        batch = std::max(2 * batch, (next + step - 1) / step * step);
    }
    return batch;
}

struct Comparison {
    double subjectNs = 0;  // median per call
    double baselineNs = 0; // median per call
    double ratio() const { return baselineNs > 0 ? subjectNs / baselineNs : 0; }
};

// `rounds` samples of each side; the side that goes first flips every round, so neither always
// runs on caches the other has just warmed. `between` runs untimed after every sample.
template <typename Subject, typename Baseline, typename Between>
Comparison Compare(Subject& subject, int subjectBatch, Baseline& baseline, int baselineBatch,
                   int rounds, Between&& between) {
    std::vector<double> a;
    std::vector<double> b;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            a.push_back(Sample(subject, subjectBatch));
            between();
            b.push_back(Sample(baseline, baselineBatch));
            between();
        } else {
            b.push_back(Sample(baseline, baselineBatch));
            between();
            a.push_back(Sample(subject, subjectBatch));
            between();
        }
    }
    return {Median(a), Median(b)};
}

template <typename Subject, typename Baseline>
Comparison Compare(Subject& subject, int subjectBatch, Baseline& baseline, int baselineBatch,
                   int rounds) {
    return Compare(subject, subjectBatch, baseline, baselineBatch, rounds, [] {});
}

} // namespace bench

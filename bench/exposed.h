#pragma once

// Shared by the two start-up programs, so both stop their clock at the same moment: when the
// platform has exposed the window and its first frame has been painted.

#include "measure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace bench {

// The kernel's own peak of this image (VmHWM). Linux carries ru_maxrss over execve from the
// process that ran exec, so the driver compares the two to be sure it has not inherited its own.
inline long HighWaterMark() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long kb = -1;
    char line[256];
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) {
            break;
        }
    }
    if (status) {
        std::fclose(status);
    }
    return kb;
}

// Prints "startup_us=... peak_rss_kb=..." once the window is exposed, then ends the event loop.
class ExposeProbe : public QObject {
public:
    explicit ExposeProbe(Clock::time_point mainEntered) : start_(mainEntered) {}

    // Call right after show(): the offscreen platform delivers the expose through the event
    // loop, so the filter is in place before it arrives.
    void watch(QWidget& window) {
        QWindow* handle = window.windowHandle();
        handle->installEventFilter(this);
        if (handle->isExposed()) {
            finishSoon();
        }
        // A window that is never exposed fails the run instead of hanging the bench.
        QTimer::singleShot(10000, qApp, [] {
            std::fputs("window was never exposed\n", stderr);
            QCoreApplication::exit(2);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            finishSoon();
        }
        return false;
    }

private:
    // Queued, so the expose is first handled in full: the widgets paint and the frame is
    // flushed before the clock stops.
    void finishSoon() {
        if (finishing_) {
            return;
        }
        finishing_ = true;
        QTimer::singleShot(0, qApp, [this] {
            report();
            // A profiler run may stay on for what the event loop does after the first frame;
            // without a linger the program ends right here, before anything queued after the
            // frame (the main window's icon) runs.
            const int linger = qEnvironmentVariableIntValue("ORVEDIT_BENCH_LINGER_MS");
            auto end = [] {
                std::fflush(nullptr);
                std::_Exit(0);
            };
            if (linger <= 0) {
                end();
            }
            QTimer::singleShot(linger, qApp, end);
        });
    }

    void report() {
        {
            const double us = NanosecondsSince(start_) / 1000.0;
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("startup_us=%.1f peak_rss_kb=%ld vm_hwm_kb=%ld\n", us, usage.ru_maxrss,
                        HighWaterMark());
            std::fflush(stdout);
        }
    }

    Clock::time_point start_;
    bool finishing_ = false;
};

} // namespace bench

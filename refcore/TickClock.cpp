/*
 * Reads the time-stamp counter and converts its ticks to microseconds by a measured rate. The rate
 * and the cost of one read are each measured on first use and then kept, so a first TickMicros
 * call inside a timed stretch would add about 20 ms of spinning to it.
 */
#include "refcore/TickClock.h"
#include <windows.h>
#include <x86intrin.h>
#include <algorithm>

int64_t TickNow()
{
    return static_cast<int64_t>(__rdtsc());
}

namespace {
// Ticks per microsecond, over 20 ms of QueryPerformanceCounter time.
double TicksPerMicro()
{
    static const double rate = [] {
        LARGE_INTEGER f, q0, q1;
        QueryPerformanceFrequency(&f);
        QueryPerformanceCounter(&q0);
        const int64_t t0 = TickNow();
        // A fiftieth of a second in counts: 200000 at 10 MHz.
        const LONGLONG span = f.QuadPart / 50;
        do {
            QueryPerformanceCounter(&q1);
        } while (q1.QuadPart - q0.QuadPart < span);
        const int64_t t1 = TickNow();
        // Uses the time really elapsed, since the loop ends somewhat past span.
        const double micros = 1e6 * static_cast<double>(q1.QuadPart - q0.QuadPart) / static_cast<double>(f.QuadPart);
        return static_cast<double>(t1 - t0) / micros;
    }();
    return rate;
}
}  // namespace

double TickMicros(int64_t ticks)
{
    return static_cast<double>(ticks) / TicksPerMicro();
}

double TickClockReadTicks()
{
    static const double ticks = [] {
        // The median of several batches: one batch may be cut by a switch to another thread.
        constexpr int kBatches = 9, kReads = 2000;
        double batch[kBatches];
        for (double& b : batch) {
            volatile int64_t sink = 0;
            const int64_t t0 = TickNow();
            for (int i = 0; i < kReads; ++i) sink = TickNow();
            const int64_t t1 = TickNow();
            (void)sink;
            // The loop and the volatile store are counted in with the read.
            b = static_cast<double>(t1 - t0) / kReads;
        }
        std::sort(batch, batch + kBatches);
        return batch[kBatches / 2];
    }();
    return ticks;
}

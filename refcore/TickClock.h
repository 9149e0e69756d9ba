// The clock of the reference core's own accounts and of the benchmarks: the
// processor's time-stamp counter, read without a call into the system (a
// QueryPerformanceCounter here is a system call of about 0.15 us, and the core
// reads the clock twice in each of the thirty-odd callbacks of a key press).
// Its rate is measured against QueryPerformanceCounter once per process.
#pragma once
#include <cstdint>

int64_t TickNow();
// Microseconds of a number of ticks.
double TickMicros(int64_t ticks);
// Ticks of one TickNow call, measured once per process.
double TickClockReadTicks();

#pragma once
// An operator new for tests that can be made to fail: the allocations of a run are counted, and
// from a chosen one on every allocation (or that one alone) throws std::bad_alloc, as when
// memory runs out. Only the test program of allocation failures links it; it replaces the
// global operator new there.

namespace heatbal::testing_support {

// Starts counting allocations from 0; none fails.
void count_allocations();
// The allocations counted since count_allocations() or fail_allocations_from().
long allocations_counted();
// The allocation with this number (0: the next one) fails, and with `persistent` every later
// one too.
void fail_allocations_from(long number, bool persistent);
// Allocations succeed again.
void stop_failing_allocations();

}  // namespace heatbal::testing_support

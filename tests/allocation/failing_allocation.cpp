/*
 * Replaces the global operator new and delete: both forms of new go through one function, which
 * numbers the allocations from 0 and throws for the numbers chosen to fail.
 */
#include "allocation/failing_allocation.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace heatbal::testing_support {
namespace {

// The state of the replaced operator new: a test program of its own, one thread.
std::atomic<long> counted{0};
std::atomic<long> first_failing{-1};  // -1: none fails
std::atomic<bool> keeps_failing{false};

void* allocate(std::size_t size) {
  const long number = counted.fetch_add(1);
  const long first = first_failing.load();
  // With first at 3, numbers 0 to 2 succeed and 3 throws; 4 throws only if keeps_failing is set. A
  // failed allocation has used up its number too.
  if (first >= 0 && (number == first || (keeps_failing.load() && number > first))) {
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which the next check would take for exhausted memory.
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

void count_allocations() {
  first_failing = -1;
  counted = 0;
}

long allocations_counted() {
  return counted.load();
}

void fail_allocations_from(long number, bool persistent) {
  keeps_failing = persistent;
  counted = 0;
  first_failing = number;
}

// Leaves the count running, so it can still be read afterwards.
void stop_failing_allocations() {
  first_failing = -1;
}

}  // namespace heatbal::testing_support

void* operator new(std::size_t size) {
  return heatbal::testing_support::allocate(size);
}
void* operator new[](std::size_t size) {
  return heatbal::testing_support::allocate(size);
}
// The memory came from std::malloc, so std::free must release it.
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

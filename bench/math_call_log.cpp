#include "bench/math_call_log.hpp"

extern "C" {
long double __real_logl(long double x);
long double __real_powl(long double base, long double exponent);
long double __real_expl(long double x);
long double __wrap_logl(long double x);
long double __wrap_powl(long double base, long double exponent);
long double __wrap_expl(long double x);
}

namespace heatbal::bench {

namespace {

// The linker's wrappers have no way to take a context, so the active log is the one piece of
// mutable state of the bench binary; only MathCallRecording sets it.
MathCallLog* active_log = nullptr;

}  // namespace

MathCallRecording::MathCallRecording(MathCallLog& log) {
  active_log = &log;
}
MathCallRecording::~MathCallRecording() {
  active_log = nullptr;
}

long double real_log(long double x) {
  return __real_logl(x);
}
long double real_pow(long double base, long double exponent) {
  return __real_powl(base, exponent);
}
long double real_exp(long double x) {
  return __real_expl(x);
}

}  // namespace heatbal::bench

using heatbal::bench::active_log;

extern "C" long double __wrap_logl(long double x) {
  if (active_log != nullptr) active_log->log_arguments.push_back(x);
  return __real_logl(x);
}

extern "C" long double __wrap_powl(long double base, long double exponent) {
  if (active_log != nullptr) active_log->pow_arguments.push_back({base, exponent});
  return __real_powl(base, exponent);
}

extern "C" long double __wrap_expl(long double x) {
  if (active_log != nullptr) active_log->exp_arguments.push_back(x);
  return __real_expl(x);
}

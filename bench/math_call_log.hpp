#pragma once
// The calls of logl, powl and expl that a piece of code makes, with their arguments. The bench
// binary is linked with the linker's --wrap for these three functions, so every call from the
// program's library passes through a wrapper that appends it to the active log, if any.

#include <vector>

namespace heatbal::bench {

struct PowArguments {
  long double base;
  long double exponent;
};

struct MathCallLog {
  std::vector<long double> log_arguments;
  std::vector<PowArguments> pow_arguments;
  std::vector<long double> exp_arguments;
};

// Records into `log` every call made while the recording lives.
class MathCallRecording {
 public:
  explicit MathCallRecording(MathCallLog& log);
  ~MathCallRecording();
  MathCallRecording(const MathCallRecording&) = delete;
  MathCallRecording& operator=(const MathCallRecording&) = delete;
};

// The library functions themselves, bypassing the recording wrappers.
long double real_log(long double x);
long double real_pow(long double base, long double exponent);
long double real_exp(long double x);

}  // namespace heatbal::bench

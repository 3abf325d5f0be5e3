#pragma once
// Running heatbal's command line in the test process, its output and messages captured.

#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_mode.hpp"

namespace heatbal::testing_support {

struct BatchRun {
  int status = -1;
  std::string out;
  std::string err;
};

// heatbal with these arguments (the program's name comes first by itself).
inline BatchRun run_batch_command(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"heatbal"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int status = run_batch(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

}  // namespace heatbal::testing_support

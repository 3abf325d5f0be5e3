#pragma once
// What the command line asks of the interactive program.

#include <string>

namespace heatbal {

struct DialogueOptions {
  // The screen file to start on without asking for one; empty: the title screen asks.
  std::string screen_file;
  // Accepted for the feature that will use it; nothing reads it yet.
  std::string save_file;  // --save OUT
};

}  // namespace heatbal

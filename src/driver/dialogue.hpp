#pragma once
// The interactive dialogue: title screen, file prompt, load, and the main cycle of edit,
// calculate, report and the closing questions.

#include "driver/dialogue_options.hpp"
#include "driver/program.hpp"

namespace heatbal {

// Runs the whole dialogue on the program's console and returns the exit status: 0 at the
// normal end, non-zero after an error report that ends the program. With a screen file in the
// options the dialogue starts on it without the title screen and its question.
int run_dialogue(Program& program, const DialogueOptions& options = {});

}  // namespace heatbal

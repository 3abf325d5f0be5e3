#pragma once
// Drains pumped forward couple the heaters: a drain mixed into the feedwater after its heater
// sets the enthalpy entering the heater above, whose balance (and drain, when it cascades
// down) sets the drain flow that is mixed. The cycle solves the heaters together by repeating
// their balances over guesses of every mixing enthalpy: the guess is the enthalpy the heater
// above takes in, the pass gives the enthalpy the mix then has. A secant step on each
// mix (its residual against its guess) gives the next guess; the passes end when every mix
// gives back its guess to the last bit (or to the neighbouring double, where rounding leaves
// no exact fixed point), so that every heater's balance and every mix close with the same
// numbers.

#include <vector>

#include "plant_cycle/cycle_properties.hpp"
#include "plant_cycle/cycle_solution.hpp"

namespace heatbal::plant {

class DrainCoupling {
 public:
  DrainCoupling(CycleSolution& solution, const CycleProperties& properties);

  int mix_count() const { return static_cast<int>(mixes_.size()); }
  int first_mixing_heater() const { return mixes_.empty() ? -1 : mixes_.front().heater; }

  //! After a pass: true when every mix gave back its guess (the guesses are then put back as
  //! the mixes' enthalpies); else sets the next guesses, with their temperatures, as the
  //! mixes' enthalpies for the next pass. Throws CycleStepError.
  bool next_guess();

 private:
  struct Mix {
    int heater;
    double guess = 0, result = 0;  // this pass
    double previous_guess = 0, previous_result = 0;
    double guess_temperature = 0;
    bool has_previous = false;
  };
  CycleSolution& solution_;
  const CycleProperties& properties_;
  std::vector<Mix> mixes_;
};

}  // namespace heatbal::plant

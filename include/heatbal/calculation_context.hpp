#pragma once
// The calculation context: working storage that a caller owns and hands to every calculation.
//
// A context belongs to one thread at a time; calculations on different contexts share nothing,
// so any number of them may run at once. Reusing a context across calculations never changes a
// result: whatever it keeps is keyed on the exact bits of every input of what it keeps, and a
// calculation that fails keeps nothing of the failing step.
//
//   heatbal::CalculationContext context;  // fast evaluation, results reused
//   heatbal::CalculationContext reference(heatbal::PropertyEvaluation::extended,
//                                         heatbal::ResultReuse::off);  // as the fits are written

#include <memory>

namespace heatbal {

// How the steam property fits evaluate a formula whose value depends on a logarithm, an
// exponential or a real power. Both give the same float for every input, and the same
// run-time error at the same address.
enum class PropertyEvaluation : unsigned char {
  // In double precision with a bound on its error; the value is kept when the whole band
  // rounds to one float, which is then the float of the extended evaluation. Otherwise (a
  // value too close to a rounding boundary, or any domain problem) the extended evaluation.
  fast,
  // In extended precision (64-bit significand), rounded once when stored.
  extended,
};

// The evaluation a context starts with: fast, unless the program was built with the extended
// evaluation only (the HEATBAL_EXTENDED_EVALUATION option).
PropertyEvaluation default_property_evaluation();

// Whether a context keeps the results of turbine-section iterations and of IF97 property calls
// for calculations to come.
enum class ResultReuse : unsigned char { on, off };

namespace steam_reuse {
class ReuseTables;
}
namespace if97 {
class PropertyCache;
}

class CalculationContext {
 public:
  // The default evaluation, results reused.
  CalculationContext();
  explicit CalculationContext(PropertyEvaluation evaluation, ResultReuse reuse = ResultReuse::on);
  // A copy takes the settings, not the results kept: it starts empty.
  CalculationContext(const CalculationContext& other);
  CalculationContext& operator=(const CalculationContext& other);
  CalculationContext(CalculationContext&& other) noexcept;
  CalculationContext& operator=(CalculationContext&& other) noexcept;
  ~CalculationContext();

  PropertyEvaluation evaluation() const { return evaluation_; }
  ResultReuse reuse() const { return reuse_; }

  // Switches the evaluation (and forgets the results kept so far).
  void set_evaluation(PropertyEvaluation evaluation);
  void set_reuse(ResultReuse reuse);

  // The tables of kept results, made on first use; null when results are not reused. For the
  // steam subsystem.
  steam_reuse::ReuseTables* reuse_tables();

  // The IAPWS-IF97 property functions for a cycle computed with them: with results kept under
  // the exact bits of their arguments when results are reused, every call computed when not
  // (heatbal/if97/property_cache.hpp). Made on first use; a cycle that calls its properties
  // through it gets the reuse.
  if97::PropertyCache& if97_properties();

 private:
  PropertyEvaluation evaluation_;
  ResultReuse reuse_;
  std::unique_ptr<steam_reuse::ReuseTables> tables_;
  std::unique_ptr<if97::PropertyCache> if97_properties_;
};

}  // namespace heatbal

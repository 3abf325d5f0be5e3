/*
 * Carries the evaluation and reuse settings of a calculation and owns two stores, each built on
 * first request. A setter drops the stores its change outdates, and the next request builds them
 * again. Pointers and references handed out earlier dangle once their store is dropped.
 */
#include "heatbal/calculation_context.hpp"

#include "heatbal/if97/property_cache.hpp"
#include "steam/reuse_tables.hpp"

namespace heatbal {

PropertyEvaluation default_property_evaluation() {
#ifdef HEATBAL_EXTENDED_EVALUATION
  return PropertyEvaluation::extended;
#else
  return PropertyEvaluation::fast;
#endif
}

CalculationContext::CalculationContext()
    : CalculationContext(default_property_evaluation(), ResultReuse::on) {}

CalculationContext::CalculationContext(PropertyEvaluation evaluation, ResultReuse reuse)
    : evaluation_(evaluation), reuse_(reuse) {}

// Takes over the settings alone, so the copy starts without stores and shares none with its
// source.
CalculationContext::CalculationContext(const CalculationContext& other)
    : CalculationContext(other.evaluation_, other.reuse_) {}

CalculationContext& CalculationContext::operator=(const CalculationContext& other) {
  if (this != &other) {
    evaluation_ = other.evaluation_;
    reuse_ = other.reuse_;
    tables_.reset();
    if97_properties_.reset();
  }
  return *this;
}

CalculationContext::CalculationContext(CalculationContext&& other) noexcept = default;
CalculationContext& CalculationContext::operator=(CalculationContext&& other) noexcept = default;
CalculationContext::~CalculationContext() = default;

void CalculationContext::set_evaluation(PropertyEvaluation evaluation) {
  if (evaluation == evaluation_) return;
  evaluation_ = evaluation;
  // The IF97 properties stay, since they are built from the reuse setting only.
  tables_.reset();
}

void CalculationContext::set_reuse(ResultReuse reuse) {
  // Compared before reuse_ is overwritten; the cache receives its keeping mode at construction, so
  // a change needs a new one.
  if (reuse != reuse_) if97_properties_.reset();
  reuse_ = reuse;
  if (reuse == ResultReuse::off) tables_.reset();
}

steam_reuse::ReuseTables* CalculationContext::reuse_tables() {
  // Callers must handle null, which means reuse is off.
  if (reuse_ == ResultReuse::off) return nullptr;
  if (!tables_) tables_ = std::make_unique<steam_reuse::ReuseTables>();
  return tables_.get();
}

if97::PropertyCache& CalculationContext::if97_properties() {
  // Unlike the tables, this cache exists even with reuse off, built with Keeping::off.
  if (!if97_properties_) {
    if97_properties_ = std::make_unique<if97::PropertyCache>(
        reuse_ == ResultReuse::on ? if97::PropertyCache::Keeping::on
                                  : if97::PropertyCache::Keeping::off);
  }
  return *if97_properties_;
}

}  // namespace heatbal

#pragma once
// The balance of one case of a study, whichever property model calculated it: the fits' balance
// (held in place: a case of the fits costs a few microseconds, and a whole balance document,
// with its named streams, would nearly double that), a screen file's IF97 balance or a plant
// file's balance (each held by pointer, so that a row of the fits carries no room for them).
//
// Everything that reads a case's balance reads it through `read`, which hands the reader the
// balance as its model made it, or through `document`, the balance document built from it.

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "heatbal/document/balance_document.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant_model.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal {

// A reader made of one function per kind of balance, for CaseBalance::read:
//   balance.read(BalanceReader{[](const plant::PlantBalance& plant) { ... },
//                              [](const auto& classic) { ... }});
template <typename... Functions>
struct BalanceReader : Functions... {
  using Functions::operator()...;
};
template <typename... Functions>
BalanceReader(Functions...) -> BalanceReader<Functions...>;

class CaseBalance {
 public:
  CaseBalance() = default;
  // A balance of any model is a case's balance: each converts.
  CaseBalance(PlantModel fits) : held_(std::move(fits)) {}
  CaseBalance(std::shared_ptr<const If97Balance> if97) : held_(std::move(if97)) {}
  CaseBalance(std::shared_ptr<const plant::PlantBalance> plant) : held_(std::move(plant)) {}

  bool has_value() const { return held_.index() != 0; }
  explicit operator bool() const { return has_value(); }
  void reset() { held_ = std::monostate{}; }

  // Calls `reader` with the balance: a `const PlantModel&`, a `const If97Balance&` or a
  // `const plant::PlantBalance&` (a reader of one kind may take the others as `const auto&`),
  // and returns what it returns. Throws std::logic_error when there is no balance.
  template <typename Reader>
  decltype(auto) read(Reader&& reader) const {
    using Result = std::invoke_result_t<Reader&, const PlantModel&>;
    return std::visit(
        [&reader](const auto& held) -> Result {
          using Held = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<Held, std::monostate>) {
            throw std::logic_error("a case without a balance was read");
          } else if constexpr (std::is_same_v<Held, PlantModel>) {
            return reader(held);
          } else {
            return reader(*held);
          }
        },
        held_);
  }

  // The balance as a document (document_from_fits, _if97 or _plant); throws std::logic_error
  // when there is none.
  document::BalanceDocument document() const;

 private:
  std::variant<std::monostate, PlantModel, std::shared_ptr<const If97Balance>,
               std::shared_ptr<const plant::PlantBalance>>
      held_;
};

}  // namespace heatbal

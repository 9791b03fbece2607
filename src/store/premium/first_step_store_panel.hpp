#pragma once
// FirstStepStorePanel: the store's first-step package chain, the packages of the store shop
// "store_first_step" taken in their order in the product list, one step at a time: the current
// step is the first of them that the store still shows (its display rule answers Show), so a step
// bought to its limit hands on to the next. Only the chain's question is here; the store's screen
// that sells the steps is the store's own.
#include <optional>
#include <string>
#include <string_view>

namespace Lumaville {

class FirstStepStorePanel {
 public:
  FirstStepStorePanel() = delete;

  static constexpr std::string_view kShopId = "store_first_step";

  // The product of the current step; none when the chain is empty or every step is done.
  static std::optional<std::string> CurrentStep();
  // Whether the product is the current step of the chain.
  static bool CheckStepAvailable(std::string_view productId);
};

}  // namespace Lumaville

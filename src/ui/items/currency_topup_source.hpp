#pragma once
// CurrencyTopupSource: what the top-up button of a currency counter of the item display strips
// opens (the premium store, for moon). The store belongs to the features above the UI framework:
// the composition root fills this with it. Without a source the counters show no top-up. Main thread.
#include <cstdint>
#include <functional>

#include "data/item_enums.hpp"

namespace Lumaville {

class SlotList;

class CurrencyTopupSource {
 public:
  CurrencyTopupSource() = delete;

  // (the counter's currency, the strip's top-up mode as its number, what to do when the opened
  // panel closes).
  using Source = std::function<void(CurrencyType currency, std::int32_t topupMode, std::function<void()> onClosed)>;

  // Empty restores the default.
  static void Set(Source source);
  static bool IsSet();
  // The source's top-up; nothing without one.
  static void Show(CurrencyType currency, std::int32_t topupMode, std::function<void()> onClosed);
  // Its entry in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville

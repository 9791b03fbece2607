/*
 * Keeps one callback for the whole program, which Set replaces, IsSet tests and Show calls, so the
 * counters can offer a top-up without knowing what it opens.
 */
#include "ui/items/currency_topup_source.hpp"

#include <utility>

#include "core/slot_list.hpp"

namespace Lumaville {

namespace {

CurrencyTopupSource::Source& CounterTopups() {
  // A function-local static is built on first use, so Set also works during another file's static
  // initialisation.
  static CurrencyTopupSource::Source source;
  return source;
}

}  // namespace

void CurrencyTopupSource::Set(Source source) { CounterTopups() = std::move(source); }

bool CurrencyTopupSource::IsSet() { return static_cast<bool>(CounterTopups()); }

void CurrencyTopupSource::Show(CurrencyType currency, std::int32_t topupMode, std::function<void()> onClosed) {
  // With an empty source nothing runs, and onClosed is dropped without being called.
  if (const Source& source = CounterTopups()) source(currency, topupMode, std::move(onClosed));
}

void CurrencyTopupSource::AddSlots(SlotList& list) {
  list.Add("`CurrencyTopupSource` item display counters' top-up", "ui",
           "`CurrencyTopupSource::Set(... CurrencyShowTopup::Show ...);`", [] { return IsSet(); }, [] { Set(nullptr); });
}

}  // namespace Lumaville

/*
 * Gives section pages their default behaviour: keeping the data they are handed, switching
 * themselves on and off, and filling the shared counter bar from what their overrides return.
 * SetData stores everything before it awaits RefreshItemDisplay, which calls the virtual
 * DisplayObjects and MoonTopupMode, so an override may already rely on eventData and the section
 * key.
 */
#include "event/framework/base_section_event.hpp"

#include <utility>

#include "engine/game_object.hpp"
#include "store/currency_show_topup.hpp"
#include "store/show_currency.hpp"
#include "ui/items/item_display_panel.hpp"

namespace Lumaville::Event {

BaseSectionEvent::~BaseSectionEvent() = default;

std::vector<std::any> BaseSectionEvent::DisplayObjects() const { return {}; }

Store::TopupMode BaseSectionEvent::MoonTopupMode() const { return Store::TopupMode::Additive; }

TooltipType BaseSectionEvent::GetTooltipType() const { return TooltipType::Unknown; }

lv::engine::Task<void> BaseSectionEvent::SetData(SectionEventType section, std::optional<EventData> row,
                                                 RefreshCallback refresh, lv::engine::Ref<ItemDisplayPanel> bar) {
  itemDisplayPanel = bar;
  sectionEventType = section;
  RefreshEventMenuNotiPoint = std::move(refresh);
  eventData = std::move(row);
  co_await RefreshItemDisplay();
}

lv::engine::Task<void> BaseSectionEvent::ShowEvent() {
  Show();
  isInitSectionEvent = true;
  co_return;
}

std::string BaseSectionEvent::GetimeRemain() const {
  return eventData ? eventData->GetEventTimeLeftText() : std::string();
}

void BaseSectionEvent::Dispose() {}

lv::engine::Task<void> BaseSectionEvent::RefreshItemDisplay() {
  // Held as a local copy so that the code after the wait touches no member of the page, which may
  // be gone by then. The bar is also looked up again, as it can disappear too.
  lv::engine::Ref<ItemDisplayPanel> bar = itemDisplayPanel;
  if (bar.Get() == nullptr) co_return;
  std::vector<std::any> entries = DisplayObjects();
  if (entries.empty()) {
    bar->Hide();
    co_return;
  }
  // The counters' moon top-up opens the store as the page says.
  const Store::TopupMode mode = MoonTopupMode();
  bar->SetTopup([mode](CurrencyType currency) { CurrencyShowTopup::Show(currency, mode, nullptr); });
  co_await bar->InitializeAsync(std::move(entries), std::string(), false);
  if (ItemDisplayPanel* shown = bar.Get()) shown->RefreshOwnValues(false);
}

void BaseSectionEvent::Show() { gameObject()->SetActive(true); }

void BaseSectionEvent::Hide() { gameObject()->SetActive(false); }

void BaseSectionEvent::InvokeRefreshNotiPoint() const {
  // The test is needed because calling an empty std::function throws std::bad_function_call.
  if (RefreshEventMenuNotiPoint) RefreshEventMenuNotiPoint();
}

}  // namespace Lumaville::Event

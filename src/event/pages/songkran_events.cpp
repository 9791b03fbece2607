/*
 * Both pages reuse a shared base and register a factory that makes their own type, so their
 * overrides take effect within the common login board and milestone track.
 */
#include "event/pages/songkran_events.hpp"

#include <string>

#include "core/extensions.hpp"
#include "protocol/item_enums.hpp"
#include "event/framework/event_page_templates.hpp"
#include "ui/items/reward_item_views.hpp"

namespace Lumaville::Event::SongKran {

namespace songkran_pages {
// The days of the festival's login board.
constexpr int kMonthlyLoginDays = 30;
}  // namespace songkran_pages

std::vector<std::any> MonthlyLogin::DisplayObjects() const {
  return {std::any(CurrencyType::currency01), std::any(CurrencyType::currency02)};
}

void MonthlyLogin::RegisterTemplate() {
  LoginRewardPages::RegisterLoginPage(SectionEventType::sectionevent00015, songkran_pages::kMonthlyLoginDays, [](const std::string& name) {
    return EventPageTemplates::MakeSectionPage<MonthlyLogin>(name);
  });
}

// Replaces the item's name with the target at the same index. Negative indexes are refused before
// the cast, which would turn -1 into a huge number; with 5 targets, 4 is the last index accepted.
void SplashwaterEvent::OnFinishSetupRewardItem(RewardLoginItem* rewardItem, int index) {
  if (rewardItem == nullptr || index < 0 || static_cast<std::size_t>(index) >= milestoneValues.size()) return;
  rewardItem->SetItemName(LongExtension::ToCurrencyFormat(milestoneValues[static_cast<std::size_t>(index)]));
}

void SplashwaterEvent::RegisterTemplate() {
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00039, [] {
    return MilestoneEvent::MakePage<SplashwaterEvent>("sectionevent00039")->gameObject();
  });
}

}  // namespace Lumaville::Event::SongKran

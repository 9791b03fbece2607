#include "event/pages/songkran_events.hpp"

#include "core/extensions.hpp"
#include "event/framework/event_page_templates.hpp"
#include "ui/items/reward_item_views.hpp"

namespace Lumaville::Event::SongKran {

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

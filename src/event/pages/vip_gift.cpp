/*
 * Sends a gift to the other players in the area, at most as often as the player's GiftZone effect
 * allows. Showing the page sets the button from the remaining allowance and binds it once; a press
 * runs the request under an overlay. A good answer updates the player data first, and the popup,
 * chat notice, button and notification point follow from it.
 */
#include "event/pages/vip_gift.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include <boost/json.hpp>

#include "base/exception_text.hpp"
#include "core/segment_type.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/shown.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "event/event_town.hpp"
#include "event/framework/event_page_templates.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/chat_records.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "social/chat/chat_record_notice.hpp"
#include "social/club/club_manager.hpp"
#include "social/profile/target_profile_data.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "work/skill_and_effect.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"
#include "world/main_game_character_manager.hpp"

namespace Lumaville::Event {

namespace vip_gift {

constexpr const char* kGiftItem = "con00035__";

std::string ZoneText() { return LocalizationSystem::GetText(AreaData::CurrentZoneId); }

}  // namespace vip_gift

// The allowance comes from the active effect and the use from the reward counts, where missing
// counts read as 0. With 2 allowed, 1 sent leaves the button on and 2 sent turns it off; an
// allowance of 0 keeps it off.
bool VipGift::HasVipGiftPoint() {
  const std::int32_t allowed = LocalSkillAndEffect::GetEffectValueInt(SkillAndEffect::RawEffectValueType::GiftZone);
  const auto& counts = PlayerData::RewardCount();
  const std::int32_t sent = counts ? counts->VipGift : 0;
  return sent < allowed;
}

void VipGift::RefreshButton() {
  const bool available = HasVipGiftPoint();
  if (lv::engine::ui::Button* button = openGiftButton.Get()) button->SetInteractable(available);
  // The closed box stands for a gift still to be sent, the open one for a used-up allowance.
  lv::engine::SetShown(closeBox, available);
  lv::engine::SetShown(openBox, !available);
}

lv::engine::Task<void> VipGift::ShowEvent() {
  if (lv::engine::ui::Text* text = openGiftText.Get()) text->SetText(LocalizationSystem::GetEventMenuLocalized("open_vip_gif"));
  RefreshButton();
  // The page can be shown many times, but a second listener would make one press send two gifts.
  if (!buttonBound) {
    buttonBound = true;
    if (lv::engine::ui::Button* button = openGiftButton.Get()) {
      const lv::engine::Ref<VipGift> self(this);
      button->onClick.AddListener([self] {
        if (self.Get() == nullptr) return;
        EventTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() { return RunSendGift(self); });
      });
    }
  }
  co_await BaseSectionEvent::ShowEvent();
}

// The Ref is passed by value, so the coroutine owns its copy after the button's lambda has
// returned. A page gone by then sends nothing.
lv::engine::Task<void> VipGift::RunSendGift(lv::engine::Ref<VipGift> self) {
  if (VipGift* page = self.Get()) co_await page->SendGiftZone();
}

// Receivers are the active users without empty ids, the player or repeats: ids A, A and the
// player's own give just A. Without a character manager the list is empty, yet zone and channel
// are still filled in.
VipGift::SendGiftRequest VipGift::BuildRequest() {
  SendGiftRequest request;
  if (const MainGameCharacterManager* characters = EventTown::Characters()) {
    for (const auto& [name, userId] : characters->GetActiveUser(false)) {
      if (userId.empty() || userId == PlayerData::UserId) continue;
      if (std::find(request.Receivers.begin(), request.Receivers.end(), userId) == request.Receivers.end()) {
        request.Receivers.push_back(userId);
      }
    }
  }
  request.ZoneId = AreaData::CurrentZoneId;
  request.Channel = AreaData::CurrentChannel;
  return request;
}

lv::engine::Task<void> VipGift::SendGiftZone() {
  const lv::engine::Ref<VipGift> self(this);
  SendGiftRequest request = BuildRequest();
  // Counts attempts, so a request that fails is included.
  ++requestsSent;
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, SendGiftRequest>(
      eNetworkApi::RpcGiftVip, std::move(request));
  CommonResponse& response = answer.first;
  // Nothing changes without an answer; the request layer has shown its own message.
  if (answer.second != ResponseErrorType::None || !response.RewardSetData) co_return;
  // The update and the popup come before the page is looked up, so the reward reaches the player
  // even if the page closed during the wait. RefreshButton has to follow the update because it
  // reads the counts from PlayerData.
  PlayerData::UpdatePlayerInfoData(std::move(response.PlayerInfo), response.RewardSetData);
  RewardSetDisplay::ShowRewardPopup(response.RewardSetData, {}, true, true, false);
  VipGift* page = self.Get();
  if (page == nullptr) co_return;
  page->SendNoticeOnSendGift();
  page->RefreshButton();
  page->InvokeRefreshNotiPoint();
}

// Without a chat the notice is dropped and the gift stands. The arguments go in the order sender,
// item, place.
void VipGift::SendNoticeOnSendGift() {
  TownChat* chat = EventTown::Chat();
  if (chat == nullptr || !chat->HasChat()) return;
  std::vector<LogMessageArgs> args;
  args.emplace_back(boost::json::value(PlayerData::Name), LogMessageType::Default);
  args.emplace_back(boost::json::value(LocalizationSystem::GetItemName(vip_gift::kGiftItem)), LogMessageType::Default);
  args.emplace_back(boost::json::value(GetAreaName()), LogMessageType::Default);
  chat->SendNotice(NoticeType::VipGift, std::move(args));
}

// Words the place by the kind of segment the player is in. A missing level or segment counts as
// System, which names the zone and channel.
std::string VipGift::GetAreaName() {
  const LevelController* level = EventTown::Level();
  const Segment* segment = level != nullptr ? level->CurrentSegment() : nullptr;
  const SegmentType type = segment != nullptr ? segment->Type() : SegmentType::System;
  switch (type) {
    case SegmentType::MyRoom: {
      const bool own = segment != nullptr && segment->SegmentOwnerId() == PlayerData::UserId;
      const std::string owner = own ? PlayerData::Name : TargetProfileData::Username();
      const std::string room = LocalizationSystem::GetNoticeTextFormat("ownroom", owner);
      return LocalizationSystem::GetNoticeTextFormat("vipgift_area", room + " " + vip_gift::ZoneText());
    }
    case SegmentType::MyClub: {
      std::string club = EventTown::Clubs().VisitingClubName();
      // The name of the club being visited may be empty; the last visited one then fills in.
      if (club.empty()) club = AreaData::LastVisitedClubName;
      const std::string place =
          LocalizationSystem::GetNoticeTextFormat("menu_club") + " " + club + " " + vip_gift::ZoneText();
      return LocalizationSystem::GetNoticeTextFormat("vipgift_area", place);
    }
    case SegmentType::MaritalHouse: {
      // The house is the player's own only if the ids match. The check for an empty Uid matters
      // because two empty ids would match as well.
      const bool own = PlayerData::Marry.IsMarried() && !PlayerData::Marry.Uid.empty() &&
                       AreaData::LastVisitedMaritalHouseId == PlayerData::Marry.Uid;
      return LocalizationSystem::GetNoticeTextFormat("vipgift_couplehouse", own ? PlayerData::Name : TargetProfileData::Username());
    }
    case SegmentType::System:
    default:
      return LocalizationSystem::GetNoticeTextFormat("vipgift_area_channel", vip_gift::ZoneText(), AreaData::CurrentChannel);
  }
}

// The boxes get no state here; RefreshButton sets both when the page is shown.
void VipGift::RegisterTemplate() {
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00018, [] {
    auto* page = EventPageTemplates::MakeSectionPage<VipGift>("sectionevent00018");
    lv::engine::Transform* at = page->transform();
    page->openGiftButton = setting_page::MakeButton("OpenGift", at);
    page->openGiftText = setting_page::MakeText("OpenGiftText", at);
    page->openBox = EventPageTemplates::MakeObject("OpenBox", at);
    page->closeBox = EventPageTemplates::MakeObject("CloseBox", at);
    return page->gameObject();
  });
}

}  // namespace Lumaville::Event

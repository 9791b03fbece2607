#pragma once
// VipGift: the VIP gift page. A player holding the gift-zone privilege (the GiftZone effect value
// of the active skills: how many zone gifts a day) opens a gift box that hands a gift to every other
// player in the same area ("gift_vip"); the world grants the gifts and the sender's reward, the page
// shows the reward, posts the world notice naming the sender and the place, and refreshes its
// button and the event menu's badges. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "protocol/vip_gift_records.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville::Event {

class VipGift : public BaseSectionEvent {
 public:
  // The gift request's payload.
  using SendGiftRequest = VipGiftRequest;

  lv::engine::Ref<lv::engine::ui::Button> openGiftButton;
  lv::engine::Ref<lv::engine::ui::Text> openGiftText;
  lv::engine::Ref<lv::engine::GameObject> openBox;   // shown when no gift is left today
  lv::engine::Ref<lv::engine::GameObject> closeBox;  // shown while a gift can be sent

  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00018; }
  lv::engine::Task<void> ShowEvent() override;

  // Whether today's zone gifts (PlayerRewardCount::VipGift) are below the GiftZone effect value.
  static bool HasVipGiftPoint();
  // The button interactable exactly while a gift can be sent, and the box to match.
  void RefreshButton();
  // The gift: the request from the current area, the merge, the reward popup, the notice, the
  // button and the menu's badges.
  lv::engine::Task<void> SendGiftZone();
  // The world notice of type VipGift: the sender, the gift's item name and the place.
  void SendNoticeOnSendGift();
  // Where the gift was opened, by the current segment's type.
  static std::string GetAreaName();
  // The payload from the current area: the other players' characters there, the zone and channel.
  static SendGiftRequest BuildRequest();

  // The sample page's template.
  static void RegisterTemplate();

  // How many requests the page has sent (tests).
  int RequestsSent() const { return requestsSent; }

 private:
  static lv::engine::Task<void> RunSendGift(lv::engine::Ref<VipGift> self);
  bool buttonBound = false;
  int requestsSent = 0;
};

}  // namespace Lumaville::Event

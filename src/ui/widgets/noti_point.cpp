#include "ui/widgets/noti_point.hpp"

#include "core/slot_list.hpp"

#include <string>

#include "base/json/enum_names.hpp"

#include <map>
#include <utility>

namespace Lumaville {

namespace {

std::map<NotiCategory, NotiPoint::CategoryStatus>& Table() {
  static std::map<NotiCategory, NotiPoint::CategoryStatus> table;
  return table;
}

}  // namespace

lv::engine::GameObject* NotiPoint::Dot() const { return dot ? dot.Get() : gameObject(); }

void NotiPoint::SetNotiStatus(bool status) {
  bool shown = status;
  if (!status && categories.size() >= 2) {
    for (const NotiCategory category : categories) {
      if (HasNotification(category)) {
        shown = true;
        break;
      }
    }
  }
  if (lv::engine::GameObject* target = Dot(); target && target->activeSelf() != shown) target->SetActive(shown);
}

bool NotiPoint::IsShown() const {
  const lv::engine::GameObject* target = Dot();
  return target && target->activeSelf();
}

void NotiPoint::SetCategoryStatus(NotiCategory category, CategoryStatus status) {
  if (status) {
    Table()[category] = std::move(status);
  } else {
    Table().erase(category);
  }
}

bool NotiPoint::HasNotification(NotiCategory category) {
  const auto it = Table().find(category);
  if (it == Table().end()) return false;
  const auto status = it->second;
  return status();
}

bool NotiPoint::HasCategoryStatus(NotiCategory category) { return Table().count(category) != 0; }

void NotiPoint::ResetForTests() { Table().clear(); }

void NotiPoint::AddSlots(SlotList& list) {
  // Each category with what answers it in the client, or the feature not built yet that would.
  struct Entry {
    NotiCategory category;
    const char* filledBy;  // null: not built yet
    const char* feature;
  };
  static constexpr Entry kEntries[] = {
      {NotiCategory::chat, "the chat module's unread lines (`ChatMessageManager::HasUnreadChat`, src/social/chat)", ""},
      {NotiCategory::friendAdded, nullptr,
       "a stored count of friend requests (src/social/community announces its badge to the panel's tabs only)"},
      {NotiCategory::quest, nullptr, "the quests (src/quest)"},
      {NotiCategory::shop, nullptr, "the shops' news (src/store)"},
      {NotiCategory::bag, "the inventory's unseen items (`Inventory::NotiBagItemDict`)", ""},
      {NotiCategory::avatarProfile, nullptr, "the profile's news (src/social/profile)"},
      {NotiCategory::characterData, nullptr, "the character-data screen's news (src/social/profile)"},
      {NotiCategory::travel, nullptr, "the travel map's news (src/world)"},
      {NotiCategory::career, nullptr, "the careers (src/work)"},
      {NotiCategory::workBoard, nullptr, "the work board's news (src/work)"},
      {NotiCategory::game, nullptr, "the party, board and arcade games (src/games)"},
      {NotiCategory::craft, nullptr, "crafting (src/inventory)"},
      {NotiCategory::leaderboard, nullptr, "the leaderboards (src/event)"},
      {NotiCategory::floorMyRoom, nullptr, "the own room's floors (src/room)"},
      {NotiCategory::mail, "the mailbox's unread mails (`Mail::HasMailUnread`)", ""},
      {NotiCategory::reward, nullptr, "the reward centre (src/event)"},
      {NotiCategory::achievement, nullptr, "the achievements (src/quest)"},
      {NotiCategory::questAndAchievement, nullptr, "the quests and achievements (src/quest)"},
      {NotiCategory::trophy, nullptr, "the trophy news (src/social/profile)"},
      {NotiCategory::clubRequest, nullptr, "the club's join requests (src/social/club)"},
      {NotiCategory::clubCheckIn, nullptr, "the club's check-in (src/social/club)"},
      {NotiCategory::refillReward, nullptr, "the refill rewards (src/store)"},
      {NotiCategory::vipRankReward, nullptr, "the VIP rank rewards (src/store)"},
      {NotiCategory::iapShop_HappyLuckyBox, nullptr, "the store's lucky box (src/store)"},
      {NotiCategory::dailyMission, nullptr, "the daily missions (src/quest)"},
      {NotiCategory::eventMenu, nullptr, "the events (src/event)"},
      {NotiCategory::friendGift, nullptr, "the friends' gifts (src/social/community)"},
      {NotiCategory::manual, nullptr, "the guides (src/dialog)"},
      {NotiCategory::ringbell, nullptr, "the ring bell's news (src/social/community)"},
      {NotiCategory::working, nullptr, "working (src/work)"},
      {NotiCategory::refillReward2, nullptr, "the second refill reward (src/store)"},
      {NotiCategory::stickerBook, "the sticker book's claimable rewards (`StickerBookRules::HasClaimableReward`)", ""},
  };
  for (const Entry& entry : kEntries) {
    const NotiCategory category = entry.category;
    std::string name = "`NotiPoint` table by notification category: `" + std::string(lv::EnumName(category)) + "`";
    auto filled = [category] { return HasCategoryStatus(category); };
    auto reset = [category] { SetCategoryStatus(category, nullptr); };
    if (entry.filledBy != nullptr) {
      list.Add(std::move(name), "ui", entry.filledBy, std::move(filled), std::move(reset));
    } else {
      list.AddUnbuilt(std::move(name), "ui", entry.feature, std::move(filled), std::move(reset));
    }
  }
}

}  // namespace Lumaville

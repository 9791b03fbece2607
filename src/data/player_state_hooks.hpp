#pragma once
// What the master-data containers read of the local player (developer account, gender, quest keys,
// held items, sticker-book stats). The player folder installs the hooks once its record is loaded; until then
// each query answers as for a player who has nothing: not a developer, gender `all`, no keys, 0.
#include <cstdint>
#include <functional>
#include <string_view>

#include "protocol/item_enums.hpp"

namespace Lumaville {

class SlotList;

class PlayerStateHooks {
 public:
  struct Hooks {
    // PlayerData.IsDeveloper: the account is marked as a game master or as customer service.
    std::function<bool()> IsDeveloper;
    // PlayerData.Profile.Gender.
    std::function<Gender()> GetGender;
    // PlayerData.Quest.HasProgressKey / HasRewardKey.
    std::function<bool(std::string_view dialogKey)> HasQuestProgressKey;
    std::function<bool(std::string_view rewardKey)> HasQuestRewardKey;
    // PlayerData.Inventory.GetItemAmount: the amount of an item the player holds.
    std::function<std::int32_t(std::string_view itemId)> GetItemAmount;
    // PlayerData.Activities.StickerBook.GetStatValue.
    std::function<std::int32_t(std::string_view key)> GetStickerBookStatValue;
  };

  // Installs the queries; an empty one keeps its default. Main thread.
  static void Install(Hooks hooks);
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  static bool IsDeveloper();
  static Gender GetGender();
  static bool HasQuestProgressKey(std::string_view dialogKey);
  static bool HasQuestRewardKey(std::string_view rewardKey);
  static std::int32_t GetStickerBookStatValue(std::string_view key);
  static std::int32_t GetItemAmount(std::string_view itemId);
};

}  // namespace Lumaville

/*
 * Turns a minigame record's raw JSON arrays into typed items and answers what its side buttons
 * show and what a round consumes. Equipment belongs to the left button and baits to the right one.
 * The lists are parsed anew on each call and nothing is kept between calls, while the yes-or-no
 * answers read the record's flags and stamina figure without looking at the lists.
 */
#include "minigame/gathering/minigame_items.hpp"

#include <exception>
#include <utility>

#include "content/addressable_helper.hpp"
#include "data/interaction_records.hpp"

namespace Lumaville {

namespace {

// T needs an ItemId member. An entry that fails to convert is logged and dropped on its own, so
// [5, {"ItemId":""}, {"ItemId":"a"}] gives one item, "a", and the kept entries stay in the
// record's order.
template <class T>
std::vector<T> Read(const boost::json::array& entries) {
  std::vector<T> items;
  for (const boost::json::value& entry : entries) {
    if (!entry.is_object()) continue;
    try {
      T item = lv::json::Read<T>(entry);
      if (!item.ItemId.empty()) items.push_back(std::move(item));
    } catch (const std::exception& e) {
      lv::engine::Debug::LogWarning(std::string("[Minigame] An entry of a minigame record is skipped: ") + e.what());
    }
  }
  return items;
}

std::vector<std::string> IdsOf(const std::vector<MinigameItemData>& items) {
  std::vector<std::string> ids;
  ids.reserve(items.size());
  for (const MinigameItemData& item : items) ids.push_back(item.ItemId);
  return ids;
}

}  // namespace

std::vector<MinigameItemData> MinigameItems::Equipments(const MinigameData& minigame) {
  return Read<MinigameItemData>(minigame.Equipments);
}

std::vector<MinigameItemData> MinigameItems::Baits(const MinigameData& minigame) {
  return Read<MinigameItemData>(minigame.Baits);
}

// Needs its own loop because a reward's member is itemId, which Read<T> does not look at.
std::vector<MinigameReward> MinigameItems::Rewards(const MinigameData& minigame) {
  std::vector<MinigameReward> rewards;
  for (const boost::json::value& entry : minigame.Rewards) {
    if (!entry.is_object()) continue;
    try {
      MinigameReward reward = lv::json::Read<MinigameReward>(entry);
      if (!reward.itemId.empty()) rewards.push_back(std::move(reward));
    } catch (const std::exception& e) {
      lv::engine::Debug::LogWarning(std::string("[Minigame] A reward of a minigame record is skipped: ") + e.what());
    }
  }
  return rewards;
}

bool MinigameItems::HasSubinteractionLeft(const MinigameData& minigame) { return minigame.RequireEquipment; }
bool MinigameItems::HasSubinteractionRight(const MinigameData& minigame) { return minigame.RequireBait; }
bool MinigameItems::IsConsumeRightItem(const MinigameData& minigame) { return minigame.RequireBait; }
bool MinigameItems::IsConsumeStamina(const MinigameData& minigame) { return minigame.StaminaRequest > 0; }
bool MinigameItems::IsConsumeResource(const MinigameData& minigame) {
  return minigame.RequireBait || minigame.StaminaRequest > 0;
}

std::vector<std::string> MinigameItems::PossibleLeftButtonItemIds(const MinigameData& minigame) {
  return IdsOf(Equipments(minigame));
}

std::vector<std::string> MinigameItems::PossibleRightButtonItemIds(const MinigameData& minigame) {
  return IdsOf(Baits(minigame));
}

// The first entry that survived the reading, not simply the first in the record. RequireEquipment
// may be true while this is empty, so callers have to handle an empty id.
std::string MinigameItems::DefaultLeftImageId(const MinigameData& minigame) {
  const std::vector<MinigameItemData> items = Equipments(minigame);
  return items.empty() ? std::string() : items.front().ItemId;
}

std::string MinigameItems::DefaultRightImageId(const MinigameData& minigame) {
  const std::vector<MinigameItemData> items = Baits(minigame);
  return items.empty() ? std::string() : items.front().ItemId;
}

}  // namespace Lumaville

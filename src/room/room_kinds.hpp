#pragma once
// RoomKinds: what the composition root hands the room of its own at registration
// (`RoomTown::Own()`): what the features above the room carry out for its pieces. A piece whose
// kind was not handed (a test that builds the room alone) acts as it does while its feature has
// nothing to show: no pirate fight runs, no leaderboard statue stands, no arcade game starts, an
// event's decoration keeps its model, a machine's panel lets the player go and a minigame piece is
// no gathering spot.
// Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "data/achievement_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class BaseFunctionFurniture;
class BaseFurnitureObject;
class FurnitureInteraction;
class FurnitureInteractionManager;
class NavigationNode;
class RoomManager;
class Segment;
enum class ExchangeType : std::int32_t;
struct RawAdvanceCraftData;

struct RoomKinds {
  // One active achievement of a category: its target and the count of its stat.
  struct Progress {
    std::int32_t target = 0;
    std::int32_t stat = 0;
  };

  // Whether the pirate fight runs at `now` (the event's schedule): its spot is triggered then only.
  bool (*pirateFightRuns)(const lv::DateTimeOffset& now) = nullptr;
  // Reads the leaderboard and puts its leader's statue under the parent (the event's).
  lv::engine::Task<void> (*showLeaderStatue)(lv::engine::Ref<lv::engine::Transform> parent,
                                             std::string leaderboardId) = nullptr;
  // Starts the arcade game of that id, onUnloaded running once it has unloaded; false when it did
  // not start (the arcade's).
  lv::engine::Task<bool> (*playArcadeGame)(std::string gameId, std::function<void(bool)> onUnloaded) = nullptr;
  // The active achievements of the category, their stats read again first (the quests'): the level
  // an event's decoration shows.
  lv::engine::Task<std::vector<Progress>> (*achievementProgress)(AchievementCategory category) = nullptr;
  // Fills the exchange panel the navigator opened (the inventory's) with the machine's shop and type
  // and, for a club's craft machine, its recipes; onClose runs when it closes. A node that is no
  // exchange panel is left as it is.
  void (*fillExchangePanel)(NavigationNode* node, std::string shopId, BaseFurnitureObject* furniture,
                            std::function<void()> onClose,
                            std::optional<std::vector<const RawAdvanceCraftData*>> recipes,
                            ExchangeType type) = nullptr;
  // Fills the advanced craft panel the navigator opened (the inventory's) with the machine; onClose
  // runs when it closes. A node that is no such panel is left as it is.
  void (*fillAdvanceCraftPanel)(NavigationNode* node, BaseFurnitureObject* furniture,
                                std::function<void()> onClose) = nullptr;
  // The interaction of a harvest or water machine on its piece, bound to the room's interaction
  // manager (the farming's); null for a piece of any other item.
  FurnitureInteraction* (*attachPlotMachine)(BaseFurnitureObject& furniture,
                                             FurnitureInteractionManager* manager) = nullptr;
  // The template of the reward popup a craft machine drops its claimed item from (the minigames'
  // popup); the machine takes its copies from the pool named after it. Null when there is none.
  lv::engine::GameObject* (*rewardPopupTemplate)() = nullptr;
  // Shows the item's drop on a copy of that template, idle again first, its picture from the sprite
  // group `key`; onClose runs after the drop. An object that is no such popup shows nothing.
  lv::engine::Task<void> (*showRewardDrop)(lv::engine::Ref<lv::engine::GameObject> popup, std::string itemId,
                                           std::string key, std::function<void()> onClose) = nullptr;
  // The handler of the minigame pieces of a room (the minigames'): each turns its piece into a
  // gathering spot of its key. Without it a minigame piece stays as it is built.
  std::unique_ptr<BaseFunctionFurniture> (*makeMinigameFurniture)(RoomManager* roomManager, Segment* segment) = nullptr;
};

}  // namespace Lumaville

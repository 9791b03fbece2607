/*
 * Fills the function tables of the room and the minigames with the client's features, so that
 * rooms can call quests, crafting, arcade games and rewards through those tables. The small
 * functions at the top adapt a feature to the shape of its entry, by casting a panel, awaiting a
 * refresh or finding a component. HandClientRoomKinds sets the entries and TakeBackClientRoomKinds
 * puts both tables back to their defaults. AddRoomKindSlots describes the same entries to a slot
 * list, each with a test for being held and a way to clear it.
 */
#include "app/client_room_kinds.hpp"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/slot_list.hpp"
#include "engine/game_object.hpp"
#include "event/fight_pirate_event.hpp"
#include "event/leader_statue.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "inventory/advance_craft_machine.hpp"
#include "inventory/craft_machine.hpp"
#include "minigame/farming/plot_machines.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "minigame/minigame_furniture.hpp"
#include "minigame/minigame_town.hpp"
#include "quest/quest_manager.hpp"
#include "quest/achievement_progress.hpp"
#include "room/room_town.hpp"

namespace Lumaville {

namespace {

// Waits for the refresh before reading, so targets and stats both come from the refreshed data.
// Each active achievement of the category gives one pair of target and current stat: with a target
// of 50 and a stat of 20 the entry is {50, 20}. No active achievement gives an empty list.
lv::engine::Task<std::vector<RoomKinds::Progress>> ReadAchievementProgress(AchievementCategory category) {
  AchievementManager& achievements = AchievementManager::Server();
  co_await achievements.RefeshData();
  std::vector<RoomKinds::Progress> progress;
  for (const AchievementManager::ActiveAchievement& active :
       achievements.GetActiveAchievementProgressByCategory(category)) {
    progress.push_back({active.target, achievements.GetStat(active.statId)});
  }
  co_return progress;
}

// A null node or one that is not a CraftMachine is left alone, and onClose is then not called. The
// recipes are passed on as they came, so an unset optional stays distinct from an empty list.
void FillExchangePanel(NavigationNode* node, std::string shopId, BaseFurnitureObject* furniture,
                       std::function<void()> onClose, std::optional<std::vector<const RawAdvanceCraftData*>> recipes,
                       ExchangeType type) {
  if (auto* panel = dynamic_cast<CraftMachine*>(node)) {
    panel->SetExchangeMachineData(std::move(shopId), furniture, std::move(onClose), std::move(recipes), type);
  }
}

// Follows the same rule as the exchange panel: the cast picks out an AdvanceCraftMachine, and
// another kind of node is ignored.
void FillAdvanceCraftPanel(NavigationNode* node, BaseFurnitureObject* furniture, std::function<void()> onClose) {
  if (auto* panel = dynamic_cast<AdvanceCraftMachine*>(node)) panel->InitMachineData(furniture, std::move(onClose));
}

lv::engine::GameObject* RewardPopupTemplate() { return LoadMinigameTemplate("Prefabs/Minigame/MinigameRewardPopup"); }

// The parameters are taken by value so that they live in the coroutine while it is suspended. An
// empty reference or an object without the popup component ends the task at once, without calling
// onClose.
lv::engine::Task<void> ShowRewardDrop(lv::engine::Ref<lv::engine::GameObject> popup, std::string itemId,
                                      std::string key, std::function<void()> onClose) {
  PublicMinigameRewardPopup* shown = popup ? popup->GetComponent<PublicMinigameRewardPopup>() : nullptr;
  if (shown == nullptr) co_return;
  // Ends the popup's current showing before the next begins, since the same popup object can be
  // used for several drops.
  shown->EndShowPopup();
  co_await shown->ShowRewardAsync(std::move(itemId), std::move(key), std::move(onClose));
}

// Looks the quest manager up when called, so the table entry holds no pointer to it.
void RegisterQuestSelfieSpot(SelfieFurniture& selfie, BaseFurnitureObject& furniture, const std::string& objectId,
                             const std::string& spotId) {
  QuestManager::Instance().CheckAndRegisterSelfieSpot(selfie, furniture, objectId, spotId);
}

}  // namespace

// Overwrites the entries in place, so calling it again leaves the same result. An entry added here
// also needs a slot in AddRoomKindSlots, or the list will not report it.
void HandClientRoomKinds() {
  RoomKinds& kinds = RoomTown::Own();
  kinds.pirateFightRuns = &FightPirateEvent::IsInSchedule;
  kinds.showLeaderStatue = &TopLeaderboardFurniture::GetDataAndSetAvatar;
  kinds.playArcadeGame = &ArcadeGameLauncher::Play;
  kinds.achievementProgress = &ReadAchievementProgress;
  kinds.fillExchangePanel = &FillExchangePanel;
  kinds.fillAdvanceCraftPanel = &FillAdvanceCraftPanel;
  kinds.attachPlotMachine = &PlotMachine::TryAttach;
  kinds.rewardPopupTemplate = &RewardPopupTemplate;
  kinds.showRewardDrop = &ShowRewardDrop;
  kinds.makeMinigameFurniture = &MinigameFurniture::Make;
  // The minigame pieces of the rooms: a quest's selfie point goes to the quests.
  MinigameTown::Own().registerQuestSelfieSpot = &RegisterQuestSelfieSpot;
}

// Assigns whole fresh tables, which also resets entries that HandClientRoomKinds does not set.
void TakeBackClientRoomKinds() {
  RoomTown::Own() = RoomKinds{};
  MinigameTown::Own() = MinigameKinds{};
}

// Each slot reads the table through Own() when its test or clear function runs, so it reports the
// state at that moment and not the one at registration. The ten slots cover eleven entries,
// because the reward popup takes two.
void AddRoomKindSlots(SlotList& list) {
  list.Add(
      "`RoomKinds` pirate fight", "room", "`HandClientTown();` (`FightPirateEvent::IsInSchedule`)",
      [] { return RoomTown::Own().pirateFightRuns != nullptr; }, [] { RoomTown::Own().pirateFightRuns = nullptr; });
  list.Add(
      "`RoomKinds` leader statue", "room", "`HandClientTown();` (`TopLeaderboardFurniture::GetDataAndSetAvatar`)",
      [] { return RoomTown::Own().showLeaderStatue != nullptr; }, [] { RoomTown::Own().showLeaderStatue = nullptr; });
  list.Add(
      "`RoomKinds` arcade games", "room", "`HandClientTown();` (`ArcadeGameLauncher::Play`)",
      [] { return RoomTown::Own().playArcadeGame != nullptr; }, [] { RoomTown::Own().playArcadeGame = nullptr; });
  list.Add(
      "`RoomKinds` achievement progress", "room", "`HandClientTown();` (`AchievementManager::Server()`)",
      [] { return RoomTown::Own().achievementProgress != nullptr; },
      [] { RoomTown::Own().achievementProgress = nullptr; });
  list.Add(
      "`RoomKinds` exchange panel", "room", "`HandClientTown();` (`CraftMachine::SetExchangeMachineData`)",
      [] { return RoomTown::Own().fillExchangePanel != nullptr; }, [] { RoomTown::Own().fillExchangePanel = nullptr; });
  list.Add(
      "`RoomKinds` advanced craft panel", "room", "`HandClientTown();` (`AdvanceCraftMachine::InitMachineData`)",
      [] { return RoomTown::Own().fillAdvanceCraftPanel != nullptr; },
      [] { RoomTown::Own().fillAdvanceCraftPanel = nullptr; });
  list.Add(
      "`RoomKinds` harvest and water machines", "room", "`HandClientTown();` (`PlotMachine::TryAttach`)",
      [] { return RoomTown::Own().attachPlotMachine != nullptr; }, [] { RoomTown::Own().attachPlotMachine = nullptr; });
  // The template and the function that shows it are useful only together: with just one of them
  // set, the slot counts as not held, and clearing it drops both.
  list.Add(
      "`RoomKinds` reward popup", "room", "`HandClientTown();` (`LoadMinigameTemplate`)",
      [] { return RoomTown::Own().rewardPopupTemplate != nullptr && RoomTown::Own().showRewardDrop != nullptr; },
      [] {
        RoomTown::Own().rewardPopupTemplate = nullptr;
        RoomTown::Own().showRewardDrop = nullptr;
      });
  list.Add(
      "`RoomKinds` minigame pieces", "room", "`HandClientTown();` (`MinigameFurniture::Make`)",
      [] { return RoomTown::Own().makeMinigameFurniture != nullptr; },
      [] { RoomTown::Own().makeMinigameFurniture = nullptr; });
  // This entry lives in the minigame table, not the room's, so its test and clear function go
  // through MinigameTown.
  list.Add(
      "`MinigameKinds` quest selfie points", "minigame",
      "`HandClientTown();` (`QuestManager::CheckAndRegisterSelfieSpot`)",
      [] { return MinigameTown::Own().registerQuestSelfieSpot != nullptr; },
      [] { MinigameTown::Own().registerQuestSelfieSpot = nullptr; });
}

}  // namespace Lumaville

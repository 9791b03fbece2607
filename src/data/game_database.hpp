#pragma once
// GameDatabase: owns every master-data container and loads them: the storage objects of the
// collection "Static" are read (from the master-data bundle, else from the server one load group
// at a time), converted on worker threads, handed to their containers, and then every container
// finishes its own initialisation on the main thread, one at a time, with start-up progress.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.hpp"
#include "data/achievement_data_container.hpp"
#include "data/career_master_data_container.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/configuration_container.hpp"
#include "data/craft_data_container.hpp"
#include "data/daily_mission_data_container.hpp"
#include "data/dialogue_data_container.hpp"
#include "data/event_data_container.hpp"
#include "data/fusion_data_container.hpp"
#include "data/gacha_data_container.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/item_data_container.hpp"
#include "data/leaderboard_data_container.hpp"
#include "data/notice_data_container.hpp"
#include "data/npc_data_container.hpp"
#include "data/player_data_container.hpp"
#include "data/quest_data_container.hpp"
#include "data/reward_data_container.hpp"
#include "data/ring_bell_data_container.hpp"
#include "data/shop_data_container.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/stamina_and_exp_data_container.hpp"
#include "data/sticker_book_data_container.hpp"
#include "data/store_purchase_data_container.hpp"
#include "data/tarot_data_container.hpp"
#include "data/travel_data_container.hpp"
#include "data/tutorial_data_container.hpp"
#include "data/ui_data_container.hpp"
#include "data/vip_data_container.hpp"
#include "data/vuduv_adido_data_container.hpp"
#include "data/wedding_dialogue_data_container.hpp"
#include "data/work_master_data_container.hpp"
#include "data/base_data_container.hpp"
#include "data/storage_object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class GameDatabase : public Singleton<GameDatabase> {
 public:
  static constexpr std::size_t GroupCount = 7;
  using LoadGroups = std::array<std::vector<BaseDataContainer*>, GroupCount>;

  // The start-up step of the database load (eProcessStep.DatabaseInit).
  static constexpr int DatabaseInitStep = 2;
  // The analytics event of the load time (EventType.GameDataBaseInitializeTime, 3).
  static constexpr std::string_view InitializeTimeEvent = "GameDataBaseInitializeTime";

  // Set by the master-data checker: false when a check starts, true when it downloaded new data.
  static inline bool NewMasterdataLoaded = false;
  // The requests of the current load, in container order; emptied when a load ends.
  static inline StorageRequestList storageInit;

  // Creates the 32 containers in their order and the 7 load groups.
  GameDatabase();
  ~GameDatabase();

  // The containers. Read them on the main thread once a load has completed.
  ::Lumaville::ConfigurationContainer& ConfigurationContainer() const { return *configurationContainer_; }
  ::Lumaville::StorePurchaseDataContainer& StorePurchaseContainer() const { return *storePurchaseContainer_; }
  ::Lumaville::ItemDataContainer& ItemDataContainer() const { return *itemDataContainer_; }
  ::Lumaville::NpcDataContainer& NpcDataContainer() const { return *npcDataContainer_; }
  ::Lumaville::PlayerDataContainer& PlayerDataContainer() const { return *playerDataContainer_; }
  ::Lumaville::InteractableObjectDataContainer& InteractableObjectDataContainer() const { return *interactableObjectDataContainer_; }
  ::Lumaville::ShopDataContainer& ShopDataContainer() const { return *shopDataContainer_; }
  ::Lumaville::QuestDataContainer& QuestDataContainer() const { return *questDataContainer_; }
  ::Lumaville::DialogueDataContainer& DialogueDataContainer() const { return *dialogueDataContainer_; }
  ::Lumaville::AchievementDataContainer& AchievementDataContainer() const { return *achievementDataContainer_; }
  ::Lumaville::CraftDataContainer& CraftDataContainer() const { return *craftDataContainer_; }
  ::Lumaville::WorkMasterDataContainer& WorkMasterDataContainer() const { return *workMasterDataContainer_; }
  ::Lumaville::CareerMasterDataContainer& CareerMasterDataContainer() const { return *careerMasterDataContainer_; }
  ::Lumaville::SkillEffectDataContainer& SkillEffectDataContainer() const { return *skillEffectDataContainer_; }
  ::Lumaville::UiDataContainer& UiDataContainer() const { return *uiDataContainer_; }
  ::Lumaville::CharacterProfileDataContainer& CharacterProfileDataContainer() const { return *characterProfileDataContainer_; }
  ::Lumaville::StaminaAndExpDataContainer& StaminaAndExpDataContainer() const { return *staminaAndExpDataContainer_; }
  ::Lumaville::TravelDataContainer& TravelDataContainer() const { return *travelDataContainer_; }
  ::Lumaville::RewardDataContainer& RewardDataContainer() const { return *rewardDataContainer_; }
  ::Lumaville::LeaderboardDataContainer& LeaderboardDataContainer() const { return *leaderboardDataContainer_; }
  ::Lumaville::TarotDataContainer& TarotDataContainer() const { return *tarotDataContainer_; }
  ::Lumaville::VuduvAdidoDataContainer& VuduvAdidoDataContainer() const { return *vuduvAdidoDataContainer_; }
  ::Lumaville::TutorialDataContainer& TutorialDataContainer() const { return *tutorialDataContainer_; }
  ::Lumaville::VipDataContainer& VipDataContainer() const { return *vipDataContainer_; }
  ::Lumaville::NoticeDataContainer& NoticeDataContainer() const { return *noticeDataContainer_; }
  ::Lumaville::DailyMissionDataContainer& DailyMissionDataContainer() const { return *dailyMissionDataContainer_; }
  ::Lumaville::WeddingDialogueDataContainer& WeddingDialogueDataContainer() const { return *weddingDialogueDataContainer_; }
  ::Lumaville::GachaDataContainer& GachaDataContainer() const { return *gachaDataContainer_; }
  ::Lumaville::Data::EventDataContainer& EventDataContainer() const { return *eventDataContainer_; }
  ::Lumaville::FusionDataContainer& FusionDataContainer() const { return *fusionDataContainer_; }
  ::Lumaville::RingBellDataContainer& RingBellDataContainer() const { return *ringBellDataContainer_; }
  ::Lumaville::StickerBookDataContainer& StickerBookDataContainer() const { return *stickerBookDataContainer_; }

  // True when the containers are ready (at once when no load is needed); false after a failed load,
  // whose restart popup is then already on its way. Main thread. A call while a load runs waits
  // for it and then checks again.
  lv::engine::Task<bool> LoadAllGameData();
  // Fills sumStaticStorage with the requests of every container in load order, if it is empty, and
  // sets storageCount to their number.
  void GetStorageObjectDatas(StorageRequestList& sumStaticStorage);

  // The count of containers initialised before a failing one, as the failure popup writes it: four
  // digits with leading zeros ("0000", "0030").
  static std::string InitFailureCountText(int count);

  bool isInitialized() const { return isInitialized_; }
  int storageCount() const { return storageCount_; }
  // The load order: 7 groups of 1, 1, 1, 1, 16, 10 and 1 containers.
  const LoadGroups& containerList() const { return containerList_; }

 private:
  lv::engine::Task<bool> RunLoad();
  lv::engine::Task<bool> CheckIfNeedToInitialize();
  lv::engine::Task<bool> InitStaticStorageObjects();
  lv::engine::Task<bool> ReadServerStorage(std::vector<StorageObject>* results);
  // Converts the objects into the requests, then hands each container its records; with
  // `readInteractionsAhead`, the interactable container's local tables are read meanwhile.
  lv::engine::Task<bool> ConvertJsonData(StorageRequestList requests, std::vector<StorageObject> resultStorageRead,
                                         bool readInteractionsAhead = false);
  void ShowRestartGamePopup(std::string message);
  void ClearUnusedResources();
  // A failed load forgets its requests and the versions they recorded, so the next load reads and
  // converts every object again.
  void DropRequests();

  std::unique_ptr<::Lumaville::ConfigurationContainer> configurationContainer_;
  std::unique_ptr<::Lumaville::StorePurchaseDataContainer> storePurchaseContainer_;
  std::unique_ptr<::Lumaville::ItemDataContainer> itemDataContainer_;
  std::unique_ptr<::Lumaville::NpcDataContainer> npcDataContainer_;
  std::unique_ptr<::Lumaville::PlayerDataContainer> playerDataContainer_;
  std::unique_ptr<::Lumaville::InteractableObjectDataContainer> interactableObjectDataContainer_;
  std::unique_ptr<::Lumaville::ShopDataContainer> shopDataContainer_;
  std::unique_ptr<::Lumaville::QuestDataContainer> questDataContainer_;
  std::unique_ptr<::Lumaville::DialogueDataContainer> dialogueDataContainer_;
  std::unique_ptr<::Lumaville::AchievementDataContainer> achievementDataContainer_;
  std::unique_ptr<::Lumaville::CraftDataContainer> craftDataContainer_;
  std::unique_ptr<::Lumaville::WorkMasterDataContainer> workMasterDataContainer_;
  std::unique_ptr<::Lumaville::CareerMasterDataContainer> careerMasterDataContainer_;
  std::unique_ptr<::Lumaville::SkillEffectDataContainer> skillEffectDataContainer_;
  std::unique_ptr<::Lumaville::UiDataContainer> uiDataContainer_;
  std::unique_ptr<::Lumaville::CharacterProfileDataContainer> characterProfileDataContainer_;
  std::unique_ptr<::Lumaville::StaminaAndExpDataContainer> staminaAndExpDataContainer_;
  std::unique_ptr<::Lumaville::TravelDataContainer> travelDataContainer_;
  std::unique_ptr<::Lumaville::RewardDataContainer> rewardDataContainer_;
  std::unique_ptr<::Lumaville::LeaderboardDataContainer> leaderboardDataContainer_;
  std::unique_ptr<::Lumaville::TarotDataContainer> tarotDataContainer_;
  std::unique_ptr<::Lumaville::VuduvAdidoDataContainer> vuduvAdidoDataContainer_;
  std::unique_ptr<::Lumaville::TutorialDataContainer> tutorialDataContainer_;
  std::unique_ptr<::Lumaville::VipDataContainer> vipDataContainer_;
  std::unique_ptr<::Lumaville::NoticeDataContainer> noticeDataContainer_;
  std::unique_ptr<::Lumaville::DailyMissionDataContainer> dailyMissionDataContainer_;
  std::unique_ptr<::Lumaville::WeddingDialogueDataContainer> weddingDialogueDataContainer_;
  std::unique_ptr<::Lumaville::GachaDataContainer> gachaDataContainer_;
  std::unique_ptr<::Lumaville::Data::EventDataContainer> eventDataContainer_;
  std::unique_ptr<::Lumaville::FusionDataContainer> fusionDataContainer_;
  std::unique_ptr<::Lumaville::RingBellDataContainer> ringBellDataContainer_;
  std::unique_ptr<::Lumaville::StickerBookDataContainer> stickerBookDataContainer_;

  LoadGroups containerList_;
  int storageCount_ = 0;
  bool isInitialized_ = false;
  bool loading_ = false;
  // True once a load has completed: before that the containers hold nothing, so a storage object
  // that comes without a version is new to them (see ConvertJsonData).
  bool hasCompletedLoad_ = false;
};

}  // namespace Lumaville

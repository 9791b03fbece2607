#pragma once
// NpcDataContainer: the non-player characters. It joins the server's NPC table ("Static"/"Npcs":
// liked items, relationship id, ticket item and relationship rewards) with four local data files
// (the NPCs shown in the game, their looks, their quest-dependent skins and the looks of other
// characters) and answers the NPC records, the relationship steps and greetings, the look of a
// character as an AvatarData with the skin the player's finished quests select, and the names of
// conditional skins. A quest mechanic can register a hook that replaces a look while it runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/character_spine_data.hpp"
#include "data/records/avatar_data.hpp"
#include "data/records/npc_records.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class ItemDataContainer;

// One relationship step of an NPC: the points it needs, its reward and the key of the greeting
// the NPC says from this step on.
struct NpcRelationshipData {
  std::int32_t id = 0;
  std::string relationId;
  std::int32_t point = 0;
  std::string rewardId;
  std::int32_t rewardAmount = 0;
  std::string dialogId;
};

class NpcDataContainer : public BaseDataContainer {
 public:
  // Whether the quest with this id is finished.
  using QuestFinishedQuery = std::function<bool(std::string_view questId)>;

  static constexpr std::string_view StorageKey = MasterTables::kNpcs;
  static constexpr std::string_view NpcDataPath = "Data/NpcLoadedData";
  static constexpr std::string_view NpcSpineDataPath = "Data/NpcLoadedSpineData";
  static constexpr std::string_view SkinConditionDataPath = "Data/SpineSkinConditionData";
  static constexpr std::string_view CharacterSpineDataPath = "Data/CharacterLoadedSpineData";
  static constexpr std::string_view DefaultSkinItemId = "shd00001_fff6ed_";

  // Takes a found look and gives the look to use.
  using OnOverrideNpcSpineData =
      std::function<std::shared_ptr<const CharacterSpineData>(std::shared_ptr<const CharacterSpineData> spineData)>;
  using HookId = std::uint64_t;

  // One request: "Static"/"Npcs" as a map NPC id -> RawNpcData, received by ReadItemDataStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // Rebuilds the NPC records, the looks, the skin tables and the relationship steps; true, or
  // throws MasterDataError (a local file missing or unreadable, no "Npcs" table, two NPCs with one
  // id, two relationship steps with one key, a null NPC or look). A failure keeps the previous
  // tables. Main thread.
  lv::engine::Task<bool> InitAsync() override;

  // The NPC record of an id, or null.
  std::shared_ptr<const NpcData> GetNpcDataById(std::string_view id) const;
  // Every NPC of the local file that has a raw record, in file order.
  const std::vector<std::shared_ptr<const NpcData>>& NpcDatas() const { return npcDatasList_; }

  // The points of the highest step of the relationship; 0 without steps.
  std::int32_t GetMaxRelationShipPoint(std::string_view relationId) const;
  // The highest step whose points are at most relationshipPoint; the first step when none is
  // reached; none for a relationship without steps.
  std::optional<NpcRelationshipData> GetCurrentRelationshipData(std::string_view relationId,
                                                                std::int32_t relationshipPoint) const;
  // The 0-based position of that step among the relationship's steps; 0 when none is reached.
  std::int32_t GetRelationshipStepWith(std::string_view relationId, std::int32_t relationshipPoint) const;
  // The greeting of the highest reached step (LocalizationSystem::GetNpcGreetingDialog); the empty
  // text when none is reached.
  std::string GetCurrentRelationshipDialog(std::string_view relationId, std::int32_t relationshipPoint) const;

  // The avatar of a character's current skin. False (with an empty avatar) when the skin has no
  // look, or its look (after the hooks) names no appearance and no costume; spineData is then the
  // look in use or null. A look that names two items of one subtype in one list throws
  // MasterDataError.
  bool TryGetCharacterAvatarData(std::string_view characterId, AvatarData& avatarData,
                                 std::shared_ptr<const CharacterSpineData>& spineData, std::string& skinId,
                                 const QuestFinishedQuery& isQuestFinished = {}) const;
  // The skin the character wears now: the first of its skin conditions that holds, else its own id.
  // The quests are the caller's (the quest book's IsFinished); without a query none is finished.
  std::string GetcharacterSkinId(std::string_view npcId, const QuestFinishedQuery& isQuestFinished = {}) const;
  // The NPC name a conditional skin gives in the current language (English or Thai); the empty
  // text otherwise.
  std::string GetNpcNameBySkin(std::string_view skinId) const;
  // The character ids whose skin conditions name the quest, once per matching condition.
  std::vector<std::string> GetEffectedNpcSkinChangeByFinishingQuestId(std::string_view questId) const;

  // The look hooks, called in the order they were added; the last one's result is used.
  HookId AddOverrideNpcSpineDataHook(OnOverrideNpcSpineData hook);
  void RemoveOverrideNpcSpineDataHook(HookId id);

  // Where the item categories come from; without one, the game database's item container.
  void SetItemDataContainer(const ::Lumaville::ItemDataContainer* items) { itemDataContainer_ = items; }

  // The raw table of the last load; none before.
  std::shared_ptr<const lv::OrderedMap<std::string, RawNpcData>> rawNpcDatas() const;

 private:
  using SkinConditionList = std::vector<std::shared_ptr<const SpineSkinConditionData>>;
  using HookList = std::vector<std::pair<HookId, OnOverrideNpcSpineData>>;

  // Stores the table; an absent value is refused (false) and keeps the previous one. Worker thread.
  bool ReadItemDataStorageData(std::optional<lv::OrderedMap<std::string, RawNpcData>> storageObjects);
  std::vector<NpcRelationshipData> GetNpcRelationshipDataList(std::string_view relationId) const;
  const ::Lumaville::ItemDataContainer& Items() const;

  mutable std::mutex mutex_;
  std::shared_ptr<const lv::OrderedMap<std::string, RawNpcData>> rawNpcDatas_;

  lv::OrderedMap<std::string, std::shared_ptr<const NpcData>> npcDatas_;
  std::vector<std::shared_ptr<const NpcData>> npcDatasList_;
  std::optional<std::vector<std::shared_ptr<const CharacterSpineData>>> characterSpineDatas_;
  std::optional<SkinConditionList> allSkinCondition_;
  std::optional<lv::OrderedMap<std::string, SkinConditionList>> skinConditionDict_;
  lv::OrderedMap<std::string, NpcRelationshipData> relationshipDict_;

  mutable std::mutex hooksMutex_;
  std::shared_ptr<const HookList> onOverrideNpcSpineData_ = std::make_shared<HookList>();
  HookId nextHookId_ = 1;

  const ::Lumaville::ItemDataContainer* itemDataContainer_ = nullptr;
};

}  // namespace Lumaville

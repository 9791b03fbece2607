/*
 * Joins the loaded raw NPC table with four local files into the tables that answer questions about
 * NPCs, their relationship steps, skins and looks. The raw table arrives through
 * ReadItemDataStorageData and must be there before InitAsync, which builds everything in local
 * variables and assigns the members at its end. The query methods read those members without a
 * lock; mutexes guard just the raw table pointer and the list of look hooks. Avatar building
 * chains several parts: quest state picks a skin id, the id picks a look, hooks may replace it,
 * and its item ids are sorted into slots.
 */
#include "data/npc_data_container.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/master_data_error.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

namespace {

// The looks of a file; a null look is an error.
std::vector<std::shared_ptr<const CharacterSpineData>> ToLooks(std::vector<std::optional<CharacterSpineData>>& looks,
                                                               std::string_view path) {
  // The looks are moved out of the argument, so the caller must not use their contents afterwards.
  // Refusing null here lets TryGetCharacterAvatarData dereference each stored look without a test.
  std::vector<std::shared_ptr<const CharacterSpineData>> result;
  result.reserve(looks.size());
  for (std::size_t i = 0; i < looks.size(); ++i) {
    if (!looks[i]) {
      throw MasterDataError("NpcDataContainer: look " + std::to_string(i) + " of " + std::string(path) + " is null");
    }
    result.push_back(std::make_shared<const CharacterSpineData>(std::move(*looks[i])));
  }
  return result;
}

[[noreturn]] void ThrowUnreadable(std::string_view path) {
  throw MasterDataError("NpcDataContainer: the local file " + std::string(path) + " is missing or unreadable");
}

// Splits at commas, without trimming; empty pieces stay (and are skipped by the caller).
std::vector<std::string> SplitAtCommas(const std::string& text) {
  // "a,,b" gives "a", "" and "b"; an empty text gives one empty piece, so the result is never an
  // empty vector.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

void NpcDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  using Table = std::optional<lv::OrderedMap<std::string, RawNpcData>>;
  storageInitializeObjects.push_back(MakeRequest<Table>(
      std::string(StorageKey), [this](Table table) { return ReadItemDataStorageData(std::move(table)); }));
}

bool NpcDataContainer::ReadItemDataStorageData(std::optional<lv::OrderedMap<std::string, RawNpcData>> storageObjects) {
  // An absent table is refused and the one from an earlier load stays in place.
  if (!storageObjects) return false;
  auto table = std::make_shared<const lv::OrderedMap<std::string, RawNpcData>>(std::move(*storageObjects));
  std::lock_guard lock(mutex_);
  rawNpcDatas_ = std::move(table);
  return true;
}

std::shared_ptr<const lv::OrderedMap<std::string, RawNpcData>> NpcDataContainer::rawNpcDatas() const {
  std::lock_guard lock(mutex_);
  return rawNpcDatas_;
}

void ReadLocalDataAhead(const NpcDataContainer&) {
  // These are the same type and path pairs that InitAsync requests, in the order it awaits them; a
  // change to one list needs the same change in the other.
  DataResource::ReadAhead<std::vector<std::optional<NpcData>>>(NpcDataContainer::NpcDataPath);
  DataResource::ReadAhead<std::vector<std::optional<CharacterSpineData>>>(NpcDataContainer::NpcSpineDataPath);
  DataResource::ReadAhead<std::vector<std::optional<SpineSkinConditionData>>>(NpcDataContainer::SkinConditionDataPath);
  DataResource::ReadAhead<std::vector<std::optional<CharacterSpineData>>>(NpcDataContainer::CharacterSpineDataPath);
}

lv::engine::Task<bool> NpcDataContainer::InitAsync() {
  // Holding the pointer across the awaits keeps the whole join on one table, even if a new load
  // replaces rawNpcDatas_ meanwhile.
  const std::shared_ptr<const lv::OrderedMap<std::string, RawNpcData>> raw = rawNpcDatas();

  // The NPC records of the local file that have a raw record.
  std::optional<std::vector<std::optional<NpcData>>> npcFile =
      co_await DataResource::GetDataAsync<std::vector<std::optional<NpcData>>>(std::string(NpcDataPath));
  if (!npcFile) ThrowUnreadable(NpcDataPath);
  if (!raw) throw MasterDataError("NpcDataContainer: no \"Npcs\" table was handed over");
  lv::OrderedMap<std::string, std::shared_ptr<const NpcData>> npcDatas;
  for (std::size_t i = 0; i < npcFile->size(); ++i) {
    std::optional<NpcData>& npc = (*npcFile)[i];
    if (!npc) throw MasterDataError("NpcDataContainer: NPC " + std::to_string(i) + " of the local file is null");
    if (npc->id.empty()) continue;
    const RawNpcData* rawNpc = raw->Find(npc->id);
    // Only ids known to both sources become NPCs. An NPC found only in the raw table still gets
    // relationship steps below, because that loop runs over the raw table.
    if (rawNpc == nullptr) continue;
    npc->rawData = *rawNpc;
    // Both values must be above 0 for either span to be set: 28800 and 64800 seconds become 8 and
    // 18 hours, while a 0 in one leaves both spans as they were.
    if (npc->activeHourStart > 0 && npc->activeHourEnd > 0) {
      npc->ActiveHourStart = lv::TimeSpan::FromSeconds(npc->activeHourStart);
      npc->ActiveHourEnd = lv::TimeSpan::FromSeconds(npc->activeHourEnd);
    }
    // The id is copied first because the record is moved away in the next statement, and both the
    // key and the error text still need it.
    std::string id = npc->id;
    if (!npcDatas.TryAdd(id, std::make_shared<const NpcData>(std::move(*npc)))) {
      throw MasterDataError("NpcDataContainer: the NPC id \"" + id + "\" is given twice");
    }
  }

  // The NPC looks and the conditional skins.
  std::optional<std::vector<std::optional<CharacterSpineData>>> npcLooks =
      co_await DataResource::GetDataAsync<std::vector<std::optional<CharacterSpineData>>>(
          std::string(NpcSpineDataPath));
  if (!npcLooks) ThrowUnreadable(NpcSpineDataPath);
  std::vector<std::shared_ptr<const CharacterSpineData>> looks = ToLooks(*npcLooks, NpcSpineDataPath);

  std::optional<std::vector<std::optional<SpineSkinConditionData>>> conditions =
      co_await DataResource::GetDataAsync<std::vector<std::optional<SpineSkinConditionData>>>(
          std::string(SkinConditionDataPath));
  if (!conditions) ThrowUnreadable(SkinConditionDataPath);
  SkinConditionList allSkinCondition;
  lv::OrderedMap<std::string, SkinConditionList> skinConditionDict;
  for (auto& condition : *conditions) {
    // A null condition is merely skipped, whereas a null NPC or look stops the initialisation.
    if (!condition) continue;
    auto record = std::make_shared<const SpineSkinConditionData>(std::move(*condition));
    allSkinCondition.push_back(record);
    // A condition without a character stays in the full list, so GetNpcNameBySkin can find its
    // skin, but GetcharacterSkinId cannot choose it.
    if (record->characterId.empty()) continue;
    // File order is kept within each character, and GetcharacterSkinId depends on it because the
    // first condition met wins.
    skinConditionDict[record->characterId].push_back(record);
  }

  // The relationship steps: a first step at 0 points, then one per gift entry.
  lv::OrderedMap<std::string, NpcRelationshipData> relationshipDict;
  // Step ids count on across all relations, since each takes the map's size before insertion. If
  // the first NPC has relation "r" with gifts at 10 and 30 points, its steps are r_0, r_10 and
  // r_30 with ids 0, 1 and 2, and the next NPC starts at 3.
  const auto addStep = [&relationshipDict](const std::string& relationId, std::int32_t point, std::string rewardId,
                                           std::int32_t rewardAmount) {
    NpcRelationshipData step;
    step.id = static_cast<std::int32_t>(relationshipDict.size());
    step.relationId = relationId;
    step.point = point;
    step.rewardId = std::move(rewardId);
    step.rewardAmount = rewardAmount;
    step.dialogId = relationId + "_" + std::to_string(point);
    std::string key = step.dialogId;
    // The key joins relation and points, so two NPCs sharing a relationId, or a gift at 0 points,
    // collide with an existing step and end the initialisation with an error.
    if (!relationshipDict.TryAdd(key, std::move(step))) {
      throw MasterDataError("NpcDataContainer: the relationship step \"" + key + "\" is given twice");
    }
  };
  for (const auto& [npcId, rawNpc] : *raw) {
    addStep(rawNpc.relationId, 0, std::string(), 0);
    for (const auto& gift : rawNpc.npcRelations)
      addStep(rawNpc.relationId, gift.relationPoint, gift.rewardId, gift.rewardAmount);
  }

  // The looks of the other characters follow the NPC looks.
  std::optional<std::vector<std::optional<CharacterSpineData>>> otherLooks =
      co_await DataResource::GetDataAsync<std::vector<std::optional<CharacterSpineData>>>(
          std::string(CharacterSpineDataPath));
  if (!otherLooks) ThrowUnreadable(CharacterSpineDataPath);
  // Lookups take the first look with a matching id, so appending these makes an NPC look win over
  // another character's look of the same id.
  for (auto& look : ToLooks(*otherLooks, CharacterSpineDataPath)) looks.push_back(std::move(look));

  std::vector<std::shared_ptr<const NpcData>> list;
  list.reserve(npcDatas.size());
  for (const auto& [id, npc] : npcDatas) list.push_back(npc);
  // Nothing below awaits, and the checks that throw MasterDataError all lie above, so such an
  // error leaves the tables of the previous initialisation untouched.
  npcDatas_ = std::move(npcDatas);
  npcDatasList_ = std::move(list);
  characterSpineDatas_ = std::move(looks);
  allSkinCondition_ = std::move(allSkinCondition);
  skinConditionDict_ = std::move(skinConditionDict);
  relationshipDict_ = std::move(relationshipDict);
  co_return true;
}

std::shared_ptr<const NpcData> NpcDataContainer::GetNpcDataById(std::string_view id) const {
  const auto* found = npcDatas_.Find(std::string(id));
  return found ? *found : nullptr;
}

std::vector<NpcRelationshipData> NpcDataContainer::GetNpcRelationshipDataList(std::string_view relationId) const {
  std::vector<NpcRelationshipData> steps;
  for (const auto& [key, step] : relationshipDict_) {
    if (step.relationId == relationId) steps.push_back(step);
  }
  // The map holds steps in table order, which need not be ascending. The methods below rely on
  // this sort: they take the last step as the maximum and search for the highest step reached.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const NpcRelationshipData& a, const NpcRelationshipData& b) { return a.point < b.point; });
  return steps;
}

std::int32_t NpcDataContainer::GetMaxRelationShipPoint(std::string_view relationId) const {
  const auto steps = GetNpcRelationshipDataList(relationId);
  return steps.empty() ? 0 : steps.back().point;
}

std::optional<NpcRelationshipData> NpcDataContainer::GetCurrentRelationshipData(std::string_view relationId,
                                                                                std::int32_t relationshipPoint) const {
  const auto steps = GetNpcRelationshipDataList(relationId);
  if (steps.empty()) return std::nullopt;
  // Searching from the top finds the highest step reached: with steps at 0, 10 and 30, 25 points
  // give the step at 10.
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    if (step->point <= relationshipPoint) return *step;
  }
  // Reached only when the points lie below every step, which for a known relation means a negative
  // value, as InitAsync gives each relation a step at 0.
  return steps.front();
}

std::int32_t NpcDataContainer::GetRelationshipStepWith(std::string_view relationId,
                                                       std::int32_t relationshipPoint) const {
  const auto steps = GetNpcRelationshipDataList(relationId);
  // The index runs one ahead so that the unsigned counter can stop at 0 without wrapping. The
  // result is the position within this relation, not the step's id: steps at 0, 10 and 30 with 25
  // points give 1. An unknown relation also gives 0.
  for (std::size_t i = steps.size(); i > 0; --i) {
    if (steps[i - 1].point <= relationshipPoint) return static_cast<std::int32_t>(i - 1);
  }
  return 0;
}

std::string NpcDataContainer::GetCurrentRelationshipDialog(std::string_view relationId,
                                                           std::int32_t relationshipPoint) const {
  // The local copy must live until the return, because passed points into it.
  const auto steps = GetNpcRelationshipDataList(relationId);
  const NpcRelationshipData* passed = nullptr;
  for (const auto& step : steps) {
    // Ascending order allows stopping at the first step out of reach. Unlike
    // GetCurrentRelationshipData, points below the first step give an empty text instead of that
    // step.
    if (step.point > relationshipPoint || step.dialogId.empty()) break;
    passed = &step;
  }
  return passed ? LocalizationSystem::GetNpcGreetingDialog(passed->dialogId) : std::string();
}

std::string NpcDataContainer::GetcharacterSkinId(std::string_view npcId,
                                                 const QuestFinishedQuery& isQuestFinished) const {
  if (skinConditionDict_) {
    if (const SkinConditionList* conditions = skinConditionDict_->Find(std::string(npcId))) {
      for (const auto& condition : *conditions) {
        const std::string& questId = condition->FinishedQuestId();
        const bool finished = isQuestFinished && isQuestFinished(questId);
        // A condition holds when its quest is finished, or, with IsCheckUnfinished, when it is
        // not. Without a query each quest counts as unfinished, so only conditions of the second
        // kind can hold.
        if (finished != condition->IsCheckUnfinished()) return condition->skinId;
      }
    }
  }
  // With no condition met, the NPC's own id serves as the skin id, so its default look is the one
  // stored under that id.
  return std::string(npcId);
}

const ItemDataContainer& NpcDataContainer::Items() const {
  // A container set on this object takes precedence; the global database is consulted only without
  // one.
  return itemDataContainer_ ? *itemDataContainer_ : GameDatabase::Instance().ItemDataContainer();
}

bool NpcDataContainer::TryGetCharacterAvatarData(std::string_view characterId, AvatarData& avatarData,
                                                 std::shared_ptr<const CharacterSpineData>& spineData,
                                                 std::string& skinId, const QuestFinishedQuery& isQuestFinished) const {
  // The outputs are set before the first exit, so a false result still reports the chosen skin id
  // and carries no values left from the caller.
  skinId = GetcharacterSkinId(characterId, isQuestFinished);
  avatarData = AvatarData();
  spineData = nullptr;
  if (!characterSpineDatas_) return false;
  std::shared_ptr<const CharacterSpineData> look;
  for (const auto& candidate : *characterSpineDatas_) {
    if (candidate->id == skinId) {
      look = candidate;
      break;
    }
  }
  if (!look) return false;
  // Only the pointer is taken under the lock. The hooks run outside it, so a hook may add or
  // remove hooks without deadlock, and the change applies from the next lookup.
  std::shared_ptr<const HookList> hooks;
  {
    std::lock_guard lock(hooksMutex_);
    hooks = onOverrideNpcSpineData_;
  }
  if (!hooks->empty()) {
    std::shared_ptr<const CharacterSpineData> replaced = look;
    // Each hook receives the original look, not the previous hook's result, so the result of the
    // hook added last is the one used, even if it is null.
    for (const auto& [id, hook] : *hooks) replaced = hook(look);
    look = replaced;
  }
  spineData = look;
  // spineData is already set here, so a look that names no items returns false yet still hands the
  // caller its spine data.
  if (!look || (look->appearance.empty() && look->costume.empty())) return false;

  const ItemDataContainer& items = Items();
  const auto addItems = [&items, &skinId](const std::string& list, ItemType type, auto& slots) {
    for (const auto& itemId : SplitAtCommas(list)) {
      if (itemId.empty()) continue;
      const std::optional<CategoryData> category = items.TryGetCategoryFromItemId(itemId);
      // Unknown items and items of the other type are passed over silently, but two items for one
      // subtype are an error, since a slot holds a single id.
      if (!category || category->type != type) continue;
      if (slots.Find(category->subtype) != nullptr) {
        throw MasterDataError("NpcDataContainer: the look " + skinId + " names two items of the subtype of " + itemId);
      }
      slots.Set(category->subtype, itemId);
    }
  };
  // Filling a separate object means that an error thrown by addItems leaves avatarData empty, not
  // half built.
  AvatarData built;
  addItems(look->appearance, ItemType::appearance, built.appearances);
  addItems(look->costume, ItemType::costume, built.costumes);
  // A skinColor of "02" gives "shd00001_02_"; an empty one falls back to the default skin item.
  built.skin = look->skinColor.empty() ? std::string(DefaultSkinItemId) : "shd00001_" + look->skinColor + "_";
  avatarData = std::move(built);
  return true;
}

std::string NpcDataContainer::GetNpcNameBySkin(std::string_view skinId) const {
  if (!skinConditionDict_ || !allSkinCondition_) return {};
  for (const auto& condition : *allSkinCondition_) {
    if (condition->skinId != skinId) continue;
    const lv::engine::SystemLanguage language = LocalizationSystem::GetCurrentLanguage();
    if (language == lv::engine::SystemLanguage::English) return condition->npcName_en;
    if (language == lv::engine::SystemLanguage::Thai) return condition->npcName_th;
    // The first condition with this skin settles the answer: a language other than English or Thai
    // gives an empty name, and later conditions are not tried.
    return {};
  }
  return {};
}

std::vector<std::string> NpcDataContainer::GetEffectedNpcSkinChangeByFinishingQuestId(std::string_view questId) const {
  std::vector<std::string> characters;
  if (!skinConditionDict_) return characters;
  for (const auto& [characterId, conditions] : *skinConditionDict_) {
    for (const auto& condition : conditions) {
      // A character is listed once per matching condition, so it can appear more than once.
      // Conditions that check for an unfinished quest count too, as finishing the quest ends them.
      if (condition->FinishedQuestId() == questId) characters.push_back(condition->characterId);
    }
  }
  return characters;
}

NpcDataContainer::HookId NpcDataContainer::AddOverrideNpcSpineDataHook(OnOverrideNpcSpineData hook) {
  std::lock_guard lock(hooksMutex_);
  // The list is copied and replaced, never changed in place, because a lookup may be walking the
  // old one without the lock.
  auto hooks = std::make_shared<HookList>(*onOverrideNpcSpineData_);
  // Ids only count up and are not reused after a removal, so an old id cannot remove a newer hook.
  const HookId id = nextHookId_++;
  hooks->emplace_back(id, std::move(hook));
  onOverrideNpcSpineData_ = std::move(hooks);
  return id;
}

void NpcDataContainer::RemoveOverrideNpcSpineDataHook(HookId id) {
  std::lock_guard lock(hooksMutex_);
  auto hooks = std::make_shared<HookList>(*onOverrideNpcSpineData_);
  // An unknown id removes nothing. A lookup that took the list earlier can still call the removed
  // hook after this returns, so whatever the hook captures has to outlive that call.
  std::erase_if(*hooks, [id](const auto& entry) { return entry.first == id; });
  onOverrideNpcSpineData_ = std::move(hooks);
}

}  // namespace Lumaville

/*
 * Builds quest masters from storage records and fills in the parts that depend on other data only
 * when asked. Convert needs the type first, since the uid is computed from it, and then the uid,
 * which it passes on to the requirements and conditions. The talking NPCs wait for the dialogue
 * lines and are worked out on the first IsMultipleNpcTalk; a runtime record fetches its conditions
 * from the manager on the first GetProgress.
 */
#include "quest/core/quest_master_data.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "data/dialogue_master_data.hpp"
#include "data/quest_data_container.hpp"
#include "engine/debug.hpp"
#include "quest/quest_manager.hpp"

namespace Lumaville {

// Types count from 1 and texts from 0, so type 2 reads texts[1]; 0 and anything above Total give
// an empty string.
std::string QuestType::ToString() const { return type >= 1 && type <= Total ? std::string(texts[type - 1]) : std::string(); }

QuestType QuestType::GetTypeFromCategory(std::string_view category) {
  for (std::uint32_t i = 0; i < Total; ++i) {
    if (texts[i] == category) return QuestType(i + 1);
  }
  lv::engine::Debug::LogError("QuestManager category " + std::string(category) + " not found");
  return QuestType();
}

std::vector<RecieveQuestItem> RecieveQuestItem::Convert(const std::vector<RawQuestItemRecieveData>* rawDatas) {
  std::vector<RecieveQuestItem> items;
  if (!rawDatas) return items;
  for (const RawQuestItemRecieveData& raw : *rawDatas) {
    RecieveQuestItem item;
    item.itemId = raw.itemId;
    item.count = raw.amount;
    item.dialogSaveKeys = raw.dialogSaveKeys;
    items.push_back(std::move(item));
  }
  return items;
}

// With type 2, a three-character prefix followed by "0012" gives 12 + 2 x 10000 = 20012.
std::uint32_t QuestMasterData::GetIdFromQuestId(std::string_view questId, std::uint32_t type) {
  const auto failed = [&] {
    lv::engine::Debug::LogError("QuestManager parse quest id failed: " + std::string(questId));
    return 0u;
  };
  if (questId.size() <= QuestIdPrefixCharactersLength) return failed();
  const std::string_view rest = questId.substr(QuestIdPrefixCharactersLength);
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
  // The parse stops at the first non-digit without an error, so the end is compared too; otherwise
  // "12a" would pass as 12.
  if (error != std::errc() || end != rest.data() + rest.size()) return failed();
  // Summed in 64 bits so that an overflow can be seen: type 429497 gives 4294970000, above the
  // 32-bit limit, where 32-bit arithmetic would wrap unnoticed.
  const std::uint64_t uid = static_cast<std::uint64_t>(number) + static_cast<std::uint64_t>(type) * QuestIdMultiplier;
  if (uid > std::numeric_limits<std::uint32_t>::max()) return failed();
  return static_cast<std::uint32_t>(uid);
}

std::shared_ptr<QuestMasterData> QuestMasterData::Convert(const QuestPrototypeData& rawData, bool) {
  // Checked first because the start and end times are read through the requirement below.
  if (!rawData.requirement) return nullptr;
  const QuestType type = QuestType::GetTypeFromCategory(rawData.category);
  const std::uint32_t uid = GetIdFromQuestId(rawData.questId, type.type);
  if (uid == 0) return nullptr;
  auto master = std::make_shared<QuestMasterData>();
  master->id = uid;
  master->questId = rawData.questId;
  master->type = type.type;
  master->duration = rawData.duration;
  master->npcId = rawData.npcId;
  // None marks the NPC list as not built yet and makes IsMultipleNpcTalk build it.
  master->npcTalkType = QuestNpcTalkType::None;
  master->repeatability = rawData.repeat;
  master->startAt = rawData.requirement->startAt;
  master->endAt = rawData.requirement->endAt;
  master->requirements = QuestRequirement::Convert(&*rawData.requirement, rawData.questId, uid);
  master->questConditions = QuestCondition::Convert(&rawData.conditions, rawData.questId, uid);
  master->recieveQuestItems = RecieveQuestItem::Convert(rawData.recievedItems ? &*rawData.recievedItems : nullptr);
  return master;
}

void QuestMasterData::InitNpcList(const std::vector<std::shared_ptr<DialogueMasterData>>& lines) {
  std::vector<std::string> talkers;
  std::string end;
  for (const auto& line : lines) {
    if (!line) continue;
    if (std::find(talkers.begin(), talkers.end(), line->npcStart) == talkers.end()) talkers.push_back(line->npcStart);
    // Lines starting at A, B, A with the reward on the last give the list A, B and the end A;
    // without a reward line the end is B. With several reward lines the last one counts.
    if (QuestDialogStatus::GetQuestDialogStatus(line->status) == QuestDialogStatus::Reward) end = line->npcStart;
  }
  if (talkers.empty()) return;
  npcTalkList = talkers;
  npcTalkStart = talkers.front();
  npcTalkEnd = end.empty() ? talkers.back() : end;
  npcTalkType = talkers.size() > 1 ? QuestNpcTalkType::Multiple : QuestNpcTalkType::Single;
}

bool QuestMasterData::IsMultipleNpcTalk() {
  const QuestManager& manager = QuestManager::Instance();
  if (!manager.hooks().questDialogs) {
    lv::engine::Debug::LogError("Please wait for DialogManager to finish initialized before calling this. >> Returning false.");
    return false;
  }
  // If there are no lines the type stays None, so the next call tries again.
  if (npcTalkType == QuestNpcTalkType::None) InitNpcList(manager.hooks().questDialogs(questId));
  return npcTalkType == QuestNpcTalkType::Multiple;
}

bool BaseQuestData::IsAvailable() const { return status != QuestStatus::Locked; }

void QuestData::GetProgress(std::vector<std::shared_ptr<QuestCondition>>& outConditions, std::vector<float>& progress) {
  if (!isConditionListed) {
    if (const auto master = QuestManager::Instance().GetData(id)) conditions = master->questConditions;
    isConditionListed = true;
  }
  // Both outputs are replaced and have the same length, so index i means the same condition in
  // each.
  outConditions = conditions;
  progress.assign(conditions.size(), 0.f);
}

}  // namespace Lumaville

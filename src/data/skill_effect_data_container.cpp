// The skill-effect container: skills joined with their local extra data, consumables, effects and
// the soak table.
#include "data/skill_effect_data_container.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

#include "base/format.hpp"
#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

// A local data file that gave nothing: an error line naming it, and false.
bool MissingFile(std::string_view key) {
  lv::engine::Debug::LogError("SkillEffectDataContainer: the local data file " + std::string(key) +
                              " is missing or unreadable");
  return false;
}

}  // namespace

void SkillEffectDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<SkillRecords>>(
      std::string(SkillsKey),
      [this](std::optional<SkillRecords> skills) { return ReadSkillStorageData(std::move(skills)); }));
  storageInitializeObjects.push_back(MakeRequest<std::optional<ConsumeMap>>(
      std::string(ConsumesKey),
      [this](std::optional<ConsumeMap> consumes) { return ReadConsumeStorageData(std::move(consumes)); }));
}

bool SkillEffectDataContainer::ReadSkillStorageData(std::optional<SkillRecords> skills) {
  // An empty skill table is refused just like a missing one, and the earlier skills stay.
  // Consumables differ: there an empty map is accepted and stored.
  if (!skills || skills->empty()) {
    lv::engine::Debug::LogError("SkillEffectDataContainer: \"Skills\" holds no skill");
    return false;
  }
  SkillMap shared;
  shared.Reserve(skills->size());
  // Skills are held by shared pointer so that InitAsync can file the same object under a system
  // and update it in place. After a new skill load the system maps still hold the earlier objects
  // until InitAsync runs again.
  for (auto& [id, skill] : *skills) shared.Set(id, std::make_shared<SkillMasterData>(std::move(skill)));
  allSkillDict_ = std::move(shared);
  return true;
}

bool SkillEffectDataContainer::ReadConsumeStorageData(std::optional<ConsumeMap> consumes) {
  if (!consumes) {
    lv::engine::Debug::LogError("SkillEffectDataContainer: \"Consumes\" has no value");
    return false;
  }
  consumeSkillDict_ = std::move(*consumes);
  return true;
}

namespace {

// A change to one skill, held back until every local file has been checked.
struct SkillUpdate {
  std::shared_ptr<SkillMasterData> skill;
  eTargetSystem system;
  std::string result;
};

}  // namespace

// Names the same three files, with the same record types, that InitAsync loads; keep the two in
// step.
void ReadLocalDataAhead(const SkillEffectDataContainer&) {
  DataResource::ReadAhead<std::vector<std::optional<SkillExtraMasterData>>>(SkillEffectDataContainer::SkillDataPath);
  DataResource::ReadAhead<std::vector<std::optional<EffectMasterData>>>(SkillEffectDataContainer::EffectDataPath);
  DataResource::ReadAhead<std::vector<std::optional<OnsenSoakDataMasterdata>>>(SkillEffectDataContainer::OnsenSoakDataPath);
}

// Joins the local files with the skills from storage, so ReadSkillStorageData must have run first;
// without skills the three system maps come out empty. Everything is built in local variables and
// moved into the members at the end. A missing file (false) or a bad entry (exception) therefore
// leaves the skills and maps as they were.
lv::engine::Task<bool> SkillEffectDataContainer::InitAsync() {
  // A null entry of a local file reads as none and is refused below.
  auto extras =
      co_await DataResource::GetDataAsync<std::vector<std::optional<SkillExtraMasterData>>>(std::string(SkillDataPath));
  if (!extras) co_return MissingFile(SkillDataPath);
  auto effects =
      co_await DataResource::GetDataAsync<std::vector<std::optional<EffectMasterData>>>(std::string(EffectDataPath));
  if (!effects) co_return MissingFile(EffectDataPath);
  auto soaks = co_await DataResource::GetDataAsync<std::vector<std::optional<OnsenSoakDataMasterdata>>>(
      std::string(OnsenSoakDataPath));
  if (!soaks) co_return MissingFile(OnsenSoakDataPath);

  // Skills: each extra entry updates the skill storage sent and files it under its system.
  SkillMap onsen;
  SkillMap vip;
  SkillMap career;
  std::vector<SkillUpdate> updates;
  for (std::size_t i = 0; i < extras->size(); ++i) {
    const auto& entry = (*extras)[i];
    if (!entry) throw std::invalid_argument(lv::Format("{0}: entry {1} is empty", SkillDataPath, i));
    if (entry->skillId.empty()) continue;
    const std::shared_ptr<SkillMasterData>* skill = allSkillDict_.Find(entry->skillId);
    // Extra data for a skill that storage did not send is passed over, not treated as an error.
    if (!skill) continue;
    // The pointer leads to the live skill that GetSkillData hands out, so the new values are noted
    // here and written after the last check.
    updates.push_back(SkillUpdate{*skill, entry->system, entry->result});
    // A system other than these three has no map of its own, but its skill still receives the
    // system and result.
    SkillMap* target = entry->system == eTargetSystem::Onsen         ? &onsen
                       : entry->system == eTargetSystem::Vip         ? &vip
                       : entry->system == eTargetSystem::CareerSkill ? &career
                                                                     : nullptr;
    // Duplicates are judged per system: a skill listed for Onsen and for Vip goes into both maps,
    // while two Onsen entries for it throw.
    if (target && !target->TryAdd(entry->skillId, *skill)) {
      throw std::invalid_argument(lv::Format("{0}: skill {1} is listed twice for system {2}", SkillDataPath,
                                             entry->skillId, lv::EnumToString(entry->system)));
    }
  }

  EffectMap effectMap;
  for (std::size_t i = 0; i < effects->size(); ++i) {
    const auto& effect = (*effects)[i];
    // Unlike the other two files, a null entry here is skipped, as is an effect without an id.
    if (!effect || effect->id.empty()) continue;
    if (!effectMap.TryAdd(effect->id, *effect)) {
      throw std::invalid_argument(lv::Format("{0}: effect {1} is listed twice", EffectDataPath, effect->id));
    }
  }

  SoakMap soakMap;
  for (std::size_t i = 0; i < soaks->size(); ++i) {
    const auto& soak = (*soaks)[i];
    if (!soak) throw std::invalid_argument(lv::Format("{0}: entry {1} is empty", OnsenSoakDataPath, i));
    // The duration is the key, so two entries with the same duration would compete for one place;
    // the load stops instead of choosing one.
    if (!soakMap.TryAdd(soak->soakDuration, *soak)) {
      throw std::invalid_argument(
          lv::Format("{0}: soak duration {1} is listed twice", OnsenSoakDataPath, soak->soakDuration));
    }
  }

  // From here on nothing is checked any more and the results are put in place. Updates run in file
  // order, so a skill listed for two systems ends with the system and result of its later entry.
  for (auto& update : updates) {
    update.skill->system = update.system;
    update.skill->result = std::move(update.result);
  }
  onsenSkillDict_ = std::move(onsen);
  vipSkillDict_ = std::move(vip);
  careerDataDict_ = std::move(career);
  allEffectDict_ = std::move(effectMap);
  onsenSoakTimeDict_ = std::move(soakMap);
  co_return true;
}

// Until InitAsync has finished, the skill found here lacks the system and result from the local
// file.
const SkillMasterData* SkillEffectDataContainer::GetSkillData(std::string_view skillId) const {
  const auto* skill = allSkillDict_.Find(skillId);
  return skill ? skill->get() : nullptr;
}

const EffectMasterData* SkillEffectDataContainer::GetEffectData(std::string_view effectId) const {
  return allEffectDict_.Find(effectId);
}

const ConsumeSkillData* SkillEffectDataContainer::GetConsumeSkillDataFromFood(std::string_view consumeId) const {
  if (!consumeSkillDict_) return nullptr;
  return consumeSkillDict_->Find(consumeId);
}

std::string SkillEffectDataContainer::GetSkillStackIdFromSkillId(std::string_view skillId) const {
  if (!consumeSkillDict_) return {};
  // The map is keyed by consumable id, so finding a skill means walking it; the first consumable
  // with that skill decides. An empty text can mean no consumables, no match or a match whose
  // stackId is empty.
  for (const auto& [id, consume] : *consumeSkillDict_) {
    if (consume.skillId == skillId) return consume.stackId;
  }
  return {};
}

}  // namespace Lumaville

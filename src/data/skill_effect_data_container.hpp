#pragma once
// SkillEffectDataContainer: skills ("Static"/"Skills", joined with a local extra file and indexed by
// granting system), consumables ("Static"/"Consumes"), effects and the hot-spring soak table.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/records/npc_records.hpp"
#include "data/skill_effect_records.hpp"
#include "engine/tasks.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class SkillEffectDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view SkillsKey = MasterTables::kSkills;
  static constexpr std::string_view ConsumesKey = MasterTables::kConsumes;
  static constexpr std::string_view SkillDataPath = "Data/SkillLoadedMasterData";
  static constexpr std::string_view EffectDataPath = "Data/EffectLoadedMasterData";
  static constexpr std::string_view OnsenSoakDataPath = "Data/OnsenSoakLoadedData";

  // Skill records are shared between AllSkillDict and the system maps; callers only read them.
  using SkillMap = lv::OrderedMap<std::string, std::shared_ptr<SkillMasterData>>;
  using SkillRecords = lv::OrderedMap<std::string, SkillMasterData>;
  using ConsumeMap = lv::OrderedMap<std::string, ConsumeSkillData>;
  using EffectMap = lv::OrderedMap<std::string, EffectMasterData>;
  using SoakMap = lv::OrderedMap<std::int32_t, OnsenSoakDataMasterdata>;

  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Loads the three local files, then joins the extra data onto the skills and rebuilds every map
  // at once: a missing file is false, a bad entry (see the .cpp) throws std::invalid_argument, and
  // either way the maps stay as they were.
  lv::engine::Task<bool> InitAsync() override;

  // True when the map holds at least one skill; otherwise false and the skills stay as they were.
  // Worker thread.
  bool ReadSkillStorageData(std::optional<SkillRecords> skills);
  // True when the map is present (an empty one is accepted). Worker thread.
  bool ReadConsumeStorageData(std::optional<ConsumeMap> consumes);

  const SkillMasterData* GetSkillData(std::string_view skillId) const;
  const EffectMasterData* GetEffectData(std::string_view effectId) const;
  // None before any consumable map was stored or for an unknown id.
  const ConsumeSkillData* GetConsumeSkillDataFromFood(std::string_view consumeId) const;
  // The stack of the first consumable (in storage order) granting the skill; empty when none.
  std::string GetSkillStackIdFromSkillId(std::string_view skillId) const;

  const SkillMap& AllSkillDict() const { return allSkillDict_; }
  const EffectMap& AllEffectDict() const { return allEffectDict_; }
  const SkillMap& VipSkillDict() const { return vipSkillDict_; }
  const SkillMap& CareerDataDict() const { return careerDataDict_; }
  const SkillMap& OnsenSkillDict() const { return onsenSkillDict_; }
  // In file order: the first entry is the shortest soak, the last the longest.
  const SoakMap& OnsenSoakTimeDict() const { return onsenSoakTimeDict_; }

 private:
  SkillMap allSkillDict_;
  std::optional<ConsumeMap> consumeSkillDict_;
  EffectMap allEffectDict_;
  SkillMap onsenSkillDict_;
  SkillMap vipSkillDict_;
  SkillMap careerDataDict_;
  SoakMap onsenSoakTimeDict_;
};

}  // namespace Lumaville

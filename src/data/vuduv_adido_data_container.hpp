#pragma once
// VuduvAdidoDataContainer: the master data of the VuduvAdido party game ("Static"/
// "MinigameVuduvAdido", one VuduvAdidoData record): the players' base stats and the ghosts' skills
// by id. The ghost and stage tables are the server's and are not kept.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "data/base_data_container.hpp"
#include "data/records/stats.hpp"
#include "data/records/vuduvadido/vuduvadido_master_records.hpp"
#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class VuduvAdidoDataContainer : public ::Lumaville::BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kMinigameVuduvAdido;
  static constexpr std::string_view YukiSlowSkillId = "skill_002";

  // One request: "Static"/"MinigameVuduvAdido" as a VuduvAdidoData, received by ReadStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // False for an absent record (the previous content stays); otherwise keeps playerStat and adds
  // every skill under its id unless the id is kept already (the first of equal ids wins). Worker
  // thread.
  bool ReadStorageData(std::optional<::Lumaville::VuduvAdidoData> data);

  // A copy of the players' base stats: the caller may change it.
  Stats DefaultStatsPlayer() const;
  // The touch of a baby ghost ("ghost_001", "ghost_021"): its skill's duration and reduce amount,
  // reducing "BabyGhostTouch" or "VisionBlind"; none for any other ghost or a skill the master
  // data lacks.
  std::optional<GhostActiveSkillMessage> GetGhostSkill(std::string_view ghostId) const;
  // The skill's duration and reduce amount; none (with an error line) for a skill the master data
  // lacks.
  std::optional<GhostActiveSkillMessage> GhostSkill(std::string_view skillId) const;
  // The reduce amount of "skill_002" (the slow in the room of "ghost_014"); 0 when it is missing.
  float GetYukiReduceSpeed() const;

  // The skills kept, by id.
  std::map<std::string, ::Lumaville::GhostSkill, std::less<>> skillDatas() const;

 private:
  mutable std::mutex mutex_;
  Stats stats_ref_;
  std::map<std::string, ::Lumaville::GhostSkill, std::less<>> skillDatas_;
};

}  // namespace Lumaville

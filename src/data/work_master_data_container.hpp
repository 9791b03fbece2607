#pragma once
// WorkMasterDataContainer: the work-board jobs of "Static"/"WorkBoards" by job id and by career, and
// the animation a character plays while doing a job (local file "Data/WorkAnimationData").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/career_records.hpp"
#include "data/records/work_records.hpp"
#include "engine/tasks.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class WorkMasterDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kWorkBoards;
  static constexpr std::string_view WorkAnimationDataPath = "Data/WorkAnimationData";

  using WorkMap = lv::OrderedMap<std::string, WorkBoardWorkData>;
  // Jobs are listed by career as pointers into the job map.
  using CareerIndex = lv::OrderedMap<std::string, std::vector<const WorkBoardWorkData*>>;
  using AnimationMap = lv::OrderedMap<std::string, WorkAnimationData>;

  WorkMasterDataContainer() = default;
  // The career index points into the job map: not copied.
  WorkMasterDataContainer(const WorkMasterDataContainer&) = delete;
  WorkMasterDataContainer& operator=(const WorkMasterDataContainer&) = delete;

  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // The result of InitWorkAnimation.
  lv::engine::Task<bool> InitAsync() override;

  // Stores the jobs and lists them by the member name of their career; true, also for an empty map.
  // No map throws std::invalid_argument and keeps the jobs. Worker thread.
  bool InitworkDataDict(std::optional<WorkMap> jobs);
  // Loads the animations by job id: false when the file is missing; an empty entry or an id given
  // twice throws std::invalid_argument. Either way the animations stay as they were.
  lv::engine::Task<bool> InitWorkAnimation();

  const WorkBoardWorkData* GetWorkBoardWorkDataById(std::string_view workId) const;
  // The jobs of a career in storage order; none for a career without jobs.
  const std::vector<const WorkBoardWorkData*>* GetWorkBoardWorkDataByCareer(std::string_view careerId) const;
  const WorkAnimationData* GetWorkAnimationData(std::string_view workId) const;

  const WorkMap& WorkDataDictById() const { return workDataDictById; }
  const AnimationMap& AnimationDictByWorkUid() const { return animationDictByWorkUid; }

 private:
  WorkMap workDataDictById;
  CareerIndex workDataDictByCareer;
  AnimationMap animationDictByWorkUid;
};

}  // namespace Lumaville

#pragma once
// A small framework for a player's jobs: the master record of a job, the player's progress in it,
// and a controller that holds the player's jobs, switches the current one and adds experience with
// level-ups against the job levels of the level tables. A job kind derives its records and its
// controller (the hooks OnChangedJob and OnLevelUp). Main thread.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/game_database.hpp"
#include "data/stamina_and_exp_data_container.hpp"
#include "work/work_town.hpp"

namespace Lumaville {

struct BaseJobMasterData {
  virtual ~BaseJobMasterData() = default;
  std::uint32_t id = 0;
  std::string jobId;
  std::string name;
  std::string description;
  std::uint32_t tier = 0;
  std::vector<std::uint32_t> previousIds;
  std::vector<std::uint32_t> nextIds;
  std::vector<std::uint32_t> abilities;
};

struct BaseJobData {
  virtual ~BaseJobData() = default;
  std::uint32_t id = 0;
  std::int32_t level = 0;
  std::int64_t xp = 0;
  bool active = false;
  bool available = false;
  // The job's id (a derived record may compute it).
  virtual std::string JobId() const { return jobId; }
  virtual void SetJobId(std::string value) { jobId = std::move(value); }

 protected:
  std::string jobId;
};

template <class T1, class T2>
class BaseJobController {
  static_assert(std::is_base_of_v<BaseJobMasterData, T1>, "T1 is a job master record");
  static_assert(std::is_base_of_v<BaseJobData, T2>, "T2 is a job record");

 public:
  virtual ~BaseJobController() = default;

  // The master records and the first job (not made current; the previous current job is gone with
  // the previous jobs).
  virtual void Init(std::uint32_t id, T2 data, std::map<std::uint32_t, T1> masters) {
    currentJobData_ = nullptr;
    currentMasterData_ = nullptr;
    dataDict.clear();
    masterDict = std::move(masters);
    AddJob(id, std::move(data));
  }
  // Adds the job; an id already held throws std::invalid_argument.
  void AddJob(std::uint32_t id, T2 data) {
    if (!dataDict.emplace(id, std::move(data)).second) {
      throw std::invalid_argument("The job " + std::to_string(id) + " is held already");
    }
  }
  // Removes the job when held; the current job removed leaves none current.
  void RemoveJob(std::uint32_t id) {
    const auto found = dataDict.find(id);
    if (found == dataDict.end()) return;
    if (&found->second == currentJobData_) currentJobData_ = nullptr;
    dataDict.erase(found);
  }

  // Makes the held job current (its master record too, when there is one); false and nothing
  // changed for a job not held.
  bool ChangeJob(std::uint32_t id) {
    const auto found = dataDict.find(id);
    if (found == dataDict.end()) return false;
    if (const auto master = masterDict.find(id); master != masterDict.end()) currentMasterData_ = &master->second;
    currentJobData_ = &found->second;
    currentId_ = id;
    currentJobId_ = found->second.JobId();
    OnChangedJob();
    return true;
  }

  // Adds experience to the current job (never below 0), then spends the requirement of the job
  // level held at the call (the career's job-level row) for each level it covers, calling
  // OnLevelUp for each. A requirement of 0 or less, or no row, gains no level. Nothing without a
  // current job.
  void AddXp(std::string_view careerId, std::int64_t amount) {
    T2* job = currentJobData_;
    if (job == nullptr) return;
    job->xp = job->xp + amount < 0 ? 0 : job->xp + amount;
    const BaseLevelData* row = WorkTown::Database().StaminaAndExpDataContainer().GetJobLevelData(careerId, job->level);
    const std::int64_t requirement = row ? static_cast<std::int64_t>(row->expRequirment) : 0;
    if (requirement <= 0) return;
    while (job->xp >= requirement) {
      job->xp -= requirement;
      job->level += 1;
      OnLevelUp();
    }
  }
  // The current job's experience; nothing without a current job.
  void SetXp(std::int64_t amount) {
    if (currentJobData_ != nullptr) currentJobData_->xp = amount;
  }

  std::uint32_t CurrentId() const { return currentId_; }
  const std::string& CurrentJobId() const { return currentJobId_; }
  // None before the first ChangeJob (and after the current job was removed).
  const T2* CurrentJobData() const { return currentJobData_; }
  const T1* CurrentMasterData() const { return currentMasterData_; }

 protected:
  virtual void OnChangedJob() = 0;
  virtual void OnLevelUp() = 0;

  std::map<std::uint32_t, T2> dataDict;
  std::map<std::uint32_t, T1> masterDict;

 private:
  std::uint32_t currentId_ = 0;
  std::string currentJobId_;
  T2* currentJobData_ = nullptr;
  const T1* currentMasterData_ = nullptr;
};

}  // namespace Lumaville

// The work container: jobs by id and by career, and the job animations.
#include "data/work_master_data_container.hpp"

#include <stdexcept>
#include <utility>

#include "base/format.hpp"
#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

// A local data file that gave nothing: an error line naming it, and false.
bool MissingFile(std::string_view key) {
  // Logging and returning false together lets a loader report the failure and end in one
  // statement.
  lv::engine::Debug::LogError("WorkMasterDataContainer: the local data file " + std::string(key) +
                              " is missing or unreadable");
  return false;
}

}  // namespace

void WorkMasterDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<WorkMap>>(
      std::string(StorageKey), [this](std::optional<WorkMap> jobs) { return InitworkDataDict(std::move(jobs)); }));
}

bool WorkMasterDataContainer::InitworkDataDict(std::optional<WorkMap> jobs) {
  if (!jobs) throw std::invalid_argument("WorkBoards: the storage value is empty");
  // The index points into the map it is built with; both are moved in together (moving the map
  // keeps its entries where they are).
  WorkMap byId = std::move(*jobs);
  CareerIndex byCareer;
  // Iterates by reference because the addresses of the map's own entries go into the index; a
  // copied job would leave dangling pointers.
  for (const auto& [id, job] : byId) {
    // The index is keyed by the enum's text, so GetWorkBoardWorkDataByCareer has to be given that
    // same text.
    const std::string key = lv::EnumToString(job.career);
    std::vector<const WorkBoardWorkData*>* list = byCareer.Find(key);
    // The first job of a career creates its list. Jobs 1, 2, 3 with careers X, Y, X give X the
    // jobs 1 and 3, and Y the job 2.
    if (!list) list = &byCareer.Set(key, {});
    list->push_back(&job);
  }
  // These two assignments belong together: after the first, the old index still refers to the jobs
  // just replaced, so no lookup may come between them. Job pointers handed out earlier do not
  // outlive this step either.
  workDataDictById = std::move(byId);
  workDataDictByCareer = std::move(byCareer);
  return true;
}

void ReadLocalDataAhead(const WorkMasterDataContainer&) {
  DataResource::ReadAhead<std::vector<std::optional<WorkAnimationData>>>(WorkMasterDataContainer::WorkAnimationDataPath);
}

lv::engine::Task<bool> WorkMasterDataContainer::InitAsync() {
  const bool loaded = co_await InitWorkAnimation();
  co_return loaded;
}

lv::engine::Task<bool> WorkMasterDataContainer::InitWorkAnimation() {
  auto records = co_await DataResource::GetDataAsync<std::vector<std::optional<WorkAnimationData>>>(
      std::string(WorkAnimationDataPath));
  if (!records) co_return MissingFile(WorkAnimationDataPath);
  AnimationMap animations;
  for (std::size_t i = 0; i < records->size(); ++i) {
    auto& record = (*records)[i];
    if (!record) throw std::invalid_argument(lv::Format("{0}: entry {1} is empty", WorkAnimationDataPath, i));
    // Copied first, because the record is moved in the next statement and the error message still
    // needs the id.
    std::string id = record->workAnimationId;
    // A repeated id ends the load instead of letting one entry win; the partly filled local map is
    // then dropped and the member is not touched.
    if (!animations.TryAdd(id, std::move(*record))) {
      throw std::invalid_argument(lv::Format("{0}: animation {1} is listed twice", WorkAnimationDataPath, id));
    }
  }
  animationDictByWorkUid = std::move(animations);
  co_return true;
}

// Gives null for an unknown id. The pointer refers into the stored map, so it should not be kept
// across another InitworkDataDict.
const WorkBoardWorkData* WorkMasterDataContainer::GetWorkBoardWorkDataById(std::string_view workId) const {
  return workDataDictById.Find(workId);
}

const std::vector<const WorkBoardWorkData*>* WorkMasterDataContainer::GetWorkBoardWorkDataByCareer(
    std::string_view careerId) const {
  // Both the list and the jobs it points to belong to this container and are replaced by the next
  // InitworkDataDict.
  return workDataDictByCareer.Find(careerId);
}

const WorkAnimationData* WorkMasterDataContainer::GetWorkAnimationData(std::string_view workId) const {
  // The map is keyed by each record's workAnimationId, so a job finds its animation only when its
  // id equals that field.
  return animationDictByWorkUid.Find(workId);
}

}  // namespace Lumaville

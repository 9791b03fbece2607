/*
 * Loads the popularity steps from a local file and turns a popularity count into a step id.
 * ReadLocalDataAhead requests the same path and type that InitAsync later awaits, so the two must
 * stay in step. Lookups before a successful load give the empty text.
 */
#include "data/character_profile_data_container.hpp"

#include <utility>

#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/master_data_error.hpp"

namespace Lumaville {

void CharacterProfileDataContainer::AddStaticStorageObjects(StorageRequestList& /*storageInitializeObjects*/) {}

void ReadLocalDataAhead(const CharacterProfileDataContainer&) {
  DataResource::ReadAhead<std::vector<std::optional<PopularData>>>(CharacterProfileDataContainer::PopularDataPath);
}

lv::engine::Task<bool> CharacterProfileDataContainer::InitAsync() {
  std::optional<std::vector<std::optional<PopularData>>> rows =
      co_await DataResource::GetDataAsync<std::vector<std::optional<PopularData>>>(std::string(PopularDataPath));
  if (!rows) co_return false;
  // Steps are gathered in a local list and stored only after the last one passed the null check,
  // so a throw halfway leaves popularDatas_ untouched.
  std::vector<PopularData> steps;
  steps.reserve(rows->size());
  for (std::size_t i = 0; i < rows->size(); ++i) {
    if (!(*rows)[i]) {
      throw MasterDataError("CharacterProfileDataContainer: popularity step " + std::to_string(i) + " is null");
    }
    steps.push_back(std::move(*(*rows)[i]));
  }
  popularDatas_ = std::move(steps);
  co_return true;
}

std::string CharacterProfileDataContainer::GetCurrentPopularId(float popCount) const {
  std::string id;
  if (!popularDatas_) return id;
  for (const auto& step : *popularDatas_) {
    // With points 0, 100 and 500, a count of 250 takes the first two ids and stops at 500, giving
    // the second. Writing the test as a negated >= also makes a NaN count stop at the first step.
    if (!(popCount >= static_cast<float>(step.point))) break;
    id = step.id;
  }
  return id;
}

}  // namespace Lumaville

/*
 * Loads tutorial steps from a local file and hands them out grouped by key. InitAsync passes on
 * the result of SetTutorialDataGroup, which reads rows of optional fields, checks them and turns
 * them into TutorialData. The groups grow in a local dictionary that replaces the member only
 * after the last row has passed. ReadLocalDataAhead names the same path and row type as that later
 * read.
 */
#include "data/tutorial_data_container.hpp"

#include <optional>
#include <utility>

#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/master_data_error.hpp"

namespace Lumaville {

namespace {

// A step as read, so that a step without a key can be told from one with an empty key.
struct TutorialDataRow {
  std::string step;
  std::optional<std::string> key;
  std::string messageId;
  std::string guideType;
  std::string guideKey;
};
LV_JSON_STRUCT(TutorialDataRow, (), (step, key, messageId, guideType, guideKey))

}  // namespace

void TutorialDataContainer::AddStaticStorageObjects(StorageRequestList& /*storageInitializeObjects*/) {}

void ReadLocalDataAhead(const TutorialDataContainer&) {
  DataResource::ReadAhead<std::vector<std::optional<TutorialDataRow>>>(TutorialDataContainer::TutorialDataPath);
}

lv::engine::Task<bool> TutorialDataContainer::InitAsync() {
  bool read = co_await SetTutorialDataGroup();
  co_return read;
}

lv::engine::Task<bool> TutorialDataContainer::SetTutorialDataGroup() {
  std::optional<std::vector<std::optional<TutorialDataRow>>> rows =
      co_await DataResource::GetDataAsync<std::vector<std::optional<TutorialDataRow>>>(std::string(TutorialDataPath));
  if (!rows) co_return false;

  TutorialMessageDict groups;
  // Rows with keys A, B, A become group A with rows 0 and 2, and group B with row 1.
  for (std::size_t i = 0; i < rows->size(); ++i) {
    std::optional<TutorialDataRow>& row = (*rows)[i];
    if (!row) throw MasterDataError("TutorialDataContainer: tutorial step " + std::to_string(i) + " is null");
    if (!row->key) throw MasterDataError("TutorialDataContainer: tutorial step " + std::to_string(i) + " has no key");
    TutorialData step{std::move(row->step), std::move(*row->key), std::move(row->messageId), std::move(row->guideType),
                      std::move(row->guideKey)};
    // The key serves both as the group's name and inside the stored step, so it is copied before
    // the step is moved away.
    const std::string key = step.key;
    groups[key].push_back(std::move(step));
  }
  tutorialMessageDict_ = std::move(groups);
  co_return true;
}

}  // namespace Lumaville

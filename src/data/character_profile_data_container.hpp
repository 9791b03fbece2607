#pragma once
// CharacterProfileDataContainer: the popularity steps of the local file "Data/PopularData". A
// player's popularity count gives the id of the highest step reached, which names the popularity
// icon of profiles, characters and approval details.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/base_data_container.hpp"
#include "data/records/community_records.hpp"

namespace Lumaville {

class CharacterProfileDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view PopularDataPath = "Data/PopularData";

  // Asks for no storage object.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Reads the steps (in ascending point order in the file; not sorted here). A missing or
  // unreadable file yields false, a null step throws MasterDataError; both keep the previous steps.
  // Main thread.
  lv::engine::Task<bool> InitAsync() override;

  // Walks the steps in file order and takes each id while popCount >= its point, stopping at the
  // first step above popCount; the empty text when the first step is not reached (or none loaded).
  std::string GetCurrentPopularId(float popCount) const;

  // The steps of the last load; none before.
  const std::optional<std::vector<PopularData>>& PopularDatas() const { return popularDatas_; }

 private:
  std::optional<std::vector<PopularData>> popularDatas_;
};

}  // namespace Lumaville

#pragma once
// NoticeDataContainer: the notice banners ("Static"/"Banners"), cut down to those whose date window
// holds the current time and put in display order (newest start first). It answers the notice
// banners: the groups with active banners, the active banners of given groups, and the banner
// images still in use (so that the image cache can drop the others).
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/records/notice_records.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class NoticeDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kBanners;
  using BannerMap = lv::OrderedMap<std::string, RawBannerData>;
  using BannerList = std::vector<RawBannerData>;

  // One request: "Static"/"Banners" as a map banner id -> RawBannerData, received by
  // ReadStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // bannerDatas = FilterValidDate of every stored banner in document order (none stored: an empty
  // list); true. The work is done before it returns. Main thread.
  lv::engine::Task<bool> InitAsync() override;
  // Applies the date window and the order again to the stored banners; its InitAsync's result.
  lv::engine::Task<bool> ReInitializeAsync() override;
  // Starts InitAsync without waiting for it.
  void RefreshDatabase();

  // The banners whose window holds now (both ends included), sorted by groupId (ascending, stable)
  // and then by startAt (descending, stable).
  static BannerList FilterValidDate(const BannerList& data);

  // The distinct group ids of the active banners, ascending.
  std::vector<std::string> GetActiveBannerGroupIds() const;
  // None: the very list of active banners. Otherwise a new list of the active banners, in their
  // order, whose groupId is one of groupIds.
  std::shared_ptr<const BannerList> GetActiveBannersByGroupId(
      const std::optional<std::vector<std::string>>& groupIds) const;
  // The imageUrl of every active banner whose endAt is at or after now, in their order.
  std::vector<std::string> GetBannerPathsInUse() const;

  // The active banners of the last (re-)initialisation; null before.
  std::shared_ptr<const BannerList> bannerDatas() const { return bannerDatas_; }
  // The document of the last load; null before.
  std::shared_ptr<const BannerMap> storedBanners() const;

 private:
  // Stores the document; an absent one is refused (false) and keeps the previous. Worker thread.
  bool ReadStorageData(std::optional<BannerMap> storageData);

  mutable std::mutex mutex_;
  std::shared_ptr<const BannerMap> bannerDatasById_;
  std::shared_ptr<const BannerList> bannerDatas_;
};

}  // namespace Lumaville

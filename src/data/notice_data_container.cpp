/*
 * Turns the stored banner document into the short list of banners active now and answers lookups
 * from that list. A load passes the document to ReadStorageData, which swaps it in under the
 * mutex; InitAsync then filters and sorts it into bannerDatas_, which the getters read without a
 * lock. New documents and passing time therefore show in the list only after another InitAsync.
 */
#include "data/notice_data_container.hpp"

#include <algorithm>
#include <utility>

#include "core/time_utils.hpp"

namespace Lumaville {

void NoticeDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<BannerMap>>(
      std::string(StorageKey),
      [this](std::optional<BannerMap> document) { return ReadStorageData(std::move(document)); }));
}

bool NoticeDataContainer::ReadStorageData(std::optional<BannerMap> storageData) {
  if (!storageData) return false;
  auto document = std::make_shared<const BannerMap>(std::move(*storageData));
  // The shared map is built before the lock is taken, so the lock covers just the pointer swap,
  // and a reader holding the previous document keeps it intact.
  std::lock_guard lock(mutex_);
  bannerDatasById_ = std::move(document);
  return true;
}

std::shared_ptr<const NoticeDataContainer::BannerMap> NoticeDataContainer::storedBanners() const {
  std::lock_guard lock(mutex_);
  return bannerDatasById_;
}

lv::engine::Task<bool> NoticeDataContainer::InitAsync() {
  BannerList all;
  if (const auto document = storedBanners()) {
    all.reserve(document->size());
    for (const auto& [id, banner] : *document) all.push_back(banner);
  }
  bannerDatas_ = std::make_shared<const BannerList>(FilterValidDate(all));
  co_return true;
}

lv::engine::Task<bool> NoticeDataContainer::ReInitializeAsync() {
  bool initialized = co_await InitAsync();
  co_return initialized;
}

void NoticeDataContainer::RefreshDatabase() { InitAsync().Forget(); }

NoticeDataContainer::BannerList NoticeDataContainer::FilterValidDate(const BannerList& data) {
  BannerList kept;
  for (const auto& banner : data) {
    if (TimeUtils::IsNowInRange(banner.startAt, banner.endAt)) kept.push_back(banner);
  }
  // The less important key is sorted first: the stable sort by startAt then keeps groupId order
  // among equal starts. For example B/day 1, B/day 2, A/day 2 ends as A/day 2, B/day 2, B/day 1.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const RawBannerData& a, const RawBannerData& b) { return a.groupId < b.groupId; });
  std::stable_sort(kept.begin(), kept.end(),
                   [](const RawBannerData& a, const RawBannerData& b) { return a.startAt > b.startAt; });
  return kept;
}

std::vector<std::string> NoticeDataContainer::GetActiveBannerGroupIds() const {
  std::vector<std::string> groups;
  if (!bannerDatas_) return groups;
  for (const auto& banner : *bannerDatas_) groups.push_back(banner.groupId);
  // unique drops only neighbouring duplicates, and the list is ordered by start, so equal groups
  // can lie apart until sorted.
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  return groups;
}

std::shared_ptr<const NoticeDataContainer::BannerList> NoticeDataContainer::GetActiveBannersByGroupId(
    const std::optional<std::vector<std::string>>& groupIds) const {
  // Before the first InitAsync this is null, while a call with groupIds gets an empty list.
  if (!groupIds) return bannerDatas_;
  auto result = std::make_shared<BannerList>();
  if (!bannerDatas_) return result;
  for (const auto& banner : *bannerDatas_) {
    if (std::find(groupIds->begin(), groupIds->end(), banner.groupId) != groupIds->end()) result->push_back(banner);
  }
  return result;
}

std::vector<std::string> NoticeDataContainer::GetBannerPathsInUse() const {
  std::vector<std::string> paths;
  if (!bannerDatas_) return paths;
  const lv::DateTimeOffset now = TimeUtils::Now();
  for (const auto& banner : *bannerDatas_) {
    // The end is tested again because a banner may have run out since the list was built.
    if (banner.endAt >= now) paths.push_back(banner.imageUrl);
  }
  return paths;
}

}  // namespace Lumaville

/*
 * Turns the loaded fame document into one reward list per kind of house and answers rank queries
 * from those lists. A load fills a new Tables object first and then swaps the shared pointer under
 * the mutex, so a reader gets the old set or the new one and no half-filled mix. The queries all
 * take the current set through tables(), which holds the lock just long enough to copy the
 * pointer.
 */
#include "data/ring_bell_data_container.hpp"

#include <utility>

namespace Lumaville {

void RingBellDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<FameData>>(
      std::string(StorageKey),
      [this](std::optional<FameData> record) { return ReadEventStorageDatas(std::move(record)); }));
}

bool RingBellDataContainer::ReadEventStorageDatas(std::optional<FameData> storageObjects) {
  if (!storageObjects) return false;
  auto tables = std::make_shared<Tables>();
  tables->fameRewards[SegmentType::MyRoom] = storageObjects->PlayerFame;
  tables->fameRewards[SegmentType::MyClub] = storageObjects->ClubFame;
  tables->fameRewards[SegmentType::MaritalHouse] = storageObjects->CoupleFame;
  // This move empties the record, so it must stay after the three copies above.
  tables->fameData = std::make_shared<const FameData>(std::move(*storageObjects));
  std::lock_guard lock(mutex_);
  tables_ = std::move(tables);
  return true;
}

std::shared_ptr<const RingBellDataContainer::Tables> RingBellDataContainer::tables() const {
  std::lock_guard lock(mutex_);
  return tables_;
}

std::shared_ptr<const FameData> RingBellDataContainer::fameData() const { return tables()->fameData; }

const std::vector<FameReward>* RingBellDataContainer::GetFameRewards(SegmentType segmentType) const {
  const auto current = tables();
  const auto found = current->fameRewards.find(segmentType);
  return found == current->fameRewards.end() ? nullptr : &found->second;
}

const FameReward* RingBellDataContainer::GetFameReward(SegmentType segmentType, std::int32_t rank) const {
  if (rank < 0) return nullptr;
  const std::vector<FameReward>* rewards = GetFameRewards(segmentType);
  // With three ranks, rank 2 gives the last entry and rank 3 gives null.
  if (rewards == nullptr || static_cast<std::size_t>(rank) >= rewards->size()) return nullptr;
  return &(*rewards)[static_cast<std::size_t>(rank)];
}

}  // namespace Lumaville

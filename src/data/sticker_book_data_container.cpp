/*
 * Keeps the sticker-book document as one immutable snapshot and answers lookups from it. A load on
 * a worker thread builds a new snapshot and swaps the shared pointer under the mutex, while each
 * query first takes its own pointer through storageData() and then reads without the lock. Results
 * are copies, so they stay valid after a later load.
 */
#include "data/sticker_book_data_container.hpp"

#include <utility>

#include "core/time_utils.hpp"
#include "data/player_state_hooks.hpp"

namespace Lumaville {

bool StickerBookData::IsTimeLimited() const { return endAt.Year() % 100 < 99; }

bool StickerImagePieceData::IsProgressFulfill(float& progressValue, std::int32_t& posessValue,
                                              std::int32_t& maxValue) const {
  posessValue = PlayerStateHooks::GetStickerBookStatValue(pieceId);
  maxValue = requestAmount;
  // This branch also keeps a zero amount out of the division below.
  if (requestAmount <= 0) {
    // A piece that asks for nothing is finished.
    progressValue = 1.0f;
  } else {
    // Both operands are converted first, since integer division would turn 3 of 4 into 0 instead
    // of 0.75. The quotient is not capped: 6 of 4 gives 1.5.
    progressValue = static_cast<float>(posessValue) / static_cast<float>(requestAmount);
  }
  return progressValue >= 1.0f;
}

void StickerBookDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<StickerBookStorageData>>(
      std::string(StorageKey),
      [this](std::optional<StickerBookStorageData> record) { return ReadStorageData(std::move(record)); }));
}

bool StickerBookDataContainer::ReadStorageData(std::optional<StickerBookStorageData> storageData) {
  if (!storageData) return false;
  auto record = std::make_shared<const StickerBookStorageData>(std::move(*storageData));
  // The record is built before the lock, which then covers only the pointer swap. Readers holding
  // the old pointer keep the old document alive.
  std::lock_guard lock(mutex_);
  storageData_ = std::move(record);
  return true;
}

std::shared_ptr<const StickerBookStorageData> StickerBookDataContainer::storageData() const {
  std::lock_guard lock(mutex_);
  return storageData_;
}

namespace {

// Returns by value, because a reference to the fallback T{} would dangle.
template <class T>
T FindOrEmpty(const lv::OrderedMap<std::string, T>& map, std::string_view id) {
  const T* found = map.Find(std::string(id));
  return found ? *found : T{};
}

}  // namespace

StickerBookData StickerBookDataContainer::GetAlbumData(std::string_view bookId) const {
  // The temporary shared pointer lives until the end of this statement, long enough for the record
  // to be copied out.
  return FindOrEmpty(storageData()->books, bookId);
}

StickerAssembledImageData StickerBookDataContainer::GetAssembledImageData(std::string_view imageId) const {
  return FindOrEmpty(storageData()->images, imageId);
}

StickerImagePieceData StickerBookDataContainer::GetImagePieceData(std::string_view pieceId) const {
  return FindOrEmpty(storageData()->pieces, pieceId);
}

std::vector<StickerAssembledImageData> StickerBookDataContainer::GetImageDatasByBookId(std::string_view bookId) const {
  std::vector<StickerAssembledImageData> result;
  // The named pointer keeps the document alive for the whole loop, even if a load replaces it
  // meanwhile.
  const auto data = storageData();
  for (const auto& [id, image] : data->images) {
    if (image.bookId == bookId) result.push_back(image);
  }
  return result;
}

std::vector<StickerImagePieceData> StickerBookDataContainer::GetPiecesDataByImageId(std::string_view imageId) const {
  std::vector<StickerImagePieceData> result;
  const auto data = storageData();
  for (const auto& [id, piece] : data->pieces) {
    if (piece.imageId == imageId) result.push_back(piece);
  }
  return result;
}

std::vector<StickerBookData> StickerBookDataContainer::GetReleaseAlbums() const {
  // Read once, so that every album is compared with the same instant.
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  std::vector<StickerBookData> result;
  const auto data = storageData();
  for (const auto& [id, album] : data->books) {
    if (album.startAt < now) result.push_back(album);
  }
  return result;
}

}  // namespace Lumaville

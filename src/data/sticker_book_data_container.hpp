#pragma once
// StickerBookDataContainer: the sticker books ("Static"/"StickerBooks"): albums, the assembled
// images of each album and the pieces of each image with their rewards and the progress a piece
// asks for. It answers the sticker-book screens: released albums, images of an album, pieces of an
// image, and whether the local player's progress fulfils a piece.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/base_reward.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

struct StickerBookData {
  // The number of reward tiers of an album; not part of the stored record.
  static constexpr std::int32_t Tier = 3;

  std::string bookId;
  std::string coverImageId;
  std::string albumType;
  lv::DateTimeOffset endAt;
  lv::DateTimeOffset startAt;
  bool isShow = false;
  lv::DateTimeOffset endUseAt;
  lv::DateTimeOffset startUseAt;

  // True unless the album ends in a year whose last two digits are 99 (2099, 2199: "no end"); an
  // album without endAt (year 1) is time-limited.
  bool IsTimeLimited() const;
};
LV_JSON_STRUCT(StickerBookData, (), (bookId, coverImageId, albumType, endAt, startAt, isShow, endUseAt, startUseAt))

struct StickerAssembledImageData {
  std::string bookId;
  std::string imageId;
  std::vector<BaseReward> normalRewards;
  std::vector<BaseReward> premiumRewards;
};
LV_JSON_STRUCT(StickerAssembledImageData, (), (bookId, imageId, normalRewards, premiumRewards))

struct StickerImagePieceData {
  std::string imageId;
  std::string pieceId;
  std::int32_t pieceNo = 0;
  std::vector<BaseReward> normalRewards;
  std::vector<BaseReward> premiumRewards;
  std::string requestId;
  std::string requestType;
  std::int32_t requestAmount = 0;

  // posessValue: the local player's sticker-book stat of pieceId (0 without one); maxValue:
  // requestAmount; progressValue: their single-precision quotient, 1 for a piece asking 0 or less
  // (finished whatever the stat). True when progressValue >= 1.
  bool IsProgressFulfill(float& progressValue, std::int32_t& posessValue, std::int32_t& maxValue) const;
};
LV_JSON_STRUCT(StickerImagePieceData, (),
               (imageId, pieceId, pieceNo, normalRewards, premiumRewards, requestId, requestType, requestAmount))

// The whole sticker-book document; a member the document lacks stays empty.
struct StickerBookStorageData {
  lv::OrderedMap<std::string, StickerBookData> books;
  lv::OrderedMap<std::string, StickerAssembledImageData> images;
  lv::OrderedMap<std::string, StickerImagePieceData> pieces;
};
LV_JSON_STRUCT(StickerBookStorageData, (), (books, images, pieces))

class StickerBookDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kStickerBooks;

  // One request: "Static"/"StickerBooks" as StickerBookStorageData, received by ReadStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Keeps the document as it is; a null value (no document) is refused and keeps the previous one.
  // Worker thread.
  bool ReadStorageData(std::optional<StickerBookStorageData> storageData);

  // Lookups by id: the record, or the empty record when the id is not there.
  StickerBookData GetAlbumData(std::string_view bookId) const;
  StickerAssembledImageData GetAssembledImageData(std::string_view imageId) const;
  StickerImagePieceData GetImagePieceData(std::string_view pieceId) const;
  // The images of an album / the pieces of an image, in document order.
  std::vector<StickerAssembledImageData> GetImageDatasByBookId(std::string_view bookId) const;
  std::vector<StickerImagePieceData> GetPiecesDataByImageId(std::string_view imageId) const;
  // The albums whose startAt lies strictly before now (client clock), in document order; neither
  // endAt nor isShow is tested.
  std::vector<StickerBookData> GetReleaseAlbums() const;

  // The document of the last load (an empty one before).
  std::shared_ptr<const StickerBookStorageData> storageData() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const StickerBookStorageData> storageData_ = std::make_shared<StickerBookStorageData>();
};

}  // namespace Lumaville

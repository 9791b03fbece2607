#pragma once
// The sticker book's rules over the albums of StickerBookDataContainer and the player's
// StickerBookActivityInfo: when a piece is finished, what each of its two reward tracks (normal and
// premium) allows, when a picture is complete and claimable, the badges of pieces and albums, and
// the share of an album claimed. Premium decisions take whether the album shown is premium for the
// player (the book's HasPremium).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/sticker_book_data_container.hpp"
#include "player/activity_records.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

struct StickerPieceProgress {
  bool finished = false;
  float progress = 0;
  std::int32_t have = 0;
  std::int32_t need = 0;
};

class StickerBookRules {
 public:
  // have = the piece's stat, need = its requestAmount, progress = have / need (1 for a need of 0 or
  // less); finished when progress >= 1.
  static StickerPieceProgress IsProgressFulfill(const StickerImagePieceData& piece);
  // Both tracks claimed when the piece has premium rewards, else its normal track.
  static bool IsPieceClaimedAllAvailable(const StickerImagePieceData& piece, const StickerBookActivityInfo& state);
  // The normal track: claimed, claimable when finished, else not yet.
  static eRewardClaimState NormalTrack(const StickerImagePieceData& piece, const StickerBookActivityInfo& state);
  // The premium track (only for a piece with premium rewards): claimed, claimable when finished on
  // a premium album, else not.
  static eRewardClaimState PremiumTrack(const StickerImagePieceData& piece, const StickerBookActivityInfo& state,
                                        bool hasPremium);
  // Finished, its picture not claimed, and a track it can still claim.
  static bool PieceBadge(const StickerImagePieceData& piece, const StickerBookActivityInfo& state, bool hasPremium,
                         bool imageClaimed);

  enum class PictureState { Incomplete, Claimable, Claimed };
  // Neither track claimed: incomplete unless every piece is claimed as far as it can be; else
  // claimable until both tracks are claimed.
  static PictureState ImageState(const StickerAssembledImageData& image, const std::vector<StickerImagePieceData>& pieces,
                                 const StickerBookActivityInfo& state);

  // Whether the album has a reward the player can claim now: a piece's track, or a complete
  // picture's track (the premium ones only on a premium album).
  static bool AlbumHasClaimableReward(std::string_view bookId, const StickerBookDataContainer& books,
                                      const StickerBookActivityInfo& state);
  // Whether any released album has one (the book's badge).
  static bool HasClaimableReward(const StickerBookDataContainer& books, const StickerBookActivityInfo& state);
  // The album's claimed pieces in percent of all its pieces (a picture whose normal track is
  // claimed counts all its pieces); 0 for an album without pieces.
  static std::int32_t GetClaimProgression(std::string_view bookId, const StickerBookDataContainer& books,
                                          const StickerBookActivityInfo& state);
};

}  // namespace Lumaville

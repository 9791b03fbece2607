/*
 * Derives claim states from the album data and the player's activity record, and keeps no state of
 * its own. Track and badge answers for a piece rest on one progress check, a picture's state rests
 * on the claims of its pieces, and the album badge walks the pictures using both. The claimed
 * percentage is a separate walk that counts claims and never looks at progress.
 */
#include "event/stickerbook/sticker_book_rules.hpp"

namespace Lumaville {

StickerPieceProgress StickerBookRules::IsProgressFulfill(const StickerImagePieceData& piece) {
  StickerPieceProgress result;
  result.finished = piece.IsProgressFulfill(result.progress, result.have, result.need);
  return result;
}

bool StickerBookRules::IsPieceClaimedAllAvailable(const StickerImagePieceData& piece,
                                                  const StickerBookActivityInfo& state) {
  // The choice depends on the piece's rewards, not on whether the player has premium: with premium
  // rewards present, a normal claim alone still gives false.
  if (!piece.premiumRewards.empty()) {
    return state.IsPieceClaimed(piece.pieceId) && state.IsPiecePremiumClaimed(piece.pieceId);
  }
  return state.IsPieceClaimed(piece.pieceId);
}

eRewardClaimState StickerBookRules::NormalTrack(const StickerImagePieceData& piece, const StickerBookActivityInfo& state) {
  // The claim is tested before progress, so a claimed track stays alreadyClaimed whatever the stat
  // reads now.
  if (state.IsPieceClaimed(piece.pieceId)) return eRewardClaimState::alreadyClaimed;
  return IsProgressFulfill(piece).finished ? eRewardClaimState::canClaim : eRewardClaimState::cannotClaim;
}

eRewardClaimState StickerBookRules::PremiumTrack(const StickerImagePieceData& piece, const StickerBookActivityInfo& state,
                                                 bool hasPremium) {
  if (state.IsPiecePremiumClaimed(piece.pieceId)) return eRewardClaimState::alreadyClaimed;
  // A finished piece without premium gives cannotClaim. Empty premiumRewards are not tested here,
  // so the caller has to rule them out.
  return IsProgressFulfill(piece).finished && hasPremium ? eRewardClaimState::canClaim : eRewardClaimState::cannotClaim;
}

bool StickerBookRules::PieceBadge(const StickerImagePieceData& piece, const StickerBookActivityInfo& state,
                                  bool hasPremium, bool imageClaimed) {
  if (imageClaimed || !IsProgressFulfill(piece).finished) return false;
  if (!state.IsPieceClaimed(piece.pieceId)) return true;
  return hasPremium && !piece.premiumRewards.empty() && !state.IsPiecePremiumClaimed(piece.pieceId);
}

StickerBookRules::PictureState StickerBookRules::ImageState(const StickerAssembledImageData& image,
                                                            const std::vector<StickerImagePieceData>& pieces,
                                                            const StickerBookActivityInfo& state) {
  const bool normal = state.IsImageClaimed(image.imageId);
  const bool premium = state.IsImagePremiumClaimed(image.imageId);
  // One claimed track is enough to skip the piece check. A picture with no pieces passes the loop
  // and comes out Claimable.
  if (!normal && !premium) {
    for (const StickerImagePieceData& piece : pieces) {
      if (!IsPieceClaimedAllAvailable(piece, state)) return PictureState::Incomplete;
    }
  }
  return normal && premium ? PictureState::Claimed : PictureState::Claimable;
}

bool StickerBookRules::AlbumHasClaimableReward(std::string_view bookId, const StickerBookDataContainer& books,
                                               const StickerBookActivityInfo& state) {
  const bool hasPremium = state.IsPremium(bookId);
  for (const StickerAssembledImageData& image : books.GetImageDatasByBookId(bookId)) {
    const std::vector<StickerImagePieceData> pieces = books.GetPiecesDataByImageId(image.imageId);
    // A claim on either track of the picture silences its piece badges, whereas
    // GetClaimProgression looks at the normal track alone.
    const bool imageClaimed = state.IsImageClaimed(image.imageId) || state.IsImagePremiumClaimed(image.imageId);
    for (const StickerImagePieceData& piece : pieces) {
      if (PieceBadge(piece, state, hasPremium, imageClaimed)) return true;
    }
    // Claimable also covers a picture whose premium track alone is left, so each track is tested
    // again: normal claimed on an album without premium gives no badge.
    if (ImageState(image, pieces, state) == PictureState::Claimable) {
      if (!state.IsImageClaimed(image.imageId)) return true;
      if (hasPremium && !state.IsImagePremiumClaimed(image.imageId)) return true;
    }
  }
  return false;
}

bool StickerBookRules::HasClaimableReward(const StickerBookDataContainer& books, const StickerBookActivityInfo& state) {
  for (const StickerBookData& album : books.GetReleaseAlbums()) {
    if (AlbumHasClaimableReward(album.bookId, books, state)) return true;
  }
  return false;
}

std::int32_t StickerBookRules::GetClaimProgression(std::string_view bookId, const StickerBookDataContainer& books,
                                                   const StickerBookActivityInfo& state) {
  std::int64_t all = 0;
  std::int64_t claimed = 0;
  for (const StickerAssembledImageData& image : books.GetImageDatasByBookId(bookId)) {
    const std::vector<StickerImagePieceData> pieces = books.GetPiecesDataByImageId(image.imageId);
    const bool imageClaimed = state.IsImageClaimed(image.imageId);
    for (const StickerImagePieceData& piece : pieces) {
      ++all;
      if (imageClaimed || state.IsPieceClaimed(piece.pieceId)) ++claimed;
    }
  }
  // Multiplying first keeps the fraction and the division rounds down: 2 of 7 gives 200 / 7 = 28,
  // and 199 of 200 gives 99, so 100 means every piece counted.
  return all == 0 ? 0 : static_cast<std::int32_t>(claimed * 100 / all);
}

}  // namespace Lumaville

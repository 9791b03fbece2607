/*
 * Opens the sticker book and goes one level deeper with each argument: no album lists the albums,
 * an album lists its pieces, a piece claims its reward. The screen is asked for through the
 * navigator and polled frame by frame until its lists are filled. Progress comes from the book
 * database and the player's activity state, while the claim runs through the open panel's page
 * detail.
 */
#include "driver/script_sticker_book_actions.hpp"

#include <cstdint>

#include "data/game_database.hpp"
#include "data/sticker_book_data_container.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "event/stickerbook/sticker_book_panel.hpp"
#include "event/stickerbook/sticker_book_rules.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

using Clock = std::chrono::steady_clock;
using lv::engine::Task;

Task<void> UseStickerBook(ScriptPrint print, std::string bookId, std::string pieceId, bool premium,
                          std::chrono::seconds limit) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    print("No navigator outside the main scene");
    co_return;
  }
  if (lv::engine::Object::FindObjectOfType<StickerBookPanel>() == nullptr) navigator->GoTo(Node::StickerBook);
  const StickerBookDataContainer& books = GameDatabase::Instance().StickerBookDataContainer();
  // The book has shown once it has read its released albums and made their covers: an album opened
  // before that would be hidden again by the book's own start.
  const bool released = !books.GetReleaseAlbums().empty();
  StickerBookPanel* book = nullptr;
  const auto started = Clock::now();
  while (book == nullptr && Clock::now() - started <= limit) {
    co_await lv::engine::NextFrame();
    book = lv::engine::Object::FindObjectOfType<StickerBookPanel>();
    // Setting the pointer back to null keeps the wait going while albums are released but the
    // panel's lists are still empty. With nothing released the panel alone is enough, as waiting
    // for a filled list could use up the whole limit.
    if (book != nullptr && released && (book->availableAlbums.empty() || book->browser.albumDatas.empty())) book = nullptr;
  }
  if (book == nullptr) {
    print("The sticker book did not open");
    co_return;
  }
  const auto& activity = PlayerData::Activities();
  // Stands in when the player has no sticker book activity, so the rules below judge a default
  // state. It must live as long as `state`, which is a reference.
  StickerBookActivityInfo none;
  const StickerBookActivityInfo& state = activity && activity->StickerBook ? *activity->StickerBook : none;
  if (bookId.empty()) {
    for (const StickerBookData& album : book->availableAlbums) {
      print("Album " + album.bookId + ": " + LocalizationSystem::GetStickerBookNameLocalized(album.bookId) + ", " +
                    std::to_string(StickerBookRules::GetClaimProgression(album.bookId, books, state)) + "% claimed" +
                    (state.IsPremium(album.bookId) ? ", premium" : "") +
                    (StickerBookRules::AlbumHasClaimableReward(album.bookId, books, state) ? ", a reward to claim" : ""));
    }
    co_return;
  }
  book->ShowBookContent(bookId);
  // If no page object comes in time the action still goes on and prints the page count the panel
  // holds by then.
  const auto opened = Clock::now();
  while (book->pageDetail.pageObjects.empty() && Clock::now() - opened <= limit) co_await lv::engine::NextFrame();
  print("Album " + bookId + ": " + std::to_string(book->pageDetail.maxPage) + " page(s) found");
  if (pieceId.empty()) {
    for (const StickerAssembledImageData& image : books.GetImageDatasByBookId(bookId)) {
      for (const StickerImagePieceData& piece : books.GetPiecesDataByImageId(image.imageId)) {
        const StickerPieceProgress progress = StickerBookRules::IsProgressFulfill(piece);
        print("  " + piece.pieceId + " of " + image.imageId + ": " + std::to_string(progress.have) + "/" +
                      std::to_string(progress.need) + (state.IsPieceClaimed(piece.pieceId) ? ", claimed" : ""));
      }
    }
    co_return;
  }
  const std::string imageId = books.GetImagePieceData(pieceId).imageId;
  // Read before the claim is awaited, because the same currency is read again afterwards: 500 and
  // then 550 prints "mint 500 -> 550".
  const std::int64_t before = PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01);
  const bool ok = co_await book->pageDetail.RequestClaimFinishPiece(imageId, pieceId, premium);
  print(ok ? "Claimed " + pieceId + ": mint " + std::to_string(before) + " -> " +
                         std::to_string(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01))
                   : "The claim of " + pieceId + " was refused");
}

}  // namespace Lumaville

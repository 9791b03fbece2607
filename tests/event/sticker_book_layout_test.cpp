// The sticker book as the navigator opens it, laid out on the screen: whichever of its views shows
// (the albums, an album's pages, the albums again), one cross is seen; the albums are a carousel.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "base/date_time.hpp"
#include "base/time_span.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/sticker_book_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "event/stickerbook/sticker_book_panel.hpp"
#include "player/player_data.hpp"
#include "support/game/world_master_data.hpp"
#include "ui/lists/scroll_snap_module.hpp"
#include "ui/navigation/navigator_fixture.hpp"
#include "ui/navigation/node.hpp"

namespace Lumaville::navigator_test {
namespace {

class StickerBookLayoutTest : public NavigatorFixture {
 protected:
  // The screen rectangles (rounded to pixels) of the crosses one sees: the shown buttons named
  // "Close" of the book and of its views.
  static std::set<std::tuple<long, long, long, long>> ShownCloses(StickerBookPanel& book) {
    std::set<std::tuple<long, long, long, long>> places;
    for (lv::engine::ui::Button* button : book.gameObject()->GetComponentsInChildren<lv::engine::ui::Button>(false)) {
      if (button->gameObject()->name() != "Close" || !button->gameObject()->activeInHierarchy()) continue;
      const auto* rect = button->gameObject()->GetComponent<lv::engine::RectTransform>();
      if (rect == nullptr) continue;
      lv::engine::Vector3 corners[4];
      lv::engine::ui::RectTransformUtility::GetWorldCorners(rect, corners);
      places.emplace(std::lround(corners[0].x), std::lround(corners[0].y), std::lround(corners[2].x),
                     std::lround(corners[2].y));
    }
    return places;
  }
};

TEST_F(StickerBookLayoutTest, EveryViewOfTheBookShowsOneCross) {
  StartAt("Lobby");
  StickerBookPanel::RegisterScene(Scenes());
  OpenAdditive(Node::StickerBook);
  auto* book = dynamic_cast<StickerBookPanel*>(Navigator().Record(Node::StickerBook).navigationScene);
  ASSERT_NE(book, nullptr);
  Ticks(5);

  struct View {
    const char* name;
    void (*show)(StickerBookPanel&);
  };
  const View views[] = {
      {"albums", [](StickerBookPanel& b) { b.ReturnToBrowsePanel(); }},
      {"pages", [](StickerBookPanel& b) { b.ShowBookContent("stb0001"); }},
      {"albums again", [](StickerBookPanel& b) { b.ReturnToBrowsePanel(); }},
  };
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    view.show(*book);
    Ticks(5);  // the views' widgets are arranged in the frames after they show
    EXPECT_EQ(ShownCloses(*book).size(), 1u) << "two crosses, one closing the view and one the book";
  }
  PlayerData::ResetForTests();
}

// The albums are a paged carousel: a cover page per released album; its next and previous buttons
// snap from cover to cover, and the cover it settles on is focused (the others smaller).
TEST_F(StickerBookLayoutTest, TheAlbumsAreACarouselFocusingTheCoverItSettlesOn) {
  StickerBookDataContainer& books = GameDatabase::Instance().StickerBookDataContainer();
  lv::test::DeliverWorldMasterData(books, StickerBookDataContainer::StorageKey);
  TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 3, 2, 10, 0, 0, lv::TimeSpan::FromHours(7)));
  StartAt("Lobby");
  StickerBookPanel::RegisterScene(Scenes());
  OpenAdditive(Node::StickerBook);
  auto* book = dynamic_cast<StickerBookPanel*>(Navigator().Record(Node::StickerBook).navigationScene);
  ASSERT_NE(book, nullptr);
  Ticks(5);
  StickerBookBrowseSubPanel& browser = book->browser;
  ScrollSnapModule* carousel = browser.scrollModule.Get();
  ASSERT_NE(carousel, nullptr);
  const std::size_t albums = book->availableAlbums.size();
  ASSERT_GE(albums, 2u);
  ASSERT_EQ(browser.albumCovers.size(), albums);
  EXPECT_EQ(carousel->maxPageCount, static_cast<int>(albums));
  EXPECT_EQ(carousel->contentLayoutGroup->transform()->childCount(), static_cast<int>(albums))
      << "the covers are its pages";
  EXPECT_TRUE(carousel->pages.empty()) << "no page buttons";
  EXPECT_EQ(browser.currentIndex, 0);
  const auto scale = [&browser](std::size_t i) { return browser.albumCovers[i]->resizeObject->localScale().x; };
  EXPECT_FLOAT_EQ(scale(0), 1.0f);
  EXPECT_FLOAT_EQ(scale(1), 0.7f);

  carousel->nextButton->onClick.Invoke();
  Ticks(30);
  EXPECT_EQ(browser.currentIndex, 1);
  EXPECT_FLOAT_EQ(scale(1), 1.0f);
  EXPECT_FLOAT_EQ(scale(0), 0.7f);
  carousel->previousButton->onClick.Invoke();
  carousel->previousButton->onClick.Invoke();
  Ticks(30);
  EXPECT_EQ(browser.currentIndex, 0) << "nothing before the first album";
  books.ReadStorageData(StickerBookStorageData{});
  TimeUtils::ResetForTests();
  PlayerData::ResetForTests();
}

}  // namespace
}  // namespace Lumaville::navigator_test

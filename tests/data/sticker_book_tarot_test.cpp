// Sticker-book and tarot containers: lookups and their empty records, document order, the release
// date (strict), the time-limited rule, piece progress at its edges, and the tarot table's
// failures that keep the cards already loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "container_fixture.hpp"
#include "data/master_data_error.hpp"
#include "data/player_state_hooks.hpp"
#include "data/sticker_book_data_container.hpp"
#include "data/tarot_data_container.hpp"

namespace Lumaville::test {
namespace {

// Ids are listed out of sorted order in all three tables, so a result in document order can be
// told from a sorted one. The start times lie one second apart around noon at +07:00. i9 has no
// pieces and b3 has no end date, which gives the lookups their empty cases.
constexpr const char* kBooks = R"({
  "books": {
    "b2": {"bookId": "b2", "startAt": "2024-06-15T12:00:01+07:00", "endAt": "2099-01-01T00:00:00+07:00"},
    "b1": {"bookId": "b1", "startAt": "2024-06-15T11:59:59+07:00", "endAt": "2024-07-01T00:00:00+07:00", "isShow": false},
    "b3": {"bookId": "b3", "startAt": "2024-06-15T12:00:00+07:00"}
  },
  "images": {
    "i2": {"bookId": "b1", "imageId": "i2"},
    "i9": {"bookId": "b2", "imageId": "i9"},
    "i1": {"bookId": "b1", "imageId": "i1", "normalRewards": [{"rewardClass": "currency", "itemId": "currency01", "amount": 5}]}
  },
  "pieces": {
    "p3": {"imageId": "i1", "pieceId": "p3", "pieceNo": 2, "requestAmount": 10},
    "p1": {"imageId": "i1", "pieceId": "p1", "pieceNo": 1, "requestAmount": 0},
    "p2": {"imageId": "i2", "pieceId": "p2", "pieceNo": 1, "requestAmount": 4}
  }
})";

using StickerBookTest = ContainerFixture;

// Keeps the order of the albums, so comparing the ids also checks their sequence.
std::vector<std::string> Ids(const std::vector<StickerBookData>& v) {
  std::vector<std::string> out;
  for (const auto& x : v) out.push_back(x.bookId);
  return out;
}

TEST_F(StickerBookTest, LookupsFollowDocumentOrderAndMissIntoEmptyRecords) {
  StickerBookDataContainer books;
  ASSERT_TRUE(Deliver(books, "StickerBooks", kBooks));

  EXPECT_EQ(books.GetAlbumData("b1").endAt, At("2024-07-01T00:00:00+07:00"));
  EXPECT_EQ(books.GetAssembledImageData("i1").normalRewards.size(), 1u);
  EXPECT_EQ(books.GetImagePieceData("p3").pieceNo, 2);
  // Ids that are not there give the empty record.
  EXPECT_EQ(books.GetImagePieceData("nope").pieceId, "");
  EXPECT_EQ(books.GetAlbumData("nope").startAt, lv::DateTimeOffset());
  // An empty id is a miss like any other and gives the empty record.
  EXPECT_EQ(books.GetAssembledImageData("").imageId, "");

  std::vector<std::string> images;
  for (const auto& image : books.GetImageDatasByBookId("b1")) images.push_back(image.imageId);
  // i2 stands before i1 in the document, and i9 is left out because it belongs to b2.
  EXPECT_EQ(images, (std::vector<std::string>{"i2", "i1"}));
  std::vector<std::string> pieces;
  for (const auto& piece : books.GetPiecesDataByImageId("i1")) pieces.push_back(piece.pieceId);
  // p3 has pieceNo 2 and p1 has pieceNo 1, so this order shows that pieces are not sorted by their
  // number.
  EXPECT_EQ(pieces, (std::vector<std::string>{"p3", "p1"}));
  // i9 is a known image that no piece refers to; the result is an empty list, not a failure.
  EXPECT_TRUE(books.GetPiecesDataByImageId("i9").empty());
}

TEST_F(StickerBookTest, AlbumsAreReleasedStrictlyAfterTheirStart) {
  StickerBookDataContainer books;
  ASSERT_TRUE(Deliver(books, "StickerBooks", kBooks));
  // b1 started a second ago (isShow false is not tested); b3 starts exactly now; b2 in a second.
  EXPECT_EQ(Ids(books.GetReleaseAlbums()), (std::vector<std::string>{"b1"}));
  // Now equals the start of b2, which therefore stays out, while b3 is one second past its own.
  // The document is not delivered again, so release is judged against the clock at the time of the
  // call.
  SetNow("2024-06-15T12:00:01+07:00");
  EXPECT_EQ(Ids(books.GetReleaseAlbums()), (std::vector<std::string>{"b1", "b3"}));
  SetNow("2024-06-15T05:00:02+00:00");  // the same rule by instant, whatever the offset
  // 05:00:02 UTC is 12:00:02 at +07:00, one second after b2 starts. b2 comes first because the
  // document lists it first, although it starts last.
  EXPECT_EQ(Ids(books.GetReleaseAlbums()), (std::vector<std::string>{"b2", "b1", "b3"}));
}

TEST_F(StickerBookTest, TimeLimitedUnlessTheEndYearEndsIn99) {
  // The rule looks at the last two digits of the year: 2099 and 2199 both leave 99, while one
  // second before 2099 still counts as 2098 and is limited.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"2099-04-01T10:30:00+07:00", false},
      {"2199-01-01T00:00:00+07:00", false},
      {"2098-12-31T23:59:59+07:00", true},
      {"2024-07-01T00:00:00+07:00", true},
      // The year in the offset the date carries: 2099 at +07:00 is 2098 in UTC.
      {"2099-01-01T03:00:00+07:00", false}};
  for (const auto& [endAt, limited] : cases) {
    StickerBookData album;
    album.endAt = At(endAt);
    EXPECT_EQ(album.IsTimeLimited(), limited) << endAt;
  }
  // Year 1 does not end in 99, so an album without an end date counts as time-limited.
  EXPECT_TRUE(StickerBookData{}.IsTimeLimited()) << "no endAt (year 1)";
}

TEST_F(StickerBookTest, PieceProgressAtItsEdges) {
  struct Case {
    std::int32_t requestAmount;
    std::int32_t stat;
    bool fulfilled;
    float progress;
  };
  // Progress is stat / requestAmount without an upper limit, so 25 of 10 gives 2.5. A request of
  // zero or less has no usable ratio and counts as fulfilled with progress 1, even at stat 0.
  const std::vector<Case> cases = {
      {10, 10, true, 1.0f},   {10, 3, false, 0.3f}, {10, 25, true, 2.5f},
      {0, 1, true, 1.0f},     {0, 0, true, 1.0f},   {-3, 0, true, 1.0f}, {4, 0, false, 0.0f},
      {5, 4, false, 0.8f},    {5, 5, true, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.requestAmount << "/" << c.stat);
    std::string asked;
    PlayerStateHooks::Hooks hooks;
    // The hook refers to this pass's `asked` but holds its own copy of the stat. It must be
    // replaced or reset before another stat is read once the pass has ended, which the next
    // Install or the ResetForTests after the loop does.
    hooks.GetStickerBookStatValue = [&asked, stat = c.stat](std::string_view key) {
      asked = std::string(key);
      return stat;
    };
    PlayerStateHooks::Install(hooks);
    StickerImagePieceData piece;
    piece.pieceId = "p7";
    piece.requestAmount = c.requestAmount;
    // No case expects -1 in these three, so an output that is left unwritten fails the checks
    // below. They must be filled in when the answer is false as well.
    float progress = -1;
    std::int32_t posess = -1;
    std::int32_t max = -1;
    EXPECT_EQ(piece.IsProgressFulfill(progress, posess, max), c.fulfilled);
    EXPECT_EQ(asked, "p7");
    EXPECT_EQ(posess, c.stat);
    // The requested amount is reported as it stands, including 0 and -3.
    EXPECT_EQ(max, c.requestAmount);
    // Ratios such as 0.3 and 0.8 have no exact binary form, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(progress, c.progress);
  }
  // Without the player's record the stat is 0.
  PlayerStateHooks::ResetForTests();
  StickerImagePieceData piece;
  // Needs at least 1 here: with the default of 0 the piece could count as fulfilled and the
  // missing stat would not show.
  piece.requestAmount = 1;
  float progress = 0;
  std::int32_t posess = 0;
  std::int32_t max = 0;
  EXPECT_FALSE(piece.IsProgressFulfill(progress, posess, max));
  EXPECT_EQ(posess, 0);
}

TEST_F(StickerBookTest, MissingMembersGiveEmptyTablesAndANullDocumentKeepsThePreviousOne) {
  StickerBookDataContainer books;
  // Images and pieces are absent from this document, yet the delivery succeeds and their lookups
  // behave as on empty tables.
  ASSERT_TRUE(Deliver(books, "StickerBooks", R"({"books": {"b1": {"bookId": "b1"}}})"));
  EXPECT_TRUE(books.GetImageDatasByBookId("b1").empty());
  EXPECT_EQ(books.GetImagePieceData("p1").pieceId, "");

  EXPECT_FALSE(Deliver(books, "StickerBooks", "null"));
  EXPECT_EQ(books.GetAlbumData("b1").bookId, "b1");
  // A record of the wrong shape fails the conversion and keeps the document too.
  EXPECT_FALSE(Deliver(books, "StickerBooks", R"({"books": {"b2": {"bookId": 7}}})"));
  EXPECT_EQ(books.GetAlbumData("b1").bookId, "b1");
  // Nothing of the failed document is merged in: b2 stays unknown.
  EXPECT_EQ(books.GetAlbumData("b2").bookId, "");
}

using TarotTest = ContainerFixture;

TEST_F(TarotTest, CardsAreIndexedById) {
  // The extra member "other" is there to show that unknown members do not fail the read.
  files_->SetData("Data/TarotLoadedData", R"({"prototypes": [
      {"id": "t1", "itemId": "eis00001__", "skillId": "s1"},
      {"id": "t2", "itemId": "eis00002__", "skillId": "s2"}], "other": 1})");
  TarotDataContainer tarot;
  StorageRequestList requests;
  tarot.AddStaticStorageObjects(requests);
  // The container asks for nothing from storage; its cards come from the data file that InitAsync
  // reads.
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(tarot.GetTarotDataByTarotId("t1"), nullptr) << "nothing before InitAsync";

  ASSERT_TRUE(Await(tarot.InitAsync()));
  ASSERT_NE(tarot.GetTarotDataByTarotId("t2"), nullptr);
  EXPECT_EQ(tarot.GetTarotDataByTarotId("t2")->skillId, "s2");
  EXPECT_EQ(tarot.GetTarotDataByTarotId("t3"), nullptr);
  // The dictionary is an optional, so its presence is asserted before the size is read through it.
  ASSERT_TRUE(tarot.TarotDictById.has_value());
  EXPECT_EQ(tarot.TarotDictById->size(), 2u);
}

TEST_F(TarotTest, BadTablesFailAndKeepTheCardsAlreadyLoaded) {
  struct Case {
    const char* name;
    std::optional<std::string> table;  // none: the file is missing
    bool throws;                       // else the result is false
  };
  // Null prototypes is the one case that ends in false; the others throw. A repeated id is an
  // error too, so neither of the two t9 cards wins over the other.
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, true},
      {"not JSON", std::string("{prototypes"), true},
      {"an array, not an object", std::string("[]"), true},
      {"no prototypes member", std::string(R"({"cards": []})"), true},
      {"null prototypes", std::string(R"({"prototypes": null})"), false},
      {"a card of the wrong shape", std::string(R"({"prototypes": [{"id": 3}]})"), true},
      {"a repeated id", std::string(R"({"prototypes": [{"id": "t9"}, {"id": "t9"}]})"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the good file back, since the previous case overwrote or removed it, and loads it into
    // a new container so that t1 is there to be kept.
    files_->SetData("Data/TarotLoadedData", R"({"prototypes": [{"id": "t1", "itemId": "i1"}]})");
    TarotDataContainer tarot;
    ASSERT_TRUE(Await(tarot.InitAsync()));
    if (c.table) {
      files_->SetData("Data/TarotLoadedData", *c.table);
    } else {
      files_->Remove("Data/TarotLoadedData");
    }
    // The second load runs on the same container. The task is kept in a variable and run to its
    // end first, so that the exception comes out of GetResult, inside EXPECT_THROW.
    auto task = tarot.InitAsync();
    ASSERT_TRUE(RunUntilCompleted(task));
    if (c.throws) {
      // A missing file, unreadable JSON, a wrong shape and a repeated id all reach the caller as
      // the same error type.
      EXPECT_THROW(task.GetResult(), MasterDataError);
    } else {
      EXPECT_FALSE(task.GetResult());
    }
    ASSERT_NE(tarot.GetTarotDataByTarotId("t1"), nullptr);
    EXPECT_EQ(tarot.GetTarotDataByTarotId("t1")->itemId, "i1");
    // A size of 1 shows that no card of the failed table slipped in, such as the first t9 before
    // its repeat was met.
    EXPECT_EQ(tarot.TarotDictById->size(), 1u);
  }
}

}  // namespace
}  // namespace Lumaville::test

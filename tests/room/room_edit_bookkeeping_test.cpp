// Build mode's bookkeeping of one edit: the cap (equality), pieces placed and given back per item,
// the wallpaper swapped twice, shop previews, a full bag, and closing without saving undoing the
// list exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "room/buildmode/room_edit_bookkeeping.hpp"

namespace Lumaville {
namespace {

// The entry is shared, so a test that keeps the pointer sees the book change the amount after the
// list has been handed over.
std::shared_ptr<ItemInstance> Item(const std::string& itemId, std::int32_t amount) {
  auto item = std::make_shared<ItemInstance>(itemId);
  item->amount = amount;
  return item;
}

// Stands for a bag with room for every item. The book asks such a predicate before it takes a
// piece back, and a false answer refuses the removal.
bool Always(const std::string&) { return true; }

class RoomEditBookkeepingTest : public ::testing::Test {
 protected:
  // The cap is worked out with 1 as the second argument, so MyRoom gets 100. A second call in the
  // same test starts a new edit but leaves the inventory list as the last one left it.
  void Begin(SegmentType type, std::int32_t pieces, bool gameMaster = false) {
    book.Begin(type, gameMaster, pieces, RoomEditBookkeeping::MaxFurniture(type, 1));
  }
  // The -1 keeps an item that has left the list apart from an entry whose amount is 0.
  std::int32_t Amount(const std::string& itemId) const {
    const auto entry = book.Entry(itemId);
    return entry ? entry->amount : -1;  // -1: not in the list
  }
  RoomEditBookkeeping book;
};

TEST_F(RoomEditBookkeepingTest, TheCapIsChosenByTheRoomAndTestedByEquality) {
  EXPECT_EQ(RoomEditBookkeeping::MaxFurniture(SegmentType::MyClub, 1), 300);
  EXPECT_EQ(RoomEditBookkeeping::MaxFurniture(SegmentType::MyClub, 2), 100);
  EXPECT_EQ(RoomEditBookkeeping::MaxFurniture(SegmentType::MaritalHouse, 3), 300);
  EXPECT_EQ(RoomEditBookkeeping::MaxFurniture(SegmentType::MyRoom, 1), 100);
  EXPECT_EQ(RoomEditBookkeeping::MaxFurniture(SegmentType::System, 1), 100);

  // One piece below the cap: the tap raises 99 to 100 and takes the entry from 5 to 4.
  book.inventoryItemInstanceList = {Item("fit", 5)};
  Begin(SegmentType::MyRoom, 99);
  EXPECT_FALSE(book.IsFull());
  book.FurnitureOnSpawnNewItem("fit");
  EXPECT_EQ(book.FurnitureCountText(), "100/100");
  EXPECT_TRUE(book.IsFull()) << "with 100 pieces a further tap is refused";
  book.currentFurnitureCount = 101;
  EXPECT_FALSE(book.IsFull()) << "the test is equality, not at-or-above";

  // A system area never raises the counter.
  Begin(SegmentType::System, 3, true);
  // The entry is still at 4 from the tap in MyRoom, so an unchanged 4 shows that this tap took
  // nothing.
  book.FurnitureOnSpawnNewItem("fit");
  EXPECT_EQ(book.currentFurnitureCount, 3);
  EXPECT_EQ(Amount("fit"), 4) << "a game master's system area takes nothing from the list";
}

// Taking the last one would leave an entry of 0, so the entry moves out of the list into
// tmpItemInstance, keyed by item id, until the piece returns.
TEST_F(RoomEditBookkeepingTest, AnEntryOfOneLeavesTheListAndComesBackWhenThePieceReturns) {
  book.inventoryItemInstanceList = {Item("fit", 1)};
  Begin(SegmentType::MyRoom, 0);
  book.FurnitureOnSpawnNewItem("fit");
  EXPECT_EQ(Amount("fit"), -1);
  ASSERT_EQ(book.tmpItemInstance.count("fit"), 1u);
  EXPECT_TRUE(book.RemoveFurniture("fit", true, false, Always));
  EXPECT_EQ(Amount("fit"), 1);
  EXPECT_TRUE(book.tmpItemInstance.empty());
  EXPECT_EQ(book.currentFurnitureCount, 0);

  // The same piece is placed again, this time given back by closing instead of by a removal.
  book.FurnitureOnSpawnNewItem("fit");
  book.ReturnItemToInstance();
  EXPECT_EQ(Amount("fit"), 1) << "closing brings it back too";
  EXPECT_EQ(book.currentFurnitureCount, 0);
}

// Traced: three taps make the entry 5 - 3 = 2 and the counter 13. One removal makes them 3 and 12
// and the record 3 - 1 = 2. Closing adds that 2 to the entry, giving 5, and takes it off the
// counter, giving 10.
TEST_F(RoomEditBookkeepingTest, PlacingTwoAndTakingOneBackLeavesOneToGiveBackOnClose) {
  auto entry = Item("fit", 5);
  book.inventoryItemInstanceList = {entry};
  Begin(SegmentType::MyRoom, 10);
  book.FurnitureOnSpawnNewItem("fit");
  book.FurnitureOnSpawnNewItem("fit");
  book.FurnitureOnSpawnNewItem("fit");
  EXPECT_EQ(entry->amount, 2) << "the player's own entry changes live";
  EXPECT_TRUE(book.RemoveFurniture("fit", true, false, Always));
  EXPECT_EQ(book.furniturePlaceDict.at("fit"), 2);
  book.ReturnItemToInstance();
  EXPECT_EQ(entry->amount, 5) << "closing after 3 placed from 5 leaves 5";
  EXPECT_EQ(book.currentFurnitureCount, 10);
  EXPECT_TRUE(book.furniturePlaceDict.empty());
}

// The second argument of RemoveFurniture is false for a piece that was already in the saved room.
// Its record goes negative, so closing works in reverse: the list loses 1 and the counter rises
// from 3 to 4.
TEST_F(RoomEditBookkeepingTest, APieceOfTheSavedRoomTakenBackGoesBackIntoTheRoomOnClose) {
  Begin(SegmentType::MyRoom, 4);
  EXPECT_TRUE(book.RemoveFurniture("fis", false, false, Always));
  EXPECT_EQ(Amount("fis"), 1) << "a new entry";
  EXPECT_EQ(book.furniturePlaceDict.at("fis"), -1);
  EXPECT_EQ(book.currentFurnitureCount, 3);
  book.ReturnItemToInstance();
  EXPECT_EQ(Amount("fis"), -1) << "the record of -1 takes it out of the list again";
  EXPECT_EQ(book.currentFurnitureCount, 4);
}

// Both calls name wall0 as the saved wallpaper, yet the second has to give back wallA, the one
// applied in between. wallA therefore ends at +1 - 1 = 0 and keeps its key, while wall0 is booked
// only once.
TEST_F(RoomEditBookkeepingTest, SwappingTheWallpaperTwiceBooksTheSavedOneAndTheLast) {
  book.inventoryItemInstanceList = {Item("wallA", 1), Item("wallB", 1)};
  Begin(SegmentType::MyRoom, 7);
  ASSERT_TRUE(book.OnSpawnNewRoomComponent(ItemSubtype::wallpaper, "wallA", "wall0", Always));
  ASSERT_TRUE(book.OnSpawnNewRoomComponent(ItemSubtype::wallpaper, "wallB", "wall0", Always));
  EXPECT_EQ(book.furniturePlaceDict.at("wall0"), -1);
  EXPECT_EQ(book.furniturePlaceDict.at("wallA"), 0);
  EXPECT_EQ(book.furniturePlaceDict.at("wallB"), 1);
  EXPECT_EQ(book.currentFurnitureCount, 7) << "components are not counted";
  EXPECT_EQ(Amount("wall0"), 1);
  EXPECT_EQ(Amount("wallA"), 1);
  EXPECT_EQ(Amount("wallB"), -1);
  EXPECT_FALSE(book.OnSpawnNewRoomComponent(ItemSubtype::wallpaper, "wallB", "wall0", Always)) << "already applied";

  // Closing adds each record to the list: wall0 goes 1 - 1 = 0 and drops out, wallA adds 0, and
  // wallB returns with 1.
  book.ReturnItemToInstance();
  EXPECT_EQ(Amount("wall0"), -1) << "the saved wallpaper is back on the wall";
  EXPECT_EQ(Amount("wallA"), 1);
  EXPECT_EQ(Amount("wallB"), 1);
}

// In shop mode a piece placed in this edit can be removed again, but one of the saved room is
// refused with a reason, even though the bag would accept it.
TEST_F(RoomEditBookkeepingTest, ShopPreviewsAreCountedAndOnlyNewOnesComeOff) {
  Begin(SegmentType::MyRoom, 5);
  book.SetShop(true);
  book.FurnitureOnSpawnNewItem("fit");
  EXPECT_EQ(book.currentFurnitureCount, 6);
  EXPECT_EQ(Amount("fit"), -1) << "a preview takes nothing from the list";
  EXPECT_TRUE(book.RemoveFurniture("fit", true, false, Always));
  EXPECT_EQ(book.currentFurnitureCount, 5) << "placing and removing a preview leaves the counter";
  std::string why;
  EXPECT_FALSE(book.RemoveFurniture("fis", false, false, Always, &why));
  EXPECT_EQ(why, "noti_room_edit_cannot_remove_in_shop");
}

// A refusal must come before any booking: the record stays empty and the counter stays at 2.
TEST_F(RoomEditBookkeepingTest, APieceTheBagCannotTakeStaysAndAPlayerRemovesNothingInASystemArea) {
  Begin(SegmentType::MyRoom, 2);
  std::string why;
  EXPECT_FALSE(book.RemoveFurniture("fit", false, false, [](const std::string&) { return false; }, &why));
  EXPECT_EQ(why, "noti_cap_max");
  EXPECT_TRUE(book.furniturePlaceDict.empty());
  EXPECT_EQ(book.currentFurnitureCount, 2);

  // The bag accepts everything here, so only the game master flag decides between the two results.
  Begin(SegmentType::System, 2, false);
  EXPECT_FALSE(book.RemoveFurniture("fit", false, false, Always));
  Begin(SegmentType::System, 2, true);
  EXPECT_TRUE(book.RemoveFurniture("fit", false, false, Always));
}

}  // namespace
}  // namespace Lumaville

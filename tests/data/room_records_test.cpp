// RoomData and its pieces: default layouts, Clone's shared pieces and kept state, the JSON form of
// rooms and cells, and the location ids.
#include "data/records/room_records.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville::test {
namespace {

// The flag picks the layout: true gives wall and floor 00000 and no furniture, false gives wall
// and floor 00001 with one piece. The third argument becomes the id of that piece, so it leaves no
// trace in the furniture of the first room.
TEST(RoomData, DefaultLayouts) {
  const RoomData system("zone_town01", true, "guid-1");
  EXPECT_EQ(system.AreaId, "zone_town01");
  EXPECT_EQ(system.BackgroundId, "fob00001__");
  EXPECT_EQ(system.WalkingAreaId, "fow00001__");
  EXPECT_EQ(system.WallId, "fiw00000__");
  EXPECT_EQ(system.FloorId, "fif00000__");
  EXPECT_TRUE(system.Furnitures.empty());

  const RoomData room("zone_myroom01", false, "guid-2");
  EXPECT_EQ(room.WallId, "fiw00001__");
  EXPECT_EQ(room.FloorId, "fif00001__");
  ASSERT_EQ(room.Furnitures.size(), 1u);
  EXPECT_EQ(room.Furnitures[0]->id, "guid-2");
  EXPECT_EQ(room.Furnitures[0]->itemId, "foe00001__");
  EXPECT_EQ(room.Furnitures[0]->position, (CellPosition{22, 0}));

  const RoomData empty;
  // A default room has no area id at all, which differs from an empty text.
  EXPECT_FALSE(empty.AreaId.has_value());
  EXPECT_FALSE(empty.IsProtected);
  EXPECT_EQ(empty.ProtectedEndAt, lv::DateTimeOffset::MinValue());
}

TEST(RoomData, CloneSharesThePiecesButNotTheList) {
  const RoomData source("zone_myroom01", false, "spawn");
  std::shared_ptr<RoomData> clone = source.Clone();
  // The clone has its own list, so it grows to two pieces while the source stays at one.
  clone->Furnitures.push_back(std::make_shared<FurnitureInstanceData>());
  EXPECT_EQ(source.Furnitures.size(), 1u);
  // The first piece is the same object in both lists. Moving it through the clone moves it in the
  // source too, so code that edits a cloned piece has to copy the piece first.
  clone->Furnitures[0]->position = {3, 4};
  EXPECT_EQ(source.Furnitures[0]->position, (CellPosition{3, 4}));

  auto target = std::make_shared<RoomData>();
  target->IsProtected = true;
  target->WaterEndAt = lv::DateTimeOffset::TryParse("2025-01-01T00:00:00+07:00").value();
  // Given a target, Clone fills that object and returns the same pointer. The layout is taken from
  // the source, here the wall fiw00001__, but the protection flag and the water time set above
  // stay as they were.
  const auto same = source.Clone(target);
  EXPECT_EQ(same, target);
  EXPECT_TRUE(target->IsProtected);
  EXPECT_EQ(target->WaterEndAt, lv::DateTimeOffset::TryParse("2025-01-01T00:00:00+07:00").value());
  EXPECT_EQ(target->WallId, "fiw00001__");
}

TEST(RoomData, Json) {
  // Members left out of the JSON keep their defaults, so no furniture is read and the default
  // piece of a non-system room is not added.
  const RoomData room = lv::json::Parse<RoomData>(R"({"areaId":"a1","wallId":"fiw00002__","isProtected":true})");
  EXPECT_EQ(room.AreaId, "a1");
  EXPECT_TRUE(room.Furnitures.empty());
  EXPECT_TRUE(room.IsProtected);

  const RoomData placed = lv::json::Parse<RoomData>(
      R"({"furnitures":[{"id":"g1","itemId":"fis10001__","position":{"x":3,"y":5,"magnitude":9,"z":1},"rotation":2,"height":1},null]})");
  ASSERT_EQ(placed.Furnitures.size(), 2u);
  // Only x and y count on reading; the magnitude 9 and the z are dropped.
  EXPECT_EQ(placed.Furnitures[0]->position, (CellPosition{3, 5}));
  EXPECT_EQ(placed.Furnitures[0]->rotation, 2);
  ASSERT_NE(placed.Furnitures[1], nullptr);  // a null element reads as a default piece

  const std::string text = lv::json::WriteText(*placed.Furnitures[0]);
  // The magnitude is worked out anew on writing: the square root of 3 * 3 + 5 * 5 = 34 is
  // 5.8309517, not the 9 that was read.
  EXPECT_EQ(
      text,
      R"({"id":"g1","itemId":"fis10001__","position":{"x":3,"y":5,"magnitude":5.8309517},"rotation":2,"height":1})");
  const std::string roomText = lv::json::WriteText(RoomData("zone", true, ""));
  // rfind with start 0 can match only at the beginning, so a result of 0 means the text starts
  // with these members in this order.
  EXPECT_EQ(roomText.rfind(R"({"areaId":"zone","backgroundId":"fob00001__","walkingAreaId":"fow00001__")", 0), 0u);
  // A cell has to be a JSON object; the array form [1,2] raises an error and is not read as x and
  // y.
  EXPECT_THROW(lv::json::Parse<RoomData>(R"({"furnitures":[{"position":[1,2]}]})"), lv::json::JsonError);
}

TEST(LocationConst, ZoneIds) {
  EXPECT_EQ(LocationConst::GetZoneIdFromLocationType(LocationType::MyRoom), "loc_myroom");
  EXPECT_EQ(LocationConst::GetZoneIdFromLocationType(LocationType::Onsen), "loc_onsen");
  EXPECT_EQ(LocationConst::GetZoneIdFromLocationType(LocationType::Wonderland), "loc_wonderland");
  // Numbers without a location, above the range or negative, give an empty id and do not throw.
  EXPECT_EQ(LocationConst::GetZoneIdFromLocationType(static_cast<LocationType>(13)), "");
  EXPECT_EQ(LocationConst::GetZoneIdFromLocationType(static_cast<LocationType>(-1)), "");

  const TravelStaticData travel = lv::json::Parse<TravelStaticData>(
      R"({"maps":[{"enabled":true,"locationId":"loc_mypark","mapId":"m1","startAt":"2024-01-01T00:00:00+07:00"}],"zones":[{"zoneId":"z1","mapId":"m1"}]})");
  ASSERT_EQ(travel.maps.size(), 1u);
  EXPECT_TRUE(travel.maps[0].enabled);
  EXPECT_EQ(travel.maps[0].locationId, "loc_mypark");
  EXPECT_EQ(travel.zones.at(0).zoneId, "z1");
  EXPECT_EQ(GetMyRoomPayload::DefaultAreaId, "zone_myroom01");
}

}  // namespace
}  // namespace Lumaville::test

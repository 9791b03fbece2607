// One editor at a time in a shared room: the editing record of the club and of the marital house,
// and the receiving rule of the EditingRoom message: a start naming the local player while nobody
// edits opens build mode, a start while another member edits tells the player so, and the record
// takes every message's flag and id.
#include <gtest/gtest.h>

#include <string>

#include "core/main_game_message.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "player/player_data.hpp"
#include "room/function/room_editor_info.hpp"
#include "room/interaction/editing_room.hpp"
#include "room/client_room_town.hpp"
#include "room/room_manager.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_room_editor_info.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "support/engine_fixture.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {
namespace {

// Calls EditingRoom::Receive directly with ready-made messages and checks what each one leaves
// behind: the room's editor record, the RoomManager::IsEditing flag, the count of onStartEditRoom
// events and the count of alert popups. The record is found through EditingRoom::InfoOf, which
// needs a ClientRoomTown alive. Records, flag and popup counts outlive a single test, so the
// fixture clears them both before and after each one. The two numbers are the message's room types
// and are cast to SegmentType to look up the record.
constexpr std::int32_t kClub = 2;
constexpr std::int32_t kMarital = 3;

TEST(RoomEditorInfoTest, ARecordIsResetOnlyByItsOwnEditor) {
  RoomEditorInfo info;
  EXPECT_FALSE(info.IsEditing());
  EXPECT_EQ(info.UserId(), "");
  info.SetInfo(true, "bob");
  info.TryResetInfoByUserId("carol");
  EXPECT_TRUE(info.IsEditing()) << "another member's id leaves the record";
  EXPECT_EQ(info.UserId(), "bob");
  info.TryResetInfoByUserId("bob");
  EXPECT_FALSE(info.IsEditing());
  EXPECT_EQ(info.UserId(), "");
  // SetInfo stores the id even with the flag off, so a matching id alone is not enough for the
  // reset: the record must also be editing.
  info.SetInfo(false, "bob");
  info.TryResetInfoByUserId("bob");
  EXPECT_EQ(info.UserId(), "bob") << "a record that is not editing is not reset";
}

TEST(RoomEditorInfoTest, TheClubRoomsRecordIsTheClubManagers) {
  ClubManager::ResetForTests();
  // Written through ClubRoomEditorInfo and read through ClubManager, which shows that both reach
  // one record.
  ClubRoomEditorInfo::Instance().SetInfo(true, "bob");
  EXPECT_TRUE(ClubManager::Instance().EditorInfo().IsEditing());
  {
    // The braces bound the town's life: its destructor hands RoomTown a null, and the lookup after
    // the block therefore finds no record.
    test::ClientRoomTown town;
    EXPECT_EQ(EditingRoom::InfoOf(SegmentType::MyClub), &ClubManager::Instance().EditorInfo());
    EXPECT_EQ(EditingRoom::InfoOf(SegmentType::MaritalHouse), &MaritalHouseManager::Instance().EditorInfo());
  }
  EXPECT_EQ(EditingRoom::InfoOf(SegmentType::MyClub), nullptr) << "a room without the client's doors has none";
  // Had this end message arrived, the flag would be off; it is still on, so the message was
  // dropped.
  EditingRoom::Receive(EditingRoomMessage{kClub, false, "bob"});
  EXPECT_TRUE(ClubManager::Instance().EditorInfo().IsEditing()) << "nor does a message reach the record through it";
  ClubManager::Instance().OnLeaveMatchResetVisitingClub();
  EXPECT_FALSE(ClubRoomEditorInfo::Instance().IsEditing()) << "leaving the match forgets the editor";
  ClubManager::ResetForTests();
}

class EditingRoomTest : public lv::test::EngineFixture {
 protected:
  // The town and the level are built before this body runs, so the level's event can be subscribed
  // to here.
  EditingRoomTest() {
    ClubManager::ResetForTests();
    MaritalHouseManager::Instance().EditorInfo().ResetInfo();
    NavigatorState::ResetForTests();
    PlayerData::UserId = "me";
    starts = level.RoomManager.onStartEditRoom.Add([this] { ++started; });
  }
  void TearDown() override {
    starts.Disconnect();
    RoomManager::IsEditing = false;
    MainGameMessageState::ResetForTests();
    NavigatorState::ResetForTests();
    MaritalHouseManager::Instance().EditorInfo().ResetInfo();
    ClubManager::ResetForTests();
    PlayerData::ResetForTests();
    EngineFixture::TearDown();
  }
  std::size_t Popups() const { return NavigatorState::AlertPopup().ShowCount(); }

  // Declared before the level, so it is destroyed after it and the room doors outlast the level.
  test::ClientRoomTown town;
  LevelController level{&RoomManager::MakeLevelRoom};
  lv::Connection starts;
  int started = 0;
};

TEST_F(EditingRoomTest, TheRuleByRecordAndMessage) {
  struct Case {
    const char* name;
    std::int32_t type;
    const char* recorded;  // the editor recorded before, "" for none
    // Seeds RoomManager::IsEditing, which is separate from the record: the record names an editor,
    // the flag says that this client is in build mode.
    bool localEditing;
    EditingRoomMessage message;
    bool opensBuildMode;
    bool tellsThePlayer;
  };
  // A refused start is told to the player even when it is not the player's own, as with carol and
  // bob. Two starts stay silent: a repeat by the recorded editor, and one that arrives while the
  // local player is building.
  const Case cases[] = {
      {"the local player starts while nobody edits", kClub, "", false, {kClub, true, "me"}, true, false},
      {"the same in a marital house", kMarital, "", false, {kMarital, true, "me"}, true, false},
      {"another member starts while nobody edits", kClub, "", false, {kClub, true, "bob"}, false, false},
      {"the local player starts while another edits", kClub, "bob", false, {kClub, true, "me"}, false, true},
      {"another member starts while a third edits", kMarital, "carol", false, {kMarital, true, "bob"}, false, true},
      {"the recorded editor says so again", kClub, "bob", false, {kClub, true, "bob"}, false, false},
      {"another starts while the local player is in build mode", kClub, "me", true, {kClub, true, "bob"}, false, false},
      {"the editor ends", kClub, "bob", false, {kClub, false, "bob"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomEditorInfo& info = *EditingRoom::InfoOf(static_cast<SegmentType>(c.type));
    if (*c.recorded) {
      info.SetInfo(true, c.recorded);
    } else {
      info.ResetInfo();
    }
    RoomManager::IsEditing = c.localEditing;
    started = 0;
    const std::size_t popupsBefore = Popups();
    EditingRoom::Receive(c.message);
    EXPECT_EQ(started, c.opensBuildMode ? 1 : 0);
    EXPECT_EQ(Popups() - popupsBefore, c.tellsThePlayer ? 1u : 0u);
    // Holds for refused starts too: with carol recorded, bob's start brings the popup and the
    // record still changes to bob.
    EXPECT_EQ(info.IsEditing(), c.message.editing) << "the record takes the message";
    EXPECT_EQ(info.UserId(), c.message.editorUserId);
    if (c.opensBuildMode) {
      EXPECT_TRUE(RoomManager::IsEditing);
      EXPECT_EQ(level.RoomManager.EditSegmentType(), SegmentType::System) << "a level without a segment";
    }
    if (c.tellsThePlayer) {
      EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message,
                LocalizationSystem::GetText(c.type == kClub ? "club_editing" : "marital_editing"));
    }
    // Clears the popup and the build mode flag, so that the next case starts from its own row
    // alone.
    NavigatorState::ResetForTests();
    RoomManager::IsEditing = false;
  }
}

TEST_F(EditingRoomTest, TwoMembersContendingForTheClubRoomLeaveOneEditor) {
  // Bob's start arrives first on this client; the local player's own start, echoed, comes after.
  EditingRoom::Receive(EditingRoomMessage{kClub, true, "bob"});
  // Opens nothing, yet the record now names "me". Bob's end then turns the flag off whatever id is
  // recorded, which lets the last start through.
  EditingRoom::Receive(EditingRoomMessage{kClub, true, "me"});
  EXPECT_EQ(started, 0) << "the local player does not enter build mode";
  EXPECT_EQ(Popups(), 1u) << "and is told that bob edits";
  // Bob ends; now the local player's start wins.
  EditingRoom::Receive(EditingRoomMessage{kClub, false, "bob"});
  EditingRoom::Receive(EditingRoomMessage{kClub, true, "me"});
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ClubRoomEditorInfo::Instance().UserId(), "me");
}

}  // namespace
}  // namespace Lumaville

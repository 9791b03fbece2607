// The match finder against the embedded world: the search of each kind of segment with the
// capacity rule and its two popups, the candidate it keeps, and the limit it falls back to before
// the server configuration arrives.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <boost/json.hpp>

#include "world/match/nakama_match_connect.hpp"
#include "core/config.hpp"
#include "match_fixture.hpp"
#include "net/storage_seed.hpp"
#include "support/game/world_groups.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
using lv::engine::Task;

// Each test builds its situation on the server first and asks the finder afterwards. Rooms, the
// club room and channels get their match ids from the server's own procedures, and other players'
// sockets join them until they stand at or under the limit. The finder then searches the same
// places by itself, so its candidate can be compared with the ids gathered before. The configured
// limits, the player record and the alert popup are shared static state, which is why the rows of
// the table set or measure them afresh.
class NakamaMatchConnectTest : public lv::test::MatchFixture {
 protected:
  NakamaMatchConnectTest() { NetworkService::InstallStorageHooks(); }
  // The limits one test reads stay in the static Config. They are dropped here because the
  // fallback test needs a limit of 0 to start from.
  void TearDown() override {
    Config::Reset();
    MatchFixture::TearDown();
  }

  // What the procedure answers the caller: the match id member of its data.
  std::string MatchOf(const gs::Session& caller, const std::string& procedure, const std::string& payload,
                      const char* idMember) {
    // The payload is an envelope with the answer under "data". at() throws when the member is
    // missing, so a refused procedure ends the test here and does not hand on an empty id.
    const boost::json::object envelope =
        boost::json::parse(server.CallRpc(caller, procedure, payload).Payload).as_object();
    return std::string(envelope.at("data").at(idMember).as_string());
  }
  // The local player asks for the room whoever owns it, so a room exists even if its owner has not
  // opened it.
  std::string RoomOf(const std::string& ownerId) {
    return MatchOf(session, "get_or_create_my_room_match",
                   R"({"userId":")" + ownerId + R"(","areaId":"zone_myroom01"})", "MatchId");
  }
  // Waits for the join to be answered, so the player is inside before the next statement runs.
  void Enter(OtherPlayer& player, const std::string& matchId) { Await(player.socket->JoinMatchAsync(matchId)); }

  NakamaMatchConnect finder;
};

TEST_F(NakamaMatchConnectTest, EachSegmentKindIsSearchedAndCheckedAgainstItsLimit) {
  // Against these limits Anna's room (Anna and Bo, 2 of 2) is full and Cara's (1 of 2) has space.
  // The own room is full with two visitors while its owner is still outside. One player fills the
  // club room or a channel.
  UseMatchLimits(R"({"myRoom":2,"myClub":1,"system":1,"marry":1})");
  OtherPlayer& anna = AddOtherPlayer("annaplayer");
  OtherPlayer& bo = AddOtherPlayer("boplayer");
  OtherPlayer& cara = AddOtherPlayer("caraplayer");
  const std::string annasRoom = RoomOf(anna.session.UserId);
  const std::string carasRoom = RoomOf(cara.session.UserId);
  const std::string ownRoom = RoomOf(session.UserId);
  Enter(anna, annasRoom);
  Enter(bo, annasRoom);
  Enter(cara, carasRoom);
  // Anna and Bo do not leave Anna's room first: one socket stays in several matches, and the rows
  // below need both rooms full at once.
  Enter(anna, ownRoom);
  Enter(bo, ownRoom);
  const gs::Group club = lv::test::WorldClub(server, session.UserId, "Club:Lotus");
  // This procedure spells the member "matchId" where the room's spells it "MatchId", hence the
  // member name as a parameter.
  const std::string clubRoom = MatchOf(session, "club_get_or_create_my_club",
                                       R"({"groupId":")" + club.Id + R"(","areaId":"zone_myclub01"})", "matchId");
  Enter(anna, clubRoom);
  const auto channelId = [this](int channel) {
    const boost::json::object envelope = boost::json::parse(
        server.CallRpc(session, "query_system_match",
                       R"({"area":"zone_town01","ChannelNumber":)" + std::to_string(channel) + "}").Payload).as_object();
    // Takes the first match listed for the channel, so the answer must hold at least one.
    return std::string(envelope.at("data").at("matchInfos").as_array()[0].at("Id").as_string());
  };
  const std::string fullChannel = channelId(1);
  const std::string freeChannel = channelId(2);
  Enter(anna, fullChannel);

  // A row fills the one of target, club and group that its kind is searched by and leaves the
  // others empty. Channel is -1 for the kinds that have none.
  struct Case {
    const char* what;
    SegmentType kind;
    std::string zone;
    int channel;
    std::string target;
    std::string club;
    std::string group;
    bool developer;
    std::optional<std::string> candidate;  // none: refused
    std::string message;                   // the alert shown last; empty: none
    int popups;                            // alerts shown
  };
  const std::string me = session.UserId;
  // The order of the rows matters. A refused row expects the candidate of the row before it, and
  // the last accepted row is the free channel, which the commit after the loop relies on.
  const Case cases[] = {
      {"a room with space", SegmentType::MyRoom, "zone_myroom01", -1, cara.session.UserId, "", "", false, carasRoom, "", 0},
      {"an empty zone is the first room zone", SegmentType::MyRoom, "", -1, cara.session.UserId, "", "", false, carasRoom, "", 0},
      {"a visitor in a full room", SegmentType::MyRoom, "zone_myroom01", -1, anna.session.UserId, "", "", false,
       std::nullopt, "[popup_channel_full]", 1},
      {"the owner of a full room", SegmentType::MyRoom, "zone_myroom01", -1, me, "", "", false, ownRoom, "", 0},
      {"a developer in a full room", SegmentType::MyRoom, "zone_myroom01", -1, anna.session.UserId, "", "", true,
       annasRoom, "", 0},
      {"the club's owner in its full room", SegmentType::MyClub, "zone_myclub01", -1, "", club.Id, "", false,
       std::nullopt, "[popup_channel_full]", 1},
      {"a developer in a full club room", SegmentType::MyClub, "zone_myclub01", -1, "", club.Id, "", true, clubRoom, "", 0},
      {"an unknown club", SegmentType::MyClub, "zone_myclub01", -1, "", "no-such-club", "", false, std::nullopt,
       "[popup_channel_error]", 2},
      {"an unknown couple", SegmentType::MaritalHouse, "zone_coupleroom01", -1, "", "", "no-such-couple", false,
       std::nullopt, "[popup_channel_error]", 2},
      {"a full channel", SegmentType::System, "zone_town01", 1, "", "", "", false, std::nullopt, "[popup_channel_full]", 1},
      {"a channel with space", SegmentType::System, "zone_town01", 2, "", "", "", false, freeChannel, "", 0},
      {"a zone without channels", SegmentType::System, "zone_nowhere", 1, "", "", "", false, std::nullopt,
       "[popup_channel_error]", 1},
      {"a kind outside the four", static_cast<SegmentType>(7), "zone_town01", 1, "", "", "", false, std::nullopt, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set for each row, so a developer's row does not open the full room of the next one.
    PlayerData::PlayerInfo.IsGameMaster = c.developer;
    NavigatorState::HideAlertPopup();
    // The count runs on through the whole test, so a row is judged by the difference: the unknown
    // club adds 2, the full channel 1.
    const auto shownBefore = NavigatorState::AlertPopup().ShowCount();
    const std::string candidateBefore = finder.TmpTargetMatchId();
    const auto requestsBefore = server.RequestLog().size();
    const bool found = Await(finder.GetAndCheckMatch(c.kind, c.zone, c.channel, c.target, c.club, c.group));
    EXPECT_EQ(found, c.candidate.has_value());
    // For example, the visitor refused at Anna's full room still finds Cara's room here, left by
    // the row before.
    EXPECT_EQ(finder.TmpTargetMatchId(), c.candidate.value_or(candidateBefore)) << "a refusal keeps the old candidate";
    EXPECT_EQ(NavigatorState::AlertPopup().ShowCount() - shownBefore, static_cast<std::uint64_t>(c.popups));
    if (!c.message.empty()) {
      EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, c.message);
    }
    // Holds for the row with kind 7 alone, which has to be turned away before anything is sent.
    if (static_cast<int>(c.kind) > 3) {
      EXPECT_EQ(server.RequestLog().size(), requestsBefore) << "no request";
    }
  }
  EXPECT_TRUE(finder.TargetMatchId.empty()) << "only the travel's commit sets the target";
  // The two rows after the free channel were refused, so the candidate is still that channel when
  // it is committed.
  finder.SetTmpToTargetMatchId();
  EXPECT_EQ(finder.TargetMatchId, freeChannel);
}

TEST_F(NakamaMatchConnectTest, BeforeTheServerConfigurationEveryKindFallsBackToTwentyPlayers) {
  OtherPlayer& anna = AddOtherPlayer("annaplayer");
  const std::string annasRoom = RoomOf(anna.session.UserId);
  Enter(anna, annasRoom);
  // Makes sure no configuration has been read. Taken literally, a limit of 0 would make a room
  // with one player full, and the search below would be refused.
  ASSERT_EQ(Config::GetMatchLimit(SegmentType::MyRoom), 0);
  EXPECT_TRUE(Await(finder.GetAndCheckMatch(SegmentType::MyRoom, "zone_myroom01", -1, anna.session.UserId, "", "")));
  EXPECT_EQ(finder.MaxPlayerClubAndRoom, 20);
  EXPECT_EQ(finder.TmpTargetMatchId(), annasRoom);
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

}  // namespace
}  // namespace Lumaville

// The network facade against the embedded world, with a second player on its own socket:
// storage and the remote save, friends and follows with presence, parties, clubs, the played
// time and matches, each with its failures.
#include <gtest/gtest.h>

#include "facade_fixture.hpp"
#include "server/club_memberships.hpp"
#include "services/gameserver/local_server_groups.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
using Relay = NetworkService::Relay;
using test::FacadeTest;

// ---- storage and the remote save

struct NoteRecord : IStorageData {
  std::string CollectionId() const override { return "Notes"; }
  std::string KeyId() const override { return "today"; }
  // With 1 the note is readable by its owner alone, unlike the save's 2, which opens it to other
  // players.
  std::int32_t PermissionRead() const override { return 1; }
  std::int32_t PermissionWrite() const override { return 1; }
  std::string ToJson() const override { return R"({"text":"water the plants"})"; }
};

// Covers the states a save read can meet: absent, present, unreadable and without an owner. An
// absent save leads to a write; the later cases must not.
TEST_F(FacadeTest, TheRemoteSaveIsCreatedOnceAndAFailedReadWritesNothing) {
  PlayerServer::Set(std::make_shared<NetworkPlayerServer>());
  // The save is looked up under this id, so it has to match the owner in saveId below, or the
  // admin reads would look at another object.
  PlayerData::UserId = session.UserId;
  const gs::StorageObjectId saveId{"game", "game", session.UserId};

  // First time: a default save is written (public read, owner write) and returned.
  SaveData first = Await(NetworkService::GetSaveDataAsync("game"));
  EXPECT_EQ(first.playedTimeInSeconds, 0);
  // Read straight from the server's store, so this checks what was really written and not just
  // what the facade returned.
  auto stored = server.AdminReadStorage({saveId});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].PermissionRead, 2);
  EXPECT_EQ(stored[0].PermissionWrite, 1);

  // An existing save is read, not written again.
  std::vector<gs::StorageObjectWrite> writes(1);
  // 42 differs from the default 0, so getting it back proves the value came from the store.
  writes[0] = {"game", "game", R"({"playedTimeInSeconds":42})", "", 2, 1};
  server.AdminWriteStorage(session.UserId, writes);
  // Emptied here so that the count below covers the next call alone, not the creation above.
  server.ClearRequestLog();
  EXPECT_EQ(Await(NetworkService::GetSaveDataAsync("game")).playedTimeInSeconds, 42);
  EXPECT_EQ(server.RequestCount(gs::operation::WriteStorage), 0);

  // A failed read is an error, never "no save".
  server.AdminDeleteStorage({saveId});
  server.InjectFault(gs::operation::ReadStorage, gs::Fault{gs::FaultKind::ServerError, -1});
  auto failed = NetworkService::GetSaveDataAsync("game");
  // Drive runs the task to its end and leaves the error on it, where IsFaulted can look at it.
  ASSERT_TRUE(Drive(failed));
  EXPECT_TRUE(failed.IsFaulted());
  server.ClearFaults();
  EXPECT_TRUE(server.AdminReadStorage({saveId}).empty()) << "nothing was written over a save that may exist";

  // Without a loaded player there is no owner: an error, and no system object is read or written.
  PlayerData::UserId.clear();
  server.ClearRequestLog();
  auto ownerless = NetworkService::GetSaveDataAsync("game");
  ASSERT_TRUE(Drive(ownerless));
  EXPECT_TRUE(ownerless.IsFaulted());
  EXPECT_EQ(server.RequestCount(gs::operation::ReadStorage), 0);
  EXPECT_EQ(server.RequestCount(gs::operation::WriteStorage), 0);
}

TEST_F(FacadeTest, StorageWritesOfARecordAndReadsByIdsFollowThePermissions) {
  EXPECT_TRUE(Await(NetworkService::SaveStorageDataAsync(NoteRecord())));
  // The record supplies its own collection and key; the owner is the signed-in session.
  auto mine = server.AdminReadStorage({{"Notes", "today", session.UserId}});
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].Value, R"({"text":"water the plants"})");

  SecondPlayer();
  std::vector<gs::StorageObjectWrite> writes(2);
  // The last two numbers are the read and write permission: 2, 1 for the public save and 1, 1 for
  // the private note.
  writes[0] = {"game", "game", "{}", "", 2, 1};
  writes[1] = {"Notes", "today", "{}", "", 1, 1};
  server.AdminWriteStorage(otherSession.UserId, writes);
  // Another player's public save is readable, its owner-only note is not; a missing id is left out.
  auto objects = Await(NetworkService::ReadStorageObjectsAsync({{"game", "game", otherSession.UserId},
                                                               {"Notes", "today", otherSession.UserId},
                                                               {"game", "missing", otherSession.UserId}}));
  ASSERT_TRUE(objects.has_value());
  // Three ids go in and one object comes out. A denied object and a missing one both drop out
  // silently, so a caller has to match results by collection and key, not by position.
  ASSERT_EQ(objects->size(), 1u);
  EXPECT_EQ((*objects)[0].Collection, "game");

  // Offline, the read gives none instead of an empty list, which keeps "could not ask" apart from
  // "nothing found". The write reports false.
  server.SetOffline(true);
  EXPECT_FALSE(Await(NetworkService::ReadStorageObjectsAsync({{"game", "game", otherSession.UserId}})).has_value());
  EXPECT_FALSE(Await(NetworkService::SaveStorageDataAsync(NoteRecord())));
  server.SetOffline(false);
}

// ---- friends, follows and presence

TEST_F(FacadeTest, FollowsGoInBatchesAndCountOnlyTheExactOnlineStatus) {
  Connect();
  std::vector<std::string> ids;
  for (int i = 0; i < 120; ++i) {
    ids.push_back(server.AuthenticateCustom("custom-follow-" + std::to_string(i), std::nullopt, true, {}).UserId);
  }
  // Two users in the first and last batch appear "online"; one in the middle differs in case.
  std::vector<std::shared_ptr<gs::ISocket>> sockets;
  // Signs in again under a custom id from the loop above, this time without creating an account,
  // so the session has the user id stored at ids[index]. The socket is kept in the vector because
  // a status lasts only as long as its connection.
  auto appear = [&](int index, const std::string& status) {
    gs::Session s = server.AuthenticateCustom("custom-follow-" + std::to_string(index), std::nullopt, false, {});
    auto socket = client->NewSocket(true);
    Await(socket->ConnectAsync(s, true));
    Await(socket->UpdateStatusAsync(status));
    sockets.push_back(socket);
  };
  // 10, 60 and 110 lie 50 apart, so no two of them share a batch of 50 or fewer ids, and a result
  // that loses its first or last batch fails the comparison.
  appear(10, "online");
  appear(60, "Online");
  appear(110, "online");
  auto online = Await(NetworkService::FollowAndGetOnlineUsersAsync(ids));
  ASSERT_TRUE(online.has_value());
  // Comparing vectors also fixes the order: the online ids come back in the order they were asked
  // for, across batches. ids[60] is missing because "Online" is not "online".
  EXPECT_EQ(*online, (std::vector<std::string>{ids[10], ids[110]}));

  // No ids is a success with an empty list; none would fail this comparison.
  EXPECT_EQ(Await(NetworkService::FollowAndGetOnlineUsersAsync({})), std::vector<std::string>());
  EXPECT_TRUE(Await(NetworkService::UnFollowUserAsync({ids[10]})));
  for (auto& socket : sockets) Await(socket->CloseAsync());

  // A closed socket follows nobody.
  Await(NetworkService::DisconnectSocket());
  EXPECT_FALSE(Await(NetworkService::FollowAndGetOnlineUsersAsync(ids)).has_value());
}

TEST_F(FacadeTest, FriendListsAndBlocking) {
  EXPECT_TRUE(Await(NetworkService::GetFriendDict()).empty()) << "no friends: an empty map, not none";
  SecondPlayer();
  EXPECT_TRUE(Await(NetworkService::AddFriendAsync(otherSession.UserId)));
  // One side's request is just an invitation. The second player adds the first in return, directly
  // on the server, and that makes the state Friend on both sides.
  server.AddFriends(otherSession, {session.UserId}, {});
  auto friends = Await(NetworkService::GetFriendDict());
  // Asserted, not expected, because at() below throws for a missing key.
  ASSERT_EQ(friends.count(otherSession.UserId), 1u);
  EXPECT_EQ(friends.at(otherSession.UserId).State, gs::FriendState::Friend);
  EXPECT_TRUE(Await(NetworkService::BlockUserAsync(otherSession.UserId)));
  // Blocking moves the user out of the Friend state, so a list filtered by that state becomes
  // empty.
  EXPECT_EQ(Await(NetworkService::GetFriendDatas(gs::FriendState::Friend)).size(), 0u);
}

TEST_F(FacadeTest, TheMatchPresencesAndTheMatchRequestSenderNeedAJoinedMatch) {
  // The joined match is static and outlives a test, so it is emptied here and again at the end.
  Match::JoinedMatch::Data = Match::JoinMatchData();
  EXPECT_FALSE(NetworkService::GetUserPresenceIdList().has_value()) << "no match joined yet";
  EXPECT_FALSE(Await(NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, 2, std::nullopt, "")))
      << "an empty match id with no match: dropped";

  // The match is filled in by hand and no server is involved: the presence list is built from the
  // stored match data alone, mapping user ids to usernames.
  gs::IMatch match;
  match.Id = "match-1";
  match.Presences.resize(2);
  match.Presences[0].UserId = "u1";
  match.Presences[0].Username = "Anong";
  match.Presences[1].UserId = "u2";
  match.Presences[1].Username = "Boon";
  Match::JoinedMatch::Data.SetMatchData(match);
  EXPECT_EQ(NetworkService::GetUserPresenceIdList(),
            (std::map<std::string, std::string>{{"u1", "Anong"}, {"u2", "Boon"}}));
  // The wire code puts the kind of message in the thousands: 1000 for a client request plus code 2
  // gives 1002. A server response with code 15 becomes 2015 in the party test.
  EXPECT_EQ(NetworkService::WireOpCode(OpCodeType::ClientRequest, 2), 1002);
  // The socket is closed: nothing is sent, and the caller hears it.
  EXPECT_FALSE(Await(NetworkService::SaveAvatarEquipment(AvatarData())));
  Match::JoinedMatch::Data = Match::JoinMatchData();
}

TEST_F(FacadeTest, TheServerAddressAndTheRemoteConfigurationAddress) {
  EXPECT_EQ(NetworkService::Scheme, "https");
  EXPECT_EQ(NetworkService::Port, 443);
  EXPECT_EQ(NetworkService::Host(), "game.example.test") << "the host is the settings' host";
  // A copy of the settings is changed in one field and set back whole, so the game host keeps its
  // value while the configuration address gets a host of its own.
  NakamaSettings settings = NakamaService::Settings();
  settings.remoteConfigHost = "config.example.test";
  NakamaService::SetSettings(settings);
  EXPECT_EQ(NetworkService::RemoteConfigUrl(), "https://config.example.test/v2/rpc/game_configs");
}

// ---- parties

TEST_F(FacadeTest, PartiesOnAConnectedAndAClosedSocket) {
  // This fails only if there are presences without a current party; having neither, or both,
  // passes. It therefore makes no claim about whether a party exists at the start.
  EXPECT_FALSE(NetworkService::GetUserPresoncsParty().has_value() && !NetworkService::GetCurrentParty().has_value());
  Connect();
  auto party = Await(NetworkService::CreateParty(true, 4));
  ASSERT_TRUE(party.has_value());
  ASSERT_TRUE(NetworkService::GetCurrentParty().has_value());
  auto presences = NetworkService::GetUserPresoncsParty();
  ASSERT_TRUE(presences.has_value());
  // The creator counts as a member of the new party without a separate join.
  EXPECT_EQ(presences->count(session.UserId), 1u);
  EXPECT_EQ(NetworkService::WireOpCode(OpCodeType::ServerResponse, 15), 2015);
  EXPECT_TRUE(Await(NetworkService::SendPartyMessageState(OpCodeType::ServerResponse, 15, "{}")));
  EXPECT_TRUE(Await(NetworkService::FindParty(party->Id)));

  Await(NetworkService::DisconnectSocket());
  // The party created above was still the current one, so the check after this shows that a failed
  // attempt does not leave the old party behind.
  EXPECT_FALSE(Await(NetworkService::CreateParty(true, 4)).has_value());
  EXPECT_FALSE(NetworkService::GetCurrentParty().has_value()) << "a failed creation clears the current party";
  EXPECT_FALSE(Await(NetworkService::SendPartyMessageState(OpCodeType::ServerResponse, 15, "{}")));
}

// ---- clubs

TEST_F(FacadeTest, ClubsOfAUserByStateWithTheirMetadata) {
  SecondPlayer();
  // The clubs as the world makes them, the other two plain groups of the other player (a name
  // holding "Club:" only from an earlier store: the world reserves it now).
  auto makeGroup = [this](const std::string& name, bool open, const char* kind) {
    gs::GroupCreate create;
    create.Name = name;
    create.Open = open;
    const gs::Group group = gs::AdminCreateGroup(server, otherSession.UserId, create, {}, kind);
    // The groups share the same metadata, so the level check on the first club below does not
    // depend on the order of the list.
    server.AdminSetGroupMetadata(group.Id, R"({"clubLevel":2,"memberCount":1})");
    return group.Id;
  };
  const std::string member = makeGroup("Club:Lotus", true, Server::kClubKind);
  const std::string requested = makeGroup("Club:Orchid", false, Server::kClubKind);
  const std::string middle = makeGroup("The Club:Middle", true, "");
  const std::string guild = makeGroup("Guild", true, "");
  // The two clubs are joined on the server's side in the player's name, the plain groups through
  // the player's own session.
  for (const std::string& id : {member, requested}) gs::JoinGroupAs(server, session.UserId, id);
  for (const std::string& id : {middle, guild}) server.JoinGroup(session, id);

  // The first half of the pair maps a member state to its clubs, the second is a flat list of club
  // data. Lotus and Middle are Member and Orchid is JoinRequest, which makes two states and three
  // clubs.
  NetworkService::UserClubs clubs = Await(NetworkService::GetUserClubsRawData(session.UserId));
  ASSERT_TRUE(clubs.first.has_value() && clubs.second.has_value());
  EXPECT_EQ(clubs.first->size(), 2u);
  EXPECT_EQ(clubs.first->at(ClubMemberState::Member).size(), 2u) << "a \"Club:\" in the middle of the name counts";
  EXPECT_EQ(clubs.first->at(ClubMemberState::JoinRequest).size(), 1u);
  EXPECT_EQ(clubs.second->size(), 3u) << "the guild is left out";
  EXPECT_EQ(clubs.second->front().clubLevel, 2);

  // A user without groups gets none in both halves, not empty containers, so callers must check
  // before they dereference.
  gs::Session loner = server.AuthenticateCustom("custom-loner", std::nullopt, true, {});
  NetworkService::UserClubs none = Await(NetworkService::GetUserClubsRawData(loner.UserId));
  EXPECT_FALSE(none.first.has_value());
  EXPECT_FALSE(none.second.has_value());

  // The search matches the start of the name, so it finds Lotus and Orchid but not "The
  // Club:Middle", which the player's own list above does include.
  auto list = Await(NetworkService::GetClubList(""));
  ASSERT_TRUE(list.first.has_value());
  EXPECT_EQ(list.first->size(), 2u) << "the filter is a prefix";
  auto members = Await(NetworkService::GetClubMemberList(member, ""));
  // The second player as owner and the local player who joined.
  EXPECT_EQ(members.first.size(), 2u);

  server.SetOffline(true);
  // A failed page hands back the cursor it was called with, so the same page can be asked for
  // again. The club list is none on failure, whereas the member list is merely empty.
  auto failedList = Await(NetworkService::GetClubList("cursor-7"));
  EXPECT_FALSE(failedList.first.has_value());
  EXPECT_EQ(failedList.second, "cursor-7");
  auto failedMembers = Await(NetworkService::GetClubMemberList(member, "cursor-8"));
  EXPECT_TRUE(failedMembers.first.empty());
  EXPECT_EQ(failedMembers.second, "cursor-8");
  server.SetOffline(false);

  // A club is left through its own requests ("club_leave", "club_cancel_request"): the generic leave
  // of it is refused and the request stays; a plain group is left so.
  EXPECT_FALSE(Await(NetworkService::LeaveClubAsync(requested)));
  NetworkService::UserClubs after = Await(NetworkService::GetUserClubsRawData(session.UserId));
  EXPECT_EQ(after.first->count(ClubMemberState::JoinRequest), 1u);
  EXPECT_TRUE(Await(NetworkService::LeaveClubAsync(middle)));
  // Two memberships less Middle leaves Lotus.
  EXPECT_EQ(Await(NetworkService::GetUserClubsRawData(session.UserId)).first->at(ClubMemberState::Member).size(), 1u);
}

// ---- the played time when the socket is lost

TEST_F(FacadeTest, ALostSocketKeepsThePlayedTimeLocally) {
  auto store = std::make_shared<test::MemoryStore>();
  // Server time, the player server and the user id are in place before Initialize, as is the
  // in-memory store that takes the local save.
  TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, lv::TimeSpan::FromHours(7)));
  PlayerServer::Set(std::make_shared<NetworkPlayerServer>());
  PlayerData::UserId = session.UserId;
  GameData::SetLocalStore(store);
  auto game = std::make_shared<GameData>();
  // Game data is shared through this static pointer, so code outside the test, such as the close
  // handler, works on the same object.
  GameData::Current() = game;
  Await(game->Initialize());
  Connect();
  for (int i = 0; i < 5; ++i) Tick();
  const std::string key = session.UserId + "_playedTime";
  // Whatever was stored during start-up is thrown away, so a key found later must have been
  // written after this point.
  store->values.clear();

  // Capturing begins before the drop, or the line logged on closing could be missed.
  lv::test::LogCapture log;
  server.DropConnections(session.UserId);
  // The close arrives through the dispatcher, so the test ticks until the key turns up instead of
  // checking right away.
  Until([&] { return store->values.count(key) > 0; });
  EXPECT_EQ(store->values.count(key), 1u) << "the close handler saved the unsaved seconds locally";
  EXPECT_TRUE(log.Contains("Socket_Closed"));

  // Both references to the game data are released before its store is taken away, and the clock
  // goes back to its normal state for the tests that follow.
  GameData::Current().reset();
  game.reset();
  GameData::SetLocalStore(nullptr);
  TimeUtils::ResetForTests();
}

// ---- match presences

TEST_F(FacadeTest, MatchPresencesOfTheCurrentMatchReachTheLastRegisteredPairOnce) {
  Connect();
  SecondPlayer();
  std::vector<std::map<std::string, std::string>> firstJoins;
  std::vector<std::map<std::string, std::string>> joins;
  std::vector<std::vector<std::string>> leaves;
  // The first pair is registered only to be replaced by the second. A null handler is accepted for
  // the leaving side.
  NetworkService::AddEventReceivedMatchPresence([&firstJoins](std::map<std::string, std::string> j) { firstJoins.push_back(j); },
                                                nullptr);
  NetworkService::AddEventReceivedMatchPresence([&joins](std::map<std::string, std::string> j) { joins.push_back(j); },
                                                [&leaves](std::vector<std::string> l) { leaves.push_back(l); });
  EXPECT_TRUE(NetworkService::IsRelaySubscribed(Relay::MatchPresence));
  const std::string matchId = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":"a"})");
  const std::string otherMatch = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":"b"})");
  // The local player joins first, so that the second player's arrival comes as a presence event
  // and not as part of the match data returned by the join.
  ASSERT_TRUE(Await(NetworkService::JoinMatchAsync(matchId)));
  EXPECT_EQ(Match::JoinedMatch::Data.MatchId(), matchId);

  Await(other->JoinMatchAsync(matchId));
  // The join is waited for before the other player leaves, so the two events are seen separately.
  Until([&joins] { return !joins.empty(); });
  Await(other->LeaveMatchAsync(matchId));
  Until([&leaves] { return !leaves.empty(); });
  // A duplicate delivery cannot be waited for, so a few more ticks give one the chance to show up
  // before the counts are taken.
  for (int i = 0; i < 5; ++i) Tick();
  ASSERT_EQ(joins.size(), 1u) << "one subscription, however often registered";
  EXPECT_EQ(joins[0], (std::map<std::string, std::string>{{otherSession.UserId, "niran"}}));
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0], std::vector<std::string>{otherSession.UserId});
  EXPECT_TRUE(firstJoins.empty()) << "the replaced pair hears nothing";

  // An event with neither joins nor leaves calls nothing; one with joins only calls the joined one.
  NetworkService::CallBackReceivedMatchPresence(gs::IMatchPresenceEvent{matchId, {}, {}});
  NetworkService::CallBackReceivedMatchPresence(gs::IMatchPresenceEvent{matchId, {gs::UserPresence{"u-z", "s-z", "z"}}, {}});
  EXPECT_EQ(joins.size(), 2u);
  EXPECT_EQ(leaves.size(), 1u);

  // A presence of another match, and any once the client has left, is dropped.
  gs::IMatchPresenceEvent elsewhere{otherMatch, {gs::UserPresence{"u-x", "s-x", "x"}}, {}};
  NetworkService::CallBackReceivedMatchPresence(elsewhere);
  ASSERT_TRUE(Await(NetworkService::LeaveMatchAsync()));
  // This event carries the id of the match that was joined, so it is dropped because the player
  // has left and not because the id differs. joins therefore stays at 2.
  gs::IMatchPresenceEvent late{matchId, {gs::UserPresence{"u-y", "s-y", "y"}}, {}};
  NetworkService::CallBackReceivedMatchPresence(late);
  EXPECT_EQ(joins.size(), 2u);
  Match::JoinedMatch::Data = Match::JoinMatchData();
}

// ---- match messages through the facade

TEST_F(FacadeTest, MatchMessagesTravelThroughTheFacadeOnlyWhileInAMatchWithOthers) {
  Connect();
  LoadAccount();
  SecondPlayer();
  PlayerData::UserId = session.UserId;
  std::vector<gs::IMatchState> othersStates;
  // Declared after the vector its handler writes to, so it is destroyed first and the handler
  // cannot outlive what it refers to.
  lv::ScopedConnection recording(
      other->ReceivedMatchState().Add([this, &othersStates](const gs::IMatchState& s) {
        // What the facade's player sent (the other's own echo left out).
        if (s.UserPresence && s.UserPresence->UserId == session.UserId) othersStates.push_back(s);
      }));
  const std::string matchId = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":1})");
  ASSERT_TRUE(Await(Service().JoinMatchAsync(matchId)));
  Await(other->JoinMatchAsync(matchId));
  EXPECT_TRUE(Match::JoinedMatch::Data.IsInMatch());

  MatchMessageManager manager;
  // Records just the operation codes, in order of arrival, so that a test can compare the whole
  // sequence.
  struct Moves final : IMessageReceiver {
    std::string id;
    std::vector<MatchOperationCode> codes;
    const std::string& UserId() const override { return id; }
    void SetUserId(std::string userId) override { id = std::move(userId); }
    void ReceiveMatchStateMessage(MatchOperationCode code, const MessageStateData&) override { codes.push_back(code); }
  };
  auto othersCharacter = std::make_shared<Moves>();
  // Ties the receiver to the second player's id, which is how an incoming message finds its
  // character. It also subscribes the match state relay, as the next check shows.
  manager.InitSenderAndRecieverForCharacter(othersCharacter, otherSession.UserId);
  EXPECT_TRUE(NetworkService::IsRelaySubscribed(Relay::MatchState));

  // Alone: no movement is sent, a system message is.
  Match::JoinedMatch::PlayerCount = 1;
  Await(NetworkService::SendMatchMessageStateData(MatchOperationCode::UnitMove, {}, "", ""));
  Await(NetworkService::SendSystemMatchMessageStateData(MatchOperationCode::EditingRoom, {}, ""));
  Match::JoinedMatch::PlayerCount = 2;
  Await(NetworkService::SendMatchMessageStateData(MatchOperationCode::ActionEmotion, {}, "", ""));
  Until([&othersStates] { return othersStates.size() >= 2; });
  // Three sends, two arrivals. EditingRoom is 15 and ActionEmotion is 8; the UnitMove sent while
  // alone would have stood first with code 0.
  ASSERT_EQ(othersStates.size(), 2u);
  EXPECT_EQ(othersStates[0].OpCode, 15);
  EXPECT_EQ(othersStates[1].OpCode, 8);
  // The send was given empty strings, yet the message names the local player as its target.
  EXPECT_EQ(MessageStateData::Parse(othersStates[1].State).TargetToExecuteUserId, session.UserId);

  // The other player's move reaches its character here, one dispatcher run after its arrival.
  const std::string move = NetworkService::MatchMessageBody(otherSession.UserId, "", {});
  Await(other->SendMatchStateAsync(matchId, 0, move));
  Until([&othersCharacter] { return !othersCharacter->codes.empty(); });
  EXPECT_EQ(othersCharacter->codes, std::vector<MatchOperationCode>{MatchOperationCode::UnitMove});

  // After the leave, sends without a match id are dropped and late traffic is not applied.
  ASSERT_TRUE(Await(Service().LeaveMatchAsync(matchId)));
  EXPECT_FALSE(Match::JoinedMatch::Data.IsInMatch());
  EXPECT_EQ(Match::JoinedMatch::Data.MatchId(), matchId) << "the ids are kept";
  // This has neither a match id nor a match to take one from. The kept id is not used as a
  // fallback, so the send reports false.
  EXPECT_FALSE(Await(NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, 2, std::nullopt, "")));
  Await(NetworkService::SendSystemMatchMessageStateData(MatchOperationCode::EditingRoom, {}, ""));
  // Nothing is expected here, so there is no condition to wait for; ten ticks give a stray message
  // time to arrive before the count is checked again.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(othersStates.size(), 2u);

  // The relay is unsubscribed while the manager and the receiver still exist, so no later match
  // state is passed on to them. The static player count and match data are then put back for the
  // next test.
  NetworkService::ClearActionCallBack();
  EXPECT_FALSE(NetworkService::IsRelaySubscribed(Relay::MatchState));
  Match::JoinedMatch::PlayerCount = 0;
  Match::JoinedMatch::Data = Match::JoinMatchData();
}

}  // namespace
}  // namespace Lumaville

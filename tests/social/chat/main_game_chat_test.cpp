// The chat module against the embedded world with other players on their own sockets: the joins of
// the first and the next match, the retry of a failed join, the reconnect; records routed into the
// kept lists with the cap and the history merge; notices with and without announcements; forged
// senders and club codes; club events in order; a refused write joined again once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "chat_fixture.hpp"
#include "core/main_game_message.hpp"
#include "net/realtime/network_service.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "services/gameserver/local_server.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/chat/chat_record_notice.hpp"
#include "support/game/test_texts.hpp"
#include "support/game/world_groups.hpp"
#include "support/log_capture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

class MainGameChatTest : public lv::test::ChatFixture {
 protected:
  // The lines shown in the bubble over one player's character.
  struct BubbleRecorder : ChatBubbleView {
    std::vector<std::string> seen;
    void ShowByMessageContent(const MessageContent& content) override { seen.push_back(content.Message); }
  };
  void RecordBubblesOf(const std::string& userId, BubbleRecorder& bubble) {
    chat->SetBubbleFinder([&bubble, userId](const std::string& id) -> ChatBubbleView* {
      return id == userId ? &bubble : nullptr;
    });
  }
  ChatChannelGroup& Group() { return chat->GetChatChannelGroup(); }
  std::string IdOf(ChatRoomCategory category) { return Group().GetChannelIdByCategory(category); }

  // A club of another player that the local player is a member of; the player's record names it.
  std::string ClubWithLocalMember(OtherPlayer& owner) {
    const gs::Group group = lv::test::WorldClub(server, owner.session.UserId, "Club:Chatters");
    gs::JoinGroupAs(server, session.UserId, group.Id);
    PlayerData::PlayerInfo.Club = std::make_shared<PlayerClubInfo>();
    PlayerData::PlayerInfo.Club->ClubUid = group.Id;
    SetRecordClub(group.Id);
    return group.Id;
  }
  // The club the player's record on the server names (the world's club procedures keep it).
  void SetRecordClub(const std::string& clubId) {
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    info["club"] = boost::json::object{{"clubUid", clubId}};
    records.Write(session.UserId, info);
  }
};

TEST_F(MainGameChatTest, TheFirstMatchJoinsZoneSystemWorldAndClubWithTheirHistory) {
  OtherPlayer& malee = AddOtherPlayer("malee");
  const std::string clubId = ClubWithLocalMember(malee);
  const gs::IChannel world = JoinAs(malee, "World Chat", gs::ChannelType::Room);
  const gs::IChannel club = JoinAs(malee, clubId, gs::ChannelType::Group);
  WriteAs(malee, world.Id, Line("earlier in the world"));
  WriteAs(malee, club.Id, Line("earlier in the club"));
  StartChat();

  JoinFirstMatch("match-a");
  EXPECT_EQ(IdOf(ChatRoomCategory::zone), "2...match-a");
  EXPECT_EQ(IdOf(ChatRoomCategory::system), "2...system_road");
  EXPECT_EQ(IdOf(ChatRoomCategory::world), world.Id);
  EXPECT_EQ(IdOf(ChatRoomCategory::club), club.Id);
  EXPECT_TRUE(chat->GetJoinLeaveChat().IsInit());
  // The world and club histories are the kept lists; system and zone load none.
  ASSERT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::world)->size(), 1u);
  EXPECT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::world)->front().Message, "earlier in the world");
  EXPECT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::world)->front().Category, ChatRoomCategory::world)
      << "a history record without a category takes its channel's";
  // The club's history: the server's event of the player's own join, then the line.
  ASSERT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::club)->size(), 2u);
  EXPECT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::club)->front().Code, MessageCode::JoinedGroup);
  EXPECT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::club)->front().SenderId, session.UserId);
  EXPECT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::club)->back().Message, "earlier in the club");
  EXPECT_EQ(Group().GetChannelByCategory(ChatRoomCategory::club)->userInChannelList,
            std::vector<std::string>{malee.session.UserId})
      << "the group channel starts with the members present";

  // The next match only moves the zone; the other channels stay the same objects.
  auto worldChannel = Group().GetChannelByCategory(ChatRoomCategory::world);
  JoinFirstMatch("match-b");
  EXPECT_EQ(IdOf(ChatRoomCategory::zone), "2...match-b");
  EXPECT_EQ(Group().GetChannelByChannelId("2...match-a"), nullptr) << "the old zone is left";
  EXPECT_EQ(Group().GetChannelByCategory(ChatRoomCategory::world), worldChannel);
}

TEST_F(MainGameChatTest, AFailedJoinAtTheFirstMatchIsTriedAgainAtTheNext) {
  StartChat();
  // A room name the server refuses: the system join fails, the others go on.
  PlayerData::Name = std::string(70, 'x');
  JoinFirstMatch("match-a");
  EXPECT_TRUE(IdOf(ChatRoomCategory::system).empty());
  EXPECT_FALSE(IdOf(ChatRoomCategory::world).empty());
  EXPECT_FALSE(chat->GetJoinLeaveChat().IsInit());

  PlayerData::Name = "road";
  JoinFirstMatch("match-b");
  EXPECT_EQ(IdOf(ChatRoomCategory::system), "2...system_road");
  EXPECT_TRUE(chat->GetJoinLeaveChat().IsInit());

  // A zone the socket cannot join: the old zone is left, none is registered, nothing is thrown.
  server.InjectFault("socket_join_chat", lv::services::gameserver::Fault{});
  JoinFirstMatch("match-c");
  EXPECT_TRUE(IdOf(ChatRoomCategory::zone).empty());
}

TEST_F(MainGameChatTest, AChannelTheServerRefusesIsLoggedAndTheStartGoesOnWithoutARestart) {
  StartChat();
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
  lv::test::LogCapture log;
  // "system_" and a name past the server's room-name limit: the server refuses the room.
  PlayerData::Name = std::string(60, 'x');
  JoinFirstMatch("match-a");
  EXPECT_TRUE(IdOf(ChatRoomCategory::system).empty());
  EXPECT_FALSE(IdOf(ChatRoomCategory::world).empty()) << "the joins after the refused one go on";
  EXPECT_TRUE(log.Contains("The chat channel system_xxx")) << "the refusal is logged";
  // The refusal is an answer about that channel: no popup sends the player back to the title.
  EXPECT_FALSE(NavigatorState::AlertPopup().IsShowing());
  EXPECT_NE(MainGameMessageState::CurrentMessage(), MainGameMessage::Error);
  // A group the player is not in, and a user the server does not know, are refused the same way.
  EXPECT_FALSE(Await(NetworkService::JoinChatGroupAsync("no-such-group", ChatRoomCategory::club, true, false)));
  EXPECT_FALSE(Await(NetworkService::JoinDirectMessageAsync("no-such-user", "Nobody", ChatRoomCategory::direct, true,
                                                            false)));
  EXPECT_FALSE(NavigatorState::AlertPopup().IsShowing());
  EXPECT_NE(MainGameMessageState::CurrentMessage(), MainGameMessage::Error);
}

TEST_F(MainGameChatTest, AReconnectJoinsAgainForgetsTheZoneAndReloadsTheWorld) {
  OtherPlayer& malee = AddOtherPlayer("malee");
  StartChat();
  JoinFirstMatch("match-a");
  const gs::IChannel world = JoinAs(malee, "World Chat", gs::ChannelType::Room);
  WriteAs(malee, world.Id, Line("while away"));
  ASSERT_TRUE(UntilPanelHas(1));
  auto before = Group().GetChannelByCategory(ChatRoomCategory::world);

  Await(chat->OnReconnectSocket());
  EXPECT_TRUE(IdOf(ChatRoomCategory::zone).empty()) << "no zone until the next match";
  auto after = Group().GetChannelByCategory(ChatRoomCategory::world);
  EXPECT_NE(after, before) << "a new world channel with its history";
  ASSERT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::world)->size(), 1u);
  EXPECT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::world)->back().Message, "while away");
}

TEST_F(MainGameChatTest, RecordsReachTheirListThePanelTheCompactChatAndTheBubble) {
  OtherPlayer& malee = AddOtherPlayer("malee");
  StartChat();
  BubbleRecorder bubble;
  RecordBubblesOf(malee.session.UserId, bubble);
  const std::vector<std::string>& bubbles = bubble.seen;
  JoinFirstMatch("match-a");
  const gs::IChannel zone = JoinAs(malee, "match-a", gs::ChannelType::Room);
  const gs::IChannel world = JoinAs(malee, "World Chat", gs::ChannelType::Room);
  const gs::IChannel elsewhere = JoinAs(malee, "not joined by the player", gs::ChannelType::Room);

  // A line reaches the main thread once: the socket raises it there, and the panel, the compact
  // chat and the bubble are told in that one pass.
  WriteAs(malee, zone.Id, Line("hello zone"));
  ASSERT_TRUE(UntilPanelHas(1));
  EXPECT_EQ(recorder.small.size(), 1u) << "the compact chat in the panel's pass";
  EXPECT_EQ(bubbles, std::vector<std::string>{"hello zone"}) << "the bubble in the panel's pass";
  WriteAs(malee, world.Id, Line("hello world"));
  WriteAs(malee, elsewhere.Id, Line("never seen"));
  ASSERT_TRUE(UntilPanelHas(2));
  for (int i = 0; i < 10; ++i) Tick();
  ASSERT_EQ(recorder.panel.size(), 2u) << "a channel the module did not join is dropped";
  EXPECT_EQ(recorder.panel[0].Category, ChatRoomCategory::zone);
  EXPECT_EQ(recorder.panel[1].Category, ChatRoomCategory::world);
  EXPECT_EQ(recorder.small.size(), 2u);
  EXPECT_EQ(bubbles, std::vector<std::string>{"hello zone"}) << "only zone lines get a bubble";
  EXPECT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::zone)->back().SenderName, "malee");
  EXPECT_TRUE(ChatMessageManager::HasUnreadChat()) << "the panel was closed";
}

// A line given from another thread is handled at the main thread's next tick, all of it at once.
TEST_F(MainGameChatTest, ALineFromAnotherThreadIsHandledAtTheNextTick) {
  StartChat();
  MessageContent line;
  line.Message = "from a worker";
  line.SenderId = "system";
  line.Category = ChatRoomCategory::system;
  line.Code = MessageCode::ChatMessage;
  std::thread worker([this, line] { chat->GetChatMessageManager().OnReceiveMessage(line); });
  worker.join();
  const std::size_t before = recorder.panel.size();
  const std::size_t smallBefore = recorder.small.size();
  EXPECT_TRUE(std::none_of(recorder.panel.begin(), recorder.panel.end(),
                           [](const MessageContent& shown) { return shown.Message == "from a worker"; }))
      << "nothing is handled off the main thread";
  Tick();
  ASSERT_EQ(recorder.panel.size(), before + 1) << "the next tick handles it";
  EXPECT_EQ(recorder.panel.back().Message, "from a worker");
  EXPECT_EQ(recorder.small.size(), smallBefore + 1) << "the compact chat in the same pass";
}

TEST_F(MainGameChatTest, AListKeepsTheNewestHundredAfterItsHistory) {
  OtherPlayer& malee = AddOtherPlayer("malee");
  const gs::IChannel world = JoinAs(malee, "World Chat", gs::ChannelType::Room);
  for (int i = 0; i < 100; ++i) WriteAs(malee, world.Id, Line("old " + std::to_string(i)));
  StartChat();
  JoinFirstMatch("match-a");
  ChatMessageList* list = chat->GetMessageContentsByCategory(ChatRoomCategory::world);
  ASSERT_EQ(list->size(), 100u);
  EXPECT_EQ(list->front().Message, "old 0") << "oldest first";
  EXPECT_EQ(list->back().Message, "old 99");

  WriteAs(malee, world.Id, Line("new"));
  ASSERT_TRUE(UntilPanelHas(1));
  list = chat->GetMessageContentsByCategory(ChatRoomCategory::world);
  ASSERT_EQ(list->size(), 100u);
  EXPECT_EQ(list->front().Message, "old 1") << "the oldest history record went";
  EXPECT_EQ(list->back().Message, "new");
  EXPECT_EQ(&chat->GetChatChannelGroup().GetChannelByCategory(ChatRoomCategory::world)->CurrentSetMessages(), list)
      << "the kept list is the channel's";
}

TEST_F(MainGameChatTest, AHistoryEntryThatDoesNotReadIsSkippedAndTheJoinSucceeds) {
  OtherPlayer& malee = AddOtherPlayer("malee");
  const gs::IChannel world = JoinAs(malee, "World Chat", gs::ChannelType::Room);
  WriteAs(malee, world.Id, Line("first"));
  WriteAs(malee, world.Id, R"({"message": 12})");
  WriteAs(malee, world.Id, R"({"message": "asking", "lastState": 3})");
  WriteAs(malee, world.Id, Line("last"));
  StartChat();
  lv::test::LogCapture log;
  JoinFirstMatch("match-a");
  ASSERT_FALSE(IdOf(ChatRoomCategory::world).empty());
  std::vector<std::string> texts;
  for (const MessageContent& m : *chat->GetMessageContentsByCategory(ChatRoomCategory::world)) texts.push_back(m.Message);
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "last"})) << "a join request's record is never shown";
  EXPECT_TRUE(log.Contains("does not read is skipped"));
}

TEST_F(MainGameChatTest, NoticesGetTheirTextAndAnAnnouncementOnlyWhenTheSettingIsOn) {
  NoticeTexts({{"notice_Online", "{0} is online"}});
  std::vector<std::pair<std::string, std::string>> announced;
  MegaphoneHandle::AddOnReceiveMegaphone(
      [&](std::string sender, std::string text, bool) { announced.emplace_back(sender, text); });
  OtherPlayer& malee = AddOtherPlayer("malee");
  StartChat(true);
  JoinFirstMatch("match-a");
  const gs::IChannel world = JoinAs(malee, "World Chat", gs::ChannelType::Room);
  const std::string notice = lv::json::WriteText(NoticeMessage::BuildWorldNotice(NoticeType::Online, {"Malee"}));

  WriteAs(malee, world.Id, notice);
  ASSERT_TRUE(UntilPanelHas(1));
  EXPECT_EQ(recorder.panel[0].Message, "Malee is online");
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0], (std::pair<std::string, std::string>{"", "Malee is online"}));

  chat->SetupAnnouncementNoticeSetting(false);
  WriteAs(malee, world.Id, notice);
  ASSERT_TRUE(UntilPanelHas(2));
  EXPECT_EQ(recorder.panel[1].Message, "Malee is online") << "still shown in the chat";
  EXPECT_EQ(announced.size(), 1u) << "no announcement with the setting off";
}

TEST_F(MainGameChatTest, TheWorldsOwnNoticeReachesThePlayers) {
  NoticeTexts({{"notice_Online", "{0} is online"}});
  StartChat();
  JoinFirstMatch("match-a");
  const std::string notice = lv::json::WriteText(NoticeMessage::BuildWorldNotice(NoticeType::Online, {"Somchai"}));
  server.PostRoomMessage("World Chat", notice);
  ASSERT_TRUE(UntilPanelHas(1));
  EXPECT_EQ(recorder.panel[0].Message, "Somchai is online");
  EXPECT_EQ(recorder.panel[0].Category, ChatRoomCategory::world);
}

TEST_F(MainGameChatTest, ANoticeBeforeTheWorldChatIsJoinedIsDroppedWithALogLine) {
  StartChat();
  lv::test::LogCapture log;
  chat->NoticeMessage().SendNoticeMessage(NoticeType::Online, {});
  EXPECT_TRUE(log.Contains("before the world chat is joined"));
}

TEST_F(MainGameChatTest, ASenderIdInTheContentNeverReplacesTheServersSender) {
  OtherPlayer& malee = AddOtherPlayer("malee");
  StartChat();
  JoinFirstMatch("match-a");
  const gs::IChannel world = JoinAs(malee, "World Chat", gs::ChannelType::Room);
  MessageContent forged;
  forged.Message = "I am the player";
  forged.SenderId = session.UserId;
  forged.SenderName = "road";
  forged.Code = MessageCode::ChatMessage;
  WriteAs(malee, world.Id, lv::json::WriteText(forged));
  ASSERT_TRUE(UntilPanelHas(1));
  EXPECT_EQ(recorder.panel[0].SenderId, malee.session.UserId);
  EXPECT_FALSE(recorder.panel[0].IsSelfMessage());
}

TEST_F(MainGameChatTest, AForgedClubCodeHasNoEffectAndAServerKickLeavesTheClubChat) {
  OtherPlayer& malee = AddOtherPlayer("malee");
  const std::string clubId = ClubWithLocalMember(malee);
  const gs::IChannel club = JoinAs(malee, clubId, gs::ChannelType::Group);
  StartChat();
  JoinFirstMatch("match-a");
  ASSERT_FALSE(IdOf(ChatRoomCategory::club).empty());
  int kicks = 0;
  ChatMessageManager::OnKick.Add([&kicks] { ++kicks; });

  // A member writes a kick of the player and a disband line: the server set neither code, and
  // the player's record still names the club.
  MessageContent kick;
  kick.Code = MessageCode::KickedFromGroup;
  kick.SenderId = session.UserId;
  WriteAs(malee, club.Id, lv::json::WriteText(kick));
  MessageContent disband;
  disband.Code = MessageCode::Disband;
  WriteAs(malee, club.Id, lv::json::WriteText(disband));
  ASSERT_TRUE(UntilPanelHas(2));
  ASSERT_TRUE(Until([this] { return !chat->GetChatMessageManager().IsHandlingCodes(); }));
  EXPECT_FALSE(IdOf(ChatRoomCategory::club).empty()) << "still in the club chat";
  EXPECT_EQ(kicks, 0);

  // The owner kicks the player (as the club's kick does): the server's event, confirmed by the
  // refreshed record.
  SetRecordClub("");
  gs::KickGroupUsersAs(server, malee.session.UserId, clubId, {session.UserId});
  ASSERT_TRUE(Until([this] { return IdOf(ChatRoomCategory::club).empty(); }));
  ASSERT_TRUE(Until([&kicks] { return kicks == 1; }));
  EXPECT_TRUE(chat->GetMessageContentsByCategory(ChatRoomCategory::club)->empty());
  EXPECT_EQ(recorder.cleared, std::vector<ChatRoomCategory>{ChatRoomCategory::club});
}

TEST_F(MainGameChatTest, EventRecordsAreHandledOneAfterAnotherWhileARefreshIsSlow) {
  StartChat();
  JoinFirstMatch("match-a");
  PlayerData::PlayerInfo.Club = std::make_shared<PlayerClubInfo>();
  PlayerData::PlayerInfo.Club->ClubUid = "a-club";
  std::vector<std::string> order;
  ChatMessageManager::OnKick.Add([&order] { order.push_back("kick"); });
  ChatMessageManager::OnPromoteDemote.Add([&order](bool up) { order.push_back(up ? "promote" : "demote"); });
  auto event = [this](MessageCode code) {
    MessageContent content;
    content.Code = code;
    content.SenderId = session.UserId;
    content.Category = ChatRoomCategory::system;
    content.IsCodeSetByServer = true;
    return content;
  };
  // The kick awaits the player's record from the server; the promotion after it does not.
  chat->GetChatMessageManager().OnReceiveMessage(event(MessageCode::KickedFromGroup));
  chat->GetChatMessageManager().OnReceiveMessage(event(MessageCode::PromotedInGroup));
  ASSERT_TRUE(Until([&order] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"kick", "promote"}));
}

TEST_F(MainGameChatTest, ARefusedWriteJoinsTheChannelAgainOnce) {
  OtherPlayer& malee = AddOtherPlayer("malee");
  StartChat();
  JoinFirstMatch("match-a");
  const gs::IChannel world = JoinAs(malee, "World Chat", gs::ChannelType::Room);
  const std::string worldId = IdOf(ChatRoomCategory::world);
  // The server forgets the player's membership; the module still has the channel.
  ASSERT_TRUE(Await(NetworkService::LeaveChatAsync(worldId)));

  MessageContent line;
  line.Message = "after the drop";
  line.Category = ChatRoomCategory::world;
  line.Code = MessageCode::ChatMessage;
  AwaitDecliningRetries(chat->SendChatMessage(line, worldId));
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown()) << "the overlay came down";
  EXPECT_FALSE(chat->GetChatMessageManager().IsRejoin());
  ASSERT_TRUE(UntilPanelHas(1)) << "the echo of the second write";
  EXPECT_EQ(recorder.panel[0].Message, "after the drop");

  // A system channel that cannot be joined again: the second refusal ends the send and the
  // next refused write is dropped without a join.
  const std::string systemId = IdOf(ChatRoomCategory::system);
  ASSERT_TRUE(Await(NetworkService::LeaveChatAsync(systemId)));
  PlayerData::Name = std::string(70, 'x');
  line.Category = ChatRoomCategory::system;
  AwaitDecliningRetries(chat->SendChatMessage(line, systemId));
  EXPECT_TRUE(chat->GetChatMessageManager().IsRejoin());
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  AwaitDecliningRetries(chat->SendChatMessage(line, systemId));
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  (void)world;
}

TEST_F(MainGameChatTest, LocalLinesAndPresences) {
  StartChat();
  // Before the system channel is joined the line still shows, without a channel id.
  chat->SendSystemMessage("a local line", true);
  ASSERT_TRUE(UntilPanelHas(1));
  EXPECT_EQ(recorder.panel[0].SenderId, "system");
  EXPECT_TRUE(recorder.panel[0].ChannelId.empty());
  EXPECT_EQ(chat->GetMessageContentsByCategory(ChatRoomCategory::system)->size(), 1u);
  // A toast's echo on the current module is rich text, as the toast shows it.
  ASSERT_EQ(MainGameChatManager::Current(), chat.get());
  MainGameChatManager::SendSystemLine("<color=#ff0>a toast</color>");
  ASSERT_TRUE(UntilPanelHas(2));
  EXPECT_TRUE(recorder.panel[1].IsRichText);
  EXPECT_EQ(recorder.panel[1].SenderId, "system");

  JoinFirstMatch("match-a");
  // A presence on the world channel changes nothing; one on an unknown channel is buffered
  // unless it is only the player's own.
  gs::IChannelPresenceEvent onWorld;
  onWorld.ChannelId = IdOf(ChatRoomCategory::world);
  onWorld.Joins.push_back(gs::UserPresence{"someone", "", "someone", true, ""});
  chat->OnUserJoinLeaveChatChannel(onWorld);
  EXPECT_TRUE(Group().GetChannelByCategory(ChatRoomCategory::world)->userInChannelList.empty());
  gs::IChannelPresenceEvent own;
  own.ChannelId = "3.unknown";
  own.Joins.push_back(gs::UserPresence{session.UserId, "", "road", true, ""});
  chat->OnUserJoinLeaveChatChannel(own);
  EXPECT_EQ(Group().MissingUsers("3.unknown"), nullptr);
  own.Joins.push_back(gs::UserPresence{"other", "", "other", true, ""});
  chat->OnUserJoinLeaveChatChannel(own);
  EXPECT_TRUE(Group().HasMissingUser("3.unknown", "other"));
}

}  // namespace
}  // namespace Lumaville

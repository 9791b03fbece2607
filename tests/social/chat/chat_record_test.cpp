// The chat record: its fifteen keys in order with nulls, enums read by name or number, the
// completion from a live envelope and from history, the effect's colours, the texts of event codes,
// the notice record, the channel group's registry, and the player's own record with the chat effect
// the chat's doors give.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <string>
#include <vector>

#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "base/json/json.hpp"
#include "net/realtime/chat_records.hpp"
#include "player/player_data.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/chat/chat_record_notice.hpp"
#include "social/chat/chat_record_text.hpp"
#include "social/chat/chat_town.hpp"
#include "town/chat_doors.hpp"
#include "town/town.hpp"
#include "support/game/test_texts.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

class ChatRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { lv::test::UseTexts(); }
  void TearDown() override {
    lv::test::ResetTexts();
    // Name and UserId are static, so a value set in one test would be seen by the next.
    PlayerData::ResetForTests();
  }
};

TEST_F(ChatRecordTest, AnEmptyRecordIsTheFifteenKeysInOrderWithNulls) {
  const std::string text = lv::json::WriteText(MessageContent{}, lv::json::WriteOptions{});
  // The whole text is compared, which fixes the order of the keys and the defaults together. Two
  // defaults aren't zero: code is -1 and lastState is 99, so an absent code can be told from code
  // 0.
  EXPECT_EQ(text,
            R"({"senderId":null,"message":null,"category":0,"senderAvatarData":null,"chatEffectData":null,)"
            R"("popularSpriteName":null,"isSticker":false,"senderName":null,"isGameMaster":false,)"
            R"("isCustomerService":false,"code":-1,"isRichText":false,"data":null,"lastState":99,"logMessage":null})");
  MessageContent withLocal;
  // These two are filled in from the envelope on arrival and are left out of the written record.
  withLocal.ChannelId = "kept out";
  withLocal.CreateTime = "kept out";
  EXPECT_EQ(lv::json::WriteText(withLocal, lv::json::WriteOptions{}).find("kept out"), std::string::npos);
}

TEST_F(ChatRecordTest, EnumsReadByNameOrNumber) {
  // Both records hold the same three values, once as names and once as 4, 1015 and 3, so one set
  // of checks serves for both.
  const auto byName = lv::json::Parse<MessageContent>(R"({"category":"world","code":"Notice","lastState":"JoinRequest"})");
  const auto byNumber = lv::json::Parse<MessageContent>(R"({"category":4,"code":1015,"lastState":3})");
  for (const MessageContent& m : {byName, byNumber}) {
    EXPECT_EQ(m.Category, ChatRoomCategory::world);
    EXPECT_EQ(m.Code, MessageCode::Notice);
    EXPECT_EQ(m.LastState, ClubMemberState::JoinRequest);
    EXPECT_TRUE(m.IsNotice());
    EXPECT_TRUE(m.IsUseGameMasterColor());
  }
}

TEST_F(ChatRecordTest, LiveAndHistoryCompletionFromTheEnvelope) {
  gs::IApiChannelMessage envelope;
  envelope.ChannelId = "2...World Chat";
  envelope.Code = 0;
  envelope.SenderId = "server-sender";
  envelope.Username = "Malee";
  envelope.CreateTime = "2026-12-27T05:00:00Z";
  struct Case {
    const char* what;
    std::string content;
    MessageCode code;
    bool serverCode;
  };
  // An absent code reads as -1 and is replaced by the envelope's 0. Code 6 in the content stays,
  // but IsCodeSetByServer is then false, and that flag is how a reader tells a claimed event from
  // one of the server.
  const std::vector<Case> cases = {
      {"no code takes the envelope's", R"({"message":"a"})", MessageCode::ChatMessage, true},
      {"code 0 stays 0", R"({"code":0})", MessageCode::ChatMessage, true},
      {"a code the content claims is kept but not the server's", R"({"code":6})", MessageCode::KickedFromGroup, false},
  };
  for (const Case& c : cases) {
    auto live = lv::json::Parse<MessageContent>(c.content);
    // Set by hand to show that the envelope's channel overwrites what the record held.
    live.ChannelId = "from the content";
    live.CompleteFromLiveMessage(envelope);
    EXPECT_EQ(live.ChannelId, envelope.ChannelId) << c.what;
    EXPECT_EQ(live.Code, c.code) << c.what;
    EXPECT_EQ(live.IsCodeSetByServer, c.serverCode) << c.what;
    EXPECT_EQ(live.SenderId, "server-sender") << c.what;
    EXPECT_EQ(live.SenderName, "Malee") << c.what;
    EXPECT_EQ(live.CreateTime, envelope.CreateTime) << c.what;
  }
  // A live record of the server with a sender of its own keeps it only when the server names none.
  gs::IApiChannelMessage noSender = envelope;
  // With no sender in the envelope the two paths part: the live record keeps "named", while the
  // history record takes the empty id over it.
  noSender.SenderId.clear();
  auto local = lv::json::Parse<MessageContent>(R"({"senderId":"named"})");
  local.CompleteFromLiveMessage(noSender);
  EXPECT_EQ(local.SenderId, "named");
  auto history = lv::json::Parse<MessageContent>(R"({"senderId":"named"})");
  // The category is passed in by the caller; this content names none.
  history.CompleteFromHistory(noSender, ChatRoomCategory::world);
  EXPECT_TRUE(history.SenderId.empty()) << "history always takes the envelope's sender";
  EXPECT_EQ(history.Category, ChatRoomCategory::world);
}

TEST_F(ChatRecordTest, TheEffectsColoursAndBonus) {
  MessageContent plain;
  // An unset colour is recognised by its alpha of 0, while a colour that was read has alpha 1.
  EXPECT_EQ(plain.BoxColor().a, 0.0f);
  EXPECT_EQ(plain.BonusDuration(), 0.0f);
  MessageContent effect;
  // The first code colours the name and the second the box: "00ff00" gives the name a green of 1,
  // "ff0000" gives the box a red of 1. The fourth field is the bonus duration.
  effect.ChatEffectData = ChatEffectData{"00ff00", "ff0000", "", 1.5f, ""};
  const lv::engine::Color box = effect.BoxColor();
  EXPECT_EQ(box.r, 1.0f);
  EXPECT_EQ(box.g, 0.0f);
  EXPECT_EQ(box.a, 1.0f);
  EXPECT_EQ(effect.NameTextColor().g, 1.0f);
  EXPECT_EQ(effect.BonusDuration(), 1.5f);
  MessageContent shortCode;
  shortCode.ChatEffectData = ChatEffectData{"", "f00", "", 0, ""};
  EXPECT_EQ(shortCode.BoxColor().a, 0.0f) << "a code of fewer than six characters leaves the colour unset";
}

// The chat's doors as a test sets them: the effect the player wears, nothing else asked.
class EffectDoors final : public ChatDoors {
 public:
  bool SenderProfilesOpen() const override { return true; }
  std::string PlaceOwnerId() const override { return {}; }
  std::optional<ChatEffectData> ActiveChatEffect() const override { return effect; }
  lv::engine::Task<void> RefreshPlayerClub() override { co_return; }
  lv::engine::Task<std::shared_ptr<lv::engine::RenderTexture>> LoadStaticIcon(AvatarDataV2,
                                                                              lv::engine::CancellationToken) override {
    // The co_return makes this a coroutine that ends at once with no texture, so a caller can
    // still await it.
    co_return nullptr;
  }
  void ReturnStaticIcon(AvatarDataV2) override {}
  // Empty means that no effect is worn. The record asks for it when it is built, so a change made
  // after the doors are handed over still counts.
  std::optional<ChatEffectData> effect;
};

// The player's own line carries the player's name and the effect the chat's doors give: none while
// the chat holds no town (a chat built alone) or the player wears none.
TEST_F(ChatRecordTest, ThePlayersOwnRecordCarriesTheEffectTheChatsDoorsGive) {
  PlayerData::Name = "Mali";
  EXPECT_FALSE(MessageContentExtension::NewLocalPlayerRecord().ChatEffectData.has_value()) << "no town";

  HudDoors hud;
  MainSceneChat chatModule;
  Town town(hud, chatModule);
  EffectDoors doors;
  town.SetDoor<ChatDoors>(&doors);
  // Hand sets the town for the whole chat, not for one record, so it has to be taken back before
  // the test ends.
  ChatTown::Hand(&town);
  EXPECT_FALSE(MessageContentExtension::NewLocalPlayerRecord().ChatEffectData.has_value()) << "no effect worn";
  doors.effect = ChatEffectData{"00ff00", "ff0000", "", 1.5f, ""};
  const MessageContent own = MessageContentExtension::NewLocalPlayerRecord();
  // Done before the checks because a failed ASSERT leaves the function at once, and the chat would
  // be left holding a town that no longer exists.
  ChatTown::Hand(nullptr);

  EXPECT_EQ(own.SenderName, "Mali");
  ASSERT_TRUE(own.ChatEffectData.has_value());
  EXPECT_FLOAT_EQ(own.BonusDuration(), 1.5f);
}

TEST_F(ChatRecordTest, TheTextsOfEventCodes) {
  // {0} is filled with the sender's name. Giving visit and memberVisit different words lets the
  // cases below tell which of the two keys was chosen.
  lv::test::UseTexts({{"club_log_kick", "{0} was removed"}, {"club_log_visit", "{0} visited"},
                      {"club_log_memberVisit", "{0} came home"}, {"club_log_disband", "The club is gone"}});
  PlayerData::UserId = "me";
  struct Case {
    const char* what;
    MessageContent content;
    std::string text;
  };
  auto record = [](MessageCode code, std::string name) {
    MessageContent m;
    m.Code = code;
    m.SenderName = std::move(name);
    return m;
  };
  MessageContent ownVisit = record(MessageCode::Visit, "Me");
  ownVisit.Data = ClubActivityLog{};
  // The two visits differ in who made them: "me", the player's id set above, leads to the
  // memberVisit text, and "someone" to the plain visit text.
  ownVisit.Data->by = "me";
  MessageContent otherVisit = record(MessageCode::Visit, "Niran");
  otherVisit.Data = ClubActivityLog{};
  otherVisit.Data->by = "someone";
  MessageContent disband = record(MessageCode::Disband, "");
  // The text of this code comes from the message, a small JSON log line whose key is looked up;
  // the empty sender name plays no part.
  disband.Message = R"({"localizeKey":"club_log_disband"})";
  MessageContent broken = record(MessageCode::GroupActivity, "");
  // This doesn't parse as a log line, and the result must be an empty text, not an error.
  broken.Message = "not a log line";
  const std::vector<Case> cases = {
      {"joined", record(MessageCode::JoinedGroup, "Malee"), "Malee JoinedGroup"},
      {"banned has none", record(MessageCode::BannedInGroup, "Malee"), ""},
      {"kicked", record(MessageCode::KickedFromGroup, "Malee"), "Malee was removed"},
      {"a member's visit", ownVisit, "Me came home"},
      {"a visitor's", otherVisit, "Niran visited"},
      {"disband", disband, "The club is gone"},
      {"an activity line that does not read", broken, ""},
  };
  // Each case is taken by copy because the call changes the record it is given: it sets
  // IsRichText, even where the text comes out empty.
  for (Case c : cases) {
    EXPECT_EQ(MessageContentExtension::GetTextFromMessageCode(c.content), c.text) << c.what;
    EXPECT_TRUE(c.content.IsRichText) << c.what;
  }
  // Megaphone counts as a message though its code isn't ChatMessage, while Disband is an event and
  // doesn't.
  EXPECT_TRUE(MessageContentExtension::IsMessage(MessageCode::Megaphone));
  EXPECT_FALSE(MessageContentExtension::IsMessage(MessageCode::Disband));
}

TEST_F(ChatRecordTest, ANoticeCarriesItsKeyAndLocalizedArgumentsOnly) {
  PlayerData::UserId = "me";
  PlayerData::Name = "Somchai";
  std::vector<LogMessageArgs> args;
  args.emplace_back(boost::json::string("Somchai"), LogMessageType::Default);
  args.emplace_back(boost::json::string("FF00FF"), LogMessageType::Default);
  // The one argument with a type other than Default, so that the type written for it can be told
  // apart below.
  args.emplace_back(boost::json::string("fob00001__"), LogMessageType::Item);
  const MessageContent notice = NoticeMessage::BuildNotice(NoticeType::Craft, args);
  // Written out and parsed again, so the checks see the form that is sent, where code, category
  // and argument type are numbers and not names.
  const boost::json::object written = boost::json::parse(lv::json::WriteText(notice)).as_object();
  EXPECT_EQ(written.at("code").as_int64(), 1015);
  EXPECT_EQ(written.at("category").as_int64(), 4);
  EXPECT_TRUE(written.at("message").is_null());
  EXPECT_EQ(written.at("senderId").as_string(), "me");
  const boost::json::object& log = written.at("logMessage").as_object();
  // The key is "notice_" followed by the name of the notice type, so Craft gives "notice_Craft".
  EXPECT_EQ(log.at("localizeKey").as_string(), "notice_Craft");
  // The arguments travel in logArgs, each with its type, and the plain args field stays null.
  EXPECT_TRUE(log.at("args").is_null());
  ASSERT_EQ(log.at("logArgs").as_array().size(), 3u);
  EXPECT_EQ(log.at("logArgs").as_array()[2].at("logMessageType").as_int64(), 1);
}

TEST(ChatChannelGroupTest, TheRegistryByIdCategoryAndRemoteUser) {
  ChatChannelGroup group;
  auto world = std::make_shared<ChatChannel>("World Chat", "w1", ChatRoomCategory::world);
  // Same name and category as the first but another id. Looking up by category then finds this
  // one, while looking up by id still finds both.
  auto second = std::make_shared<ChatChannel>("World Chat", "w2", ChatRoomCategory::world);
  std::vector<gs::UserPresence> none;
  auto direct = std::make_shared<PrivateChatChannel>("u2", "Niran", "d1", none, ChatRoomCategory::direct);
  // A separate object with the same id and partner as the one before; comparing the pointers later
  // shows which of them was kept.
  auto again = std::make_shared<PrivateChatChannel>("u2", "Niran", "d1", none, ChatRoomCategory::direct);
  group.AddChannel(world);
  group.AddChannel(second);
  group.AddPrivateChannel(direct);
  group.AddPrivateChannel(again);
  EXPECT_EQ(group.GetChannelByCategory(ChatRoomCategory::world), second) << "a second channel replaces the first";
  EXPECT_EQ(group.GetChannelByChannelId("w1"), world) << "the first stays under its id";
  EXPECT_EQ(group.GetPrivateChatChannel("d1"), direct) << "an existing private channel stays";
  EXPECT_EQ(group.GetChannelByCategory(ChatRoomCategory::direct), nullptr);
  EXPECT_EQ(group.GetChannelByChannelId(""), nullptr);
  std::string id;
  EXPECT_TRUE(group.IsPrivateChannelExistByUserId("u2", id));
  EXPECT_EQ(id, "d1");
  // Starts as something other than none, so that the check below shows that a failed lookup writes
  // to the variable too.
  ChatRoomCategory category = ChatRoomCategory::all;
  EXPECT_FALSE(group.GetCategoryByChannelId("d1", category)) << "private channels are under no category";
  EXPECT_EQ(category, ChatRoomCategory::none);
  // Removing works for a private channel as well, even though it can't be found by its category.
  group.RemoveChannel("d1", ChatRoomCategory::direct);
  EXPECT_EQ(group.GetChannelByChannelId("d1"), nullptr);
}

TEST(ChatChannelTest, PresenceUpdatesAndTheRemotePlayersFlag) {
  ChatChannel club("club", "c1", ChatRoomCategory::club);
  gs::UserPresence a{"a", "", "A", true, ""};
  gs::UserPresence b{"b", "", "B", true, ""};
  // The repeated a is listed once, and the leaves are applied after the joins: a and b come in, b
  // goes out, and a alone remains.
  club.UpdateChannelPresence({a, b, a}, {b});
  EXPECT_EQ(club.userInChannelList, std::vector<std::string>{"a"});
  auto direct = std::make_shared<PrivateChatChannel>("b", "B", "d1", std::vector<gs::UserPresence>{b},
                                                     ChatRoomCategory::direct);
  EXPECT_TRUE(direct->IsRemoteActiveInChannel) << "present at the join";
  EXPECT_TRUE(direct->userInChannelList.empty()) << "a private channel follows only its partner";
  // The partner is in both lists. As leaves come last, the flag ends false; applied the other way
  // round it would stay true for someone who has gone.
  direct->OnReceiveChannelMessage({b}, {b});
  EXPECT_FALSE(direct->IsRemoteActiveInChannel) << "joined then left in one event";
}

}  // namespace
}  // namespace Lumaville

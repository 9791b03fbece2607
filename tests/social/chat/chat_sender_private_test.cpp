// The sender's counting, counter and symbols, its send limit on the virtual clock and its manual
// sends; private chat against the embedded world: the profile's entry, overlapping joins, presence
// before the join, a notification's join and a join after leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_fixture.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/chat/chat_sender.hpp"
#include "social/chat/private_chat_manager.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

const std::string kThaiKo = "\u0E01";        // a consonant
const std::string kThaiMaiEk = "\u0E48";     // a tone mark
const std::string kThaiSaraI = "\u0E34";     // a vowel mark

// Sender() goes through the chat module on each call, so a test must have the module in place
// first: the counting test assigns chat itself, the others call StartChat() before they touch the
// sender.
class ChatSenderTest : public lv::test::ChatFixture {
 protected:
  ChatMessageSender& Sender() { return chat->Sender(); }
  static std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
};

TEST_F(ChatSenderTest, CountingLeavesThaiMarksOutAndTheCounterTurnsYellowAtFifty) {
  // The module is built here without StartChat() or a match, because counting, the counter and
  // input validation work on text alone and need no joined channel.
  chat = std::make_unique<MainGameChatManager>();
  struct Case {
    const char* what;
    std::string text;
    std::int32_t count;
  };
  // The rows separate the count from other lengths of the same text. The row of 49 consonants
  // holds 147 code points, since each consonant carries two marks, and still counts 49. The last
  // row is one code point that counts two, the same as its length in UTF-16.
  const std::vector<Case> cases = {
      {"empty", "", 0},
      {"latin", "hello", 5},
      {"consonant and tone mark", kThaiKo + kThaiMaiEk, 1},
      {"49 consonants with marks", Repeat(kThaiKo + kThaiMaiEk + kThaiSaraI, 49), 49},
      {"a character beyond the basic plane counts two", "\U0001F600", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(ChatMessageSender::CountText(c.text), c.count) << c.what;

  Sender().OnInputTextValueChange("");
  EXPECT_EQ(Sender().CounterText(), "0/50");
  EXPECT_EQ(Sender().CounterColor().r, ChatMessageSender::NormalColor.r);
  const std::string full(50, 'a');
  Sender().OnInputTextValueChange(full);
  EXPECT_EQ(Sender().CounterText(), "50/50");
  EXPECT_EQ(Sender().CounterColor().g, ChatMessageSender::LimitColor.g);
  // OnValidateInput returns the character to accept it and U'\0' to refuse it. The text already
  // counts 50, so a letter would make 51, while a tone mark adds nothing to the count.
  EXPECT_EQ(Sender().OnValidateInput(full, U'b'), U'\0') << "a letter is refused at 50";
  EXPECT_EQ(Sender().OnValidateInput(full, U'\u0E48'), U'\u0E48') << "a tone mark is always taken";
  // This text has 98 code points but counts 49, so one more consonant still fits and brings it to
  // exactly 50. A limit on raw length would refuse it.
  EXPECT_EQ(Sender().OnValidateInput(Repeat(kThaiKo + kThaiMaiEk, 49), U'\u0E01'), U'\u0E01');

  // With 48 characters in the field, the three of "<3>" would make 51, and the symbol is refused
  // whole instead of being cut. The two of ":)" land exactly on 50 and are taken.
  Sender().SetInputText(std::string(48, 'a'));
  Sender().AddMessageToInputField("<3>");
  EXPECT_EQ(Sender().InputText(), std::string(48, 'a')) << "a symbol that does not fit is not added";
  Sender().AddMessageToInputField(":)");
  EXPECT_EQ(Sender().InputText(), std::string(48, 'a') + ":)");
}

TEST_F(ChatSenderTest, TypedSendsKeepTheLimitAndManualSendsBypassIt) {
  OtherPlayer& malee = AddOtherPlayer("malee");
  StartChat();
  JoinFirstMatch("match-a");
  const gs::IChannel world = JoinAs(malee, "World Chat", gs::ChannelType::Room);
  ASSERT_TRUE(Sender().SetCurrentChatCategory(ChatRoomCategory::world));
  EXPECT_FALSE(Sender().SetCurrentChatCategory(ChatRoomCategory::direct)) << "direct has no channel here";
  // World is selected again so that the sends below do not depend on which category a refused
  // selection leaves current.
  ASSERT_TRUE(Sender().SetCurrentChatCategory(ChatRoomCategory::world));

  Sender().SetInputText("two\nlines");
  // The call without an argument sends the field's text and is not awaited here. The overload
  // below sends its argument, so std::string() there means an empty send and not the contents of
  // the field.
  Sender().OnCallSendMessage();
  Await(Sender().OnCallSendMessage(std::string()));  // an empty send still takes a slot
  Await(Sender().OnCallSendMessage("third"));
  // The field's line, the empty send and "third" have each taken a slot, which is the whole
  // allowance: the fourth send below is refused with a warning.
  EXPECT_EQ(Sender().MessageSpamAmount(), 3);
  EXPECT_TRUE(Sender().InputText().empty()) << "a send clears the input";
  Sender().SetInputText("kept");
  Await(Sender().OnCallSendMessage("fourth"));
  ASSERT_EQ(recorder.warnings.size(), 1u);
  EXPECT_EQ(recorder.warnings[0], std::string(ChatMessageSender::SpamWarningText));
  EXPECT_EQ(Sender().InputText(), "kept") << "a refused send keeps the line";

  // A manual send is neither counted nor censored and leaves the input alone.
  chat->ManualSendChatMessage("megaphone line", ChatRoomCategory::world, MessageCode::Megaphone, false);
  // Three entries are expected: the empty send took a slot but shows no line, and the refused
  // fourth send shows none either. The assertion stops the test before the indexing below could
  // run past the end.
  ASSERT_TRUE(UntilPanelHas(3));
  EXPECT_EQ(recorder.panel[0].Message, "two lines") << "a line feed becomes a space";
  EXPECT_EQ(recorder.panel[1].Message, "third");
  EXPECT_EQ(recorder.panel[2].Code, MessageCode::Megaphone);
  EXPECT_EQ(Sender().InputText(), "kept");

  // Ten seconds after the first sends, slots are free again.
  Ticks(11 * 60 + 5);
  // The ticks above carry the virtual clock past the ten seconds for all three sends, so the
  // amount falls to 0 and not merely by one.
  EXPECT_EQ(Sender().MessageSpamAmount(), 0);
  Await(Sender().OnCallSendMessage("again"));
  EXPECT_EQ(recorder.warnings.size(), 1u);
  (void)world;
}

TEST_F(ChatSenderTest, PrivateChatFromAProfileJoinsOnceWithItsHistory) {
  OtherPlayer& niran = AddOtherPlayer("niran");
  StartChat();
  // The other player opens the direct channel first and writes before the local player joins, so
  // these three lines can reach the player only as history.
  const gs::IChannel fromNiran = JoinAs(niran, session.UserId, gs::ChannelType::DirectMessage);
  for (int i = 0; i < 3; ++i) WriteAs(niran, fromNiran.Id, Line("hi " + std::to_string(i)));
  std::vector<std::pair<std::string, bool>> added;
  // The flag tells whether the new channel is to be selected: true when the chat is opened from a
  // profile, false when a notification causes the join.
  chat->AddOnPrivateChatDictValueChange([&added](std::shared_ptr<PrivateChatChannel> channel, bool show) {
    added.emplace_back(channel->RemoteUserId, show);
  });

  chat->OnSelectPrivateChatFromProfile(niran.session.UserId, "niran");
  ASSERT_TRUE(Until([this] { return !recorder.opened.empty(); }));
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0], (std::pair<std::string, bool>{niran.session.UserId, true}));
  // The opened id equals the one the other player got, which shows that both ends of a direct chat
  // resolve to the same channel.
  EXPECT_EQ(recorder.opened[0], (std::pair<ChatRoomCategory, std::string>{ChatRoomCategory::direct, fromNiran.Id}));
  auto channel = chat->GetPrivateChatManager().GetPrivateChatChannelByUserId(niran.session.UserId);
  ASSERT_NE(channel, nullptr);
  EXPECT_TRUE(channel->IsRemoteActiveInChannel) << "the other player was in the channel at the join";
  ASSERT_EQ(channel->CurrentSetMessages().size(), 3u);
  EXPECT_EQ(channel->CurrentSetMessages().front().Message, "hi 0");

  // A second open does not join again; a live line goes into the channel's list.
  chat->OnSelectPrivateChatFromProfile(niran.session.UserId, "niran");
  // The second opened event marks the end of the repeated request. Only then does an unchanged
  // size of added prove that no second join took place.
  ASSERT_TRUE(Until([this] { return recorder.opened.size() == 2; }));
  EXPECT_EQ(added.size(), 1u);
  WriteAs(niran, fromNiran.Id, Line("live"));
  ASSERT_TRUE(Until([&channel] { return channel->CurrentSetMessages().size() == 4; }));

  // Leaving, then a notification from the same player joins again without selecting it.
  ASSERT_TRUE(Await(chat->LeavePrivateChatChannel(fromNiran.Id, niran.session.UserId)));
  EXPECT_EQ(chat->GetPrivateChatManager().GetPrivateChatChannelByUserId(niran.session.UserId), nullptr);
  chat->JoinPrivateChat(niran.session.UserId, "niran");
  ASSERT_TRUE(Until([&added] { return added.size() == 2; }));
  EXPECT_FALSE(added[1].second);
}

TEST_F(ChatSenderTest, OverlappingJoinsKeepOneChannelAndPresenceSeenEarlyIsApplied) {
  OtherPlayer& niran = AddOtherPlayer("niran");
  StartChat();
  int told = 0;
  chat->AddOnPrivateChatDictValueChange([&told](std::shared_ptr<PrivateChatChannel>, bool) { ++told; });
  PrivateChatManager& manager = chat->GetPrivateChatManager();
  // Both joins are started before either is awaited, so the second request arrives while the first
  // may still be pending. They also differ in their flag, and still have to share one channel and
  // one callback.
  auto first = manager.JoinPrivateChat(niran.session.UserId, false, "niran");
  auto second = manager.JoinPrivateChat(niran.session.UserId, true, "niran");
  const std::string a = Await(std::move(first));
  const std::string b = Await(std::move(second));
  EXPECT_EQ(a, b);
  EXPECT_EQ(told, 1) << "one channel, one button";
  EXPECT_EQ(manager.CurrentJoinedPrivateChannelDict().size(), 1u);

  // A presence of a channel that is not known yet is kept and applied at its join.
  OtherPlayer& malee = AddOtherPlayer("malee");
  gs::IChannelPresenceEvent early;
  early.ChannelId = "4.early";
  // The presence must be another player's, because an event that holds nothing but the local
  // player's own presence is not buffered.
  early.Joins.push_back(gs::UserPresence{malee.session.UserId, "", "malee", true, ""});
  chat->OnUserJoinLeaveChatChannel(early);
  EXPECT_TRUE(chat->GetChatChannelGroup().HasMissingUser("4.early", malee.session.UserId));
}

}  // namespace
}  // namespace Lumaville

// The private side of the chat panel as data: the empty list, a new chat that lights its badge
// without taking the selection and one opened from a profile that is selected at once, the away
// warning and the grey icon, closing a chat (even when the server does not confirm the leave),
// the badge cleared by selecting the first chat, a channel with neither button nor channel, and
// one channel told twice.
#include "social/chat/private_chat_panel.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.hpp"
#include "social/chat/chat_panel_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

// The two helpers that change chat data end with a tick, so a test can read the panel straight
// after them. A test that calls the panel directly ticks for itself.
class PrivateChatPanelTest : public ChatPanelFixture {
 protected:
  // The chat added by the private chat manager.
  void Add(const std::shared_ptr<PrivateChatChannel>& channel, bool showAtOnce) {
    Private().OnPrivateChatUpdate(channel, showAtOnce);
    Tick();
  }
  // Looks the button up by channel id. The result can be null, as the closing test relies on, so
  // assert on it first where the button is in doubt.
  PrivateChatCategoryButton* Button(const std::shared_ptr<PrivateChatChannel>& channel) {
    return Private().ButtonOf(channel->ChannelId());
  }
  void Presence(const std::shared_ptr<PrivateChatChannel>& channel, bool present) {
    // Only the remote user's presence is sent. The first list of OnReceiveChannelMessage takes
    // those who are present and the second those who have left, so swapping them would turn the
    // warning test round.
    ChatChannel::UserPresence presence;
    presence.UserId = channel->RemoteUserId;
    if (present) {
      channel->OnReceiveChannelMessage({presence}, {});
    } else {
      channel->OnReceiveChannelMessage({}, {presence});
    }
    Tick();
  }
};

TEST_F(PrivateChatPanelTest, WithNoPrivateChatsThePrivateSideSaysSoWithoutInputOrTitle) {
  Open(ChatRoomCategory::direct);
  EXPECT_TRUE(panel->IsPrivateSideShown());
  EXPECT_EQ(Status(), "T:chat_private_empty");
  EXPECT_FALSE(InputShown());
  EXPECT_EQ(Title(), "");
  EXPECT_EQ(panel->switchChatButtonText->text(), "T:public");
}

TEST_F(PrivateChatPanelTest, ANewChatLightsItsBadgeWithoutTakingTheSelectionAndOneFromAProfileIsSelected) {
  auto malee = JoinPrivate("malee", true);
  auto somchai = JoinPrivate("somchai", true);
  auto nok = JoinPrivate("nok", true);
  Add(malee, false);
  Open(ChatRoomCategory::direct);
  // The chat was added with showAtOnce false and Open named no channel, so this selection comes
  // from opening the panel on the first chat.
  EXPECT_EQ(Private().CurrrentShowChatChannelId(), malee->ChannelId()) << "the first chat is selected";
  EXPECT_FALSE(Button(malee)->Status()) << "selecting it cleared its badge";
  EXPECT_EQ(Title(), "Name malee");
  EXPECT_TRUE(InputShown());

  // The panel is already open on another chat, so nothing selects this one and its badge stays
  // lit.
  Add(somchai, false);
  EXPECT_TRUE(Button(somchai)->Status());
  EXPECT_EQ(Private().CurrrentShowChatChannelId(), malee->ChannelId());

  Add(nok, true);
  EXPECT_EQ(Private().CurrrentShowChatChannelId(), nok->ChannelId());
  EXPECT_FALSE(Button(nok)->Status());
  EXPECT_EQ(Title(), "Name nok");
}

TEST_F(PrivateChatPanelTest, ThePartnerLeavingTheShownChatShowsTheWarningAndGreysTheIconUntilTheyReturn) {
  // Other tests compare bare keys such as T:chat_private_empty. Here a real template is needed, so
  // that the name filled in at {0} can be checked.
  lv::test::UseTexts({{"chat_warning", "{0} has left"}});
  auto malee = JoinPrivate("malee", true);
  Add(malee, true);
  Open(ChatRoomCategory::direct);
  EXPECT_FALSE(Private().IsWarningShown());
  Presence(malee, false);
  EXPECT_TRUE(Private().IsWarningShown());
  EXPECT_EQ(Private().warningText->text(), "Name malee has left");
  // The red component alone tells the two states apart: 0.5 while the partner is away, 1.0 once
  // they are back.
  EXPECT_FLOAT_EQ(Button(malee)->chatDisplay->color().r, 0.5f);
  Presence(malee, true);
  EXPECT_FALSE(Private().IsWarningShown());
  EXPECT_FLOAT_EQ(Button(malee)->chatDisplay->color().r, 1.0f);
}

TEST_F(PrivateChatPanelTest, ClosingTheShownChatSelectsTheNextOneAndTheLastLeavesTheEmptyText) {
  auto malee = JoinPrivate("malee", true);
  auto somchai = JoinPrivate("somchai", true);
  Add(malee, true);
  Add(somchai, false);
  // The channel is named so that the starting selection does not depend on which chat counts as
  // the first.
  Open(ChatRoomCategory::direct, malee->ChannelId());
  ASSERT_EQ(Private().CurrrentShowChatChannelId(), malee->ChannelId());
  // No session: the server never confirms the leave, and the chat still goes from the panel.
  Private().privateChatCloseButton->Click();
  // The close does not finish within the click, so the test waits for the button to go. The extra
  // tick after it lets the panel settle on the next chat before the selection is read.
  ASSERT_TRUE(TickUntil([this] { return Private().ButtonOf("dm-malee") == nullptr; }));
  Tick();
  EXPECT_EQ(Private().CurrrentShowChatChannelId(), somchai->ChannelId());
  EXPECT_FALSE(Button(somchai)->Status()) << "selecting the first chat clears its badge as a tap does";
  // The notification point keeps a dictionary of its own beside the panel's buttons, and a closed
  // chat must leave both.
  EXPECT_FALSE(panel->chatNotiPoint.privateChatButtonDict.contains(malee->ChannelId()));

  // The second close enters through the handler with a channel id instead of the button, and has
  // to reach the same end.
  Private().OnClosePrivateChat(somchai->ChannelId());
  ASSERT_TRUE(TickUntil([this] { return Private().privateChatButtonDict.empty(); }));
  EXPECT_EQ(Status(), "T:chat_private_empty");
  EXPECT_FALSE(InputShown());
}

TEST_F(PrivateChatPanelTest, AChannelWithNeitherButtonNorChannelIsLoggedAndTheFirstChatIsSelected) {
  auto malee = JoinPrivate("malee", true);
  Add(malee, false);
  // The capture starts before Open, because the message is logged while the panel opens.
  lv::test::LogCapture log;
  Open(ChatRoomCategory::direct, "dm-nobody");
  EXPECT_TRUE(log.Contains("No private chat of the channel"));
  EXPECT_EQ(Private().CurrrentShowChatChannelId(), malee->ChannelId());
  // The unknown id must not leave a button behind: the one that remains is malee's.
  EXPECT_EQ(Private().privateChatButtonDict.size(), 1u);
}

TEST_F(PrivateChatPanelTest, AChannelOfTheGroupWithoutAButtonGetsOneWhenOpenedOrWhenALineArrives) {
  auto malee = JoinPrivate("malee", true);
  auto somchai = JoinPrivate("somchai", true);
  // The chat was joined but not passed to Add, so its button can come from nothing but this Open.
  Open(ChatRoomCategory::direct, malee->ChannelId());
  ASSERT_NE(Button(malee), nullptr);
  EXPECT_EQ(Private().CurrrentShowChatChannelId(), malee->ChannelId());

  MessageContent line;
  line.SenderId = "somchai";
  line.Category = ChatRoomCategory::direct;
  line.Code = MessageCode::ChatMessage;
  line.ChannelId = somchai->ChannelId();
  // The line goes in with somchai's own message set while malee's chat is on show. It has to
  // create the button and light it, yet leave the selection alone.
  Receive(line, &somchai->CurrentSetMessages());
  ASSERT_NE(Button(somchai), nullptr);
  EXPECT_TRUE(Button(somchai)->Status()) << "a line of a chat not on show lights its button";
  EXPECT_EQ(Private().CurrrentShowChatChannelId(), malee->ChannelId());
}

TEST_F(PrivateChatPanelTest, OneChannelToldTwiceKeepsOneButton) {
  auto malee = JoinPrivate("malee", true);
  // No tick separates the two calls, so the second arrives before a frame has passed. The
  // differing showAtOnce values must not make the channel count as two.
  Private().OnPrivateChatUpdate(malee, false);
  Private().OnPrivateChatUpdate(malee, true);
  Tick();
  EXPECT_EQ(Private().privateChatButtonDict.size(), 1u);
  EXPECT_EQ(panel->chatNotiPoint.privateChatButtonDict.size(), 1u);
}

}  // namespace
}  // namespace Lumaville::test

// The chat panel as data: its tabs and what each shows (the input row, the status line), the
// opening rules (the last category, the zone in a system segment), the badges of tabs and switch
// and the HUD's chat badge on closing, the list views and the new-message button, the club chat
// left while shown, and the warning line.
#include "social/chat/chat_panel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "player/player_data.hpp"
#include "social/chat/chat_panel_fixture.hpp"
#include "social/chat/chat_placement.hpp"

namespace Lumaville::test {
namespace {

class ChatPanelTest : public ChatPanelFixture {};

ChatMessageList Lines(int count, const std::string& senderId = "u1") {
  ChatMessageList lines;
  for (int i = 0; i < count; ++i) {
    MessageContent line;
    line.SenderId = senderId;
    line.SenderName = "Malee";
    line.Message = "line " + std::to_string(i);
    line.Category = ChatRoomCategory::world;
    line.Code = MessageCode::ChatMessage;
    lines.push_back(line);
  }
  return lines;
}

TEST_F(ChatPanelTest, TheTabsAreSystemWorldZoneAndClubWithTheirIconsAndLabels) {
  std::vector<std::string> tabs;
  // The loop's order is the order of the expected list below, so the two must be changed together.
  // It doesn't check the order on screen.
  for (ChatRoomCategory category : {ChatRoomCategory::system, ChatRoomCategory::world, ChatRoomCategory::zone,
                                    ChatRoomCategory::club}) {
    ASSERT_TRUE(panel->chatCategoryButtonDict.contains(category));
    auto* tab = dynamic_cast<PublicChatCategoryButton*>(panel->chatCategoryButtonDict.at(category).Get());
    ASSERT_NE(tab, nullptr);
    tabs.push_back(tab->iconImg->sprite() + "|" + tab->labelText->text());
    EXPECT_TRUE(tab->gameObject()->activeSelf());
  }
  EXPECT_EQ(tabs, (std::vector<std::string>{"icon_chat_system|T:chat_system", "icon_chat_world|T:chat_world",
                                            "icon_chat_zone|T:chat_zone", "icon_chat_club|T:chat_club"}));
  // The loop finds the four expected tabs; the size rules out a fifth, such as one for the direct
  // category.
  EXPECT_EQ(panel->chatCategoryButtonDict.size(), 4u);
}

TEST_F(ChatPanelTest, EachTabShowsTheInputRowOnlyWithAJoinedChannelAndTheClubTellsWhenThereIsNone) {
  // Two of the four tabs get a channel. System then shows that a joined channel alone doesn't
  // bring the input row, and club against zone shows that a missing channel is told in the status
  // line for the club and not for the zone.
  Join(ChatRoomCategory::system);
  Join(ChatRoomCategory::world);
  struct Case {
    ChatRoomCategory category;
    bool input;
    std::string status;
  };
  const Case cases[] = {
      {ChatRoomCategory::world, true, ""},
      {ChatRoomCategory::system, false, ""},
      {ChatRoomCategory::club, false, "T:chat_club_empty"},
      {ChatRoomCategory::zone, false, ""},
  };
  for (const Case& c : cases) {
    Open(c.category);
    EXPECT_EQ(panel->lastOpenCategory, c.category);
    EXPECT_EQ(InputShown(), c.input) << static_cast<int>(c.category);
    EXPECT_EQ(Status(), c.status) << static_cast<int>(c.category);
    EXPECT_EQ(Title(), "T:chat_" + std::string(c.category == ChatRoomCategory::world    ? "world"
                                               : c.category == ChatRoomCategory::system ? "system"
                                               : c.category == ChatRoomCategory::club   ? "club"
                                                                                         : "zone"));
  }
}

TEST_F(ChatPanelTest, OpeningOnAllReopensTheLastCategoryButTheZoneInASystemSegment) {
  bool systemSegment = false;
  // The variable is captured by reference, so setting it later changes the panel's answer without
  // installing the function again.
  panel->isSystemSegment = [&systemSegment] { return systemSegment; };
  Open(ChatRoomCategory::world);
  panel->HideChatPanel();
  // Here all is no tab of its own but a request to reopen: the panel ends on world, the category
  // opened before.
  Open(ChatRoomCategory::all);
  EXPECT_EQ(panel->lastOpenCategory, ChatRoomCategory::world);
  panel->HideChatPanel();
  // World is still the last category at this point, so ending on the zone shows that the system
  // segment outweighs the memory.
  systemSegment = true;
  Open(ChatRoomCategory::all);
  EXPECT_EQ(panel->lastOpenCategory, ChatRoomCategory::zone);

  // Opening on direct brings up the private side. The reopening below must therefore change both
  // the side and the category.
  Open(ChatRoomCategory::direct);
  ASSERT_TRUE(panel->IsPrivateSideShown());
  panel->HideChatPanel();
  Open(ChatRoomCategory::all);
  EXPECT_FALSE(panel->IsPrivateSideShown()) << "the private side is left for the zone";
  EXPECT_EQ(panel->lastOpenCategory, ChatRoomCategory::zone);
}

TEST_F(ChatPanelTest, ALineOfAnotherTabLightsThatTabAndTheSwitchOnlyFromTheOtherSide) {
  Open(ChatRoomCategory::zone);
  MessageContent world;
  world.SenderId = "u1";
  world.Category = ChatRoomCategory::world;
  world.Code = MessageCode::ChatMessage;
  // No channel has been joined in this test, so the badge follows from the category of the line
  // alone.
  Receive(world);
  EXPECT_TRUE(TabBadge(ChatRoomCategory::world));
  EXPECT_FALSE(SwitchBadge());
  MessageContent zone = world;
  zone.Category = ChatRoomCategory::zone;
  Receive(zone);
  EXPECT_FALSE(TabBadge(ChatRoomCategory::zone)) << "the shown tab is read";

  // The world tab is still unread from the first line, and that is why the switch lights up as
  // soon as the private side shows.
  SwitchSide();
  ASSERT_TRUE(panel->IsPrivateSideShown());
  EXPECT_TRUE(SwitchBadge()) << "the public side has an unread tab";
  // Put out by hand, so that the last check can pass only if the club line lights it again.
  panel->chatNotiPoint.SetSwitchNotiStatus(false);
  MessageContent club = world;
  club.Category = ChatRoomCategory::club;
  Receive(club);
  EXPECT_TRUE(TabBadge(ChatRoomCategory::club));
  EXPECT_TRUE(SwitchBadge());
}

TEST_F(ChatPanelTest, ClosingPublishesWhetherAnythingIsUnreadToTheHudsChatBadge) {
  Open(ChatRoomCategory::zone);
  MessageContent world;
  world.Category = ChatRoomCategory::world;
  world.Code = MessageCode::ChatMessage;
  Receive(world);
  panel->HideChatPanel();
  EXPECT_FALSE(panel->IsShowPopup());
  // The HUD's chat badge reads the chat module's unread state.
  EXPECT_TRUE(ChatMessageManager::HasUnreadChat());
  // World is the one unread tab, and opening it reads it. The second closing then has nothing
  // unread and overwrites the true published by the first.
  Open(ChatRoomCategory::world);
  panel->HideChatPanel();
  EXPECT_FALSE(ChatMessageManager::HasUnreadChat());
}

TEST_F(ChatPanelTest, ZoneAndWorldShareOneListViewAndTheSystemHasItsOwn) {
  Open(ChatRoomCategory::zone);
  EXPECT_TRUE(PlayerView().gameObject()->activeSelf());
  EXPECT_FALSE(SystemView().gameObject()->activeSelf());
  Open(ChatRoomCategory::world);
  EXPECT_TRUE(PlayerView().gameObject()->activeSelf());
  Open(ChatRoomCategory::system);
  EXPECT_TRUE(SystemView().gameObject()->activeSelf());
  EXPECT_FALSE(PlayerView().gameObject()->activeSelf());
  // The club uses the players' view too, which leaves the system as the only one of these four
  // tabs with the other view.
  Open(ChatRoomCategory::club);
  EXPECT_FALSE(SystemView().gameObject()->activeSelf());
  EXPECT_TRUE(PlayerView().gameObject()->activeSelf());
}

TEST_F(ChatPanelTest, ANewLineWhileScrolledAwayShowsTheNewMessageButtonAndTheOwnLineScrollsToTheEnd) {
  Join(ChatRoomCategory::world);
  Open(ChatRoomCategory::world);
  // The list has to be longer than the view, or there would be nowhere to scroll away to.
  ChatMessageList lines = Lines(20);
  MessageContent line = lines.back();
  Receive(line, &lines);
  Tick();
  PlayerView().SetVerticalNormalizedPosition(1.0f);  // the oldest end
  Tick();
  // The list is extended before the call because the panel gets a pointer to the complete list,
  // new line included.
  lines.push_back(line);
  Receive(line, &lines);
  EXPECT_TRUE(panel->chatPanelMessage.IsNewMessageButtonShown());
  panel->chatPanelMessage.newMessageButton->Click();
  EXPECT_FALSE(panel->chatPanelMessage.IsNewMessageButtonShown());
  // The two scales run in opposite directions: a normalized position of 1 is the oldest end, while
  // PositionFromOldest gives 1 at the newest. Mixing them up would turn this check around.
  EXPECT_NEAR(ChatPanelMessage::PositionFromOldest(PlayerView()), 1.0f, 1e-3);

  // Scrolled away again, so that another player's line would bring up the button here; the
  // sender's id is what makes the difference.
  PlayerView().SetVerticalNormalizedPosition(1.0f);
  Tick();
  MessageContent own = line;
  own.SenderId = kLocalUserId;
  lines.push_back(own);
  Receive(own, &lines);
  Tick();
  EXPECT_FALSE(panel->chatPanelMessage.IsNewMessageButtonShown());
  EXPECT_NEAR(ChatPanelMessage::PositionFromOldest(PlayerView()), 1.0f, 1e-3) << "the own line refills from the end";
}

TEST_F(ChatPanelTest, LeavingTheClubWhileItsTabShowsReselectsItAndEmptiesTheList) {
  std::shared_ptr<ChatChannel> club = Join(ChatRoomCategory::club);
  Open(ChatRoomCategory::club);
  ChatMessageList lines = Lines(3);
  // Lines makes world records. They are moved to the club so that the received line belongs to the
  // tab being shown.
  for (MessageContent& line : lines) line.Category = ChatRoomCategory::club;
  Receive(lines.back(), &lines);
  EXPECT_EQ(PlayerView().totalCount(), 3);
  EXPECT_TRUE(InputShown());
  // The channel must leave the group before the panel is cleared. Clearing selects the club tab
  // again, and with the channel still joined the input row would stay and the status would not
  // tell of an empty club.
  module->GetChatChannelGroup().RemoveChannel(club->ChannelId(), ChatRoomCategory::club);
  panel->ClearChatByCategory(ChatRoomCategory::club);
  EXPECT_EQ(PlayerView().totalCount(), 0);
  EXPECT_FALSE(InputShown());
  EXPECT_EQ(Status(), "T:chat_club_empty");
}

TEST_F(ChatPanelTest, ASecondWarningWhileOneShowsIsDroppedAndAWarningGoesAfterThreeSeconds) {
  Open(ChatRoomCategory::world);
  panel->ShowWarningMessage("slow down");
  panel->ShowWarningMessage("another");
  EXPECT_TRUE(panel->chatPanelMessage.IsWarningShown());
  EXPECT_EQ(panel->chatPanelMessage.warningMessage->text(), "slow down");
  // 29 steps of 0.1 make 2.9 seconds, just inside the three. Two more make 3.1, so the check
  // doesn't hang on how the sum rounds at exactly 3.0.
  Ticks(29, 0.1);
  EXPECT_TRUE(panel->chatPanelMessage.IsWarningShown());
  Ticks(2, 0.1);
  EXPECT_FALSE(panel->chatPanelMessage.IsWarningShown());
}

TEST_F(ChatPanelTest, PreloadsQueueOnlyWhileThePanelIsClosed) {
  panel->PreloadAvatarUi("u1", nullptr);
  Open(ChatRoomCategory::world);
  panel->PreloadAvatarUi("u2", nullptr);
  // A count of zero needs both halves: the first pair, given while the panel was closed, has left
  // the queue by the end of the opening, and the second never stayed in it.
  EXPECT_EQ(panel->AvatarUiPreloaderManager()->QueuedCount(), 0u);
}

TEST_F(ChatPanelTest, ThePanelsInputCountsThaiMarksFreeAndColoursItsCounter) {
  Join(ChatRoomCategory::world);
  Open(ChatRoomCategory::world);
  ASSERT_TRUE(InputShown());
  lv::engine::ui::InputField& input = *panel->chatInputField;
  EXPECT_EQ(panel->limitText->text(), "0/50");
  // 49 Thai consonants, each with a tone mark: 49 counted characters.
  std::string thai;
  // U+0E01 is a consonant and U+0E48 a tone mark placed over it. Each turn adds two code points
  // but one counted character, so Type accepts 98 while the counter shows 49.
  for (int i = 0; i < 49; ++i) thai += "\u0E01\u0E48";
  EXPECT_EQ(input.Type(thai), 98);
  EXPECT_EQ(panel->limitText->text(), "49/50");
  const lv::engine::Color grey = panel->limitText->color();
  EXPECT_EQ(input.Type("\u0E01"), 1) << "one more consonant still fits";
  EXPECT_EQ(panel->limitText->text(), "50/50");
  // Comparing the blue part is enough to tell grey from yellow, because yellow has little or no
  // blue in it.
  EXPECT_NE(panel->limitText->color().b, grey.b) << "the counter turns yellow at the limit";
  EXPECT_EQ(input.Type("a"), 0) << "a Latin letter past the limit is refused";
  // Type returns 1, so the mark is accepted even at 50/50, and the counter stays where it is. A
  // limit on the plain length would refuse it.
  EXPECT_EQ(input.Type("\u0E49"), 1) << "a tone mark never counts";
  EXPECT_EQ(panel->limitText->text(), "50/50");
}

}  // namespace
}  // namespace Lumaville::test

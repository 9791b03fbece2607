// The rows of the chat: the channel labels, the four colour rules, the panel row's choice of
// layout (own, other, or a plain line for log records) with its colours, the time text, and the
// compact chat's lines, three per page, and its page indicator.
#include "social/chat/chat_box.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/chat_ui_fixture.hpp"
#include "social/chat/compact_chat.hpp"

namespace Lumaville {
namespace {

using lv::engine::Color;
using test::kClub;
using test::kCs;
using test::kDirect;
using test::kGm;
using test::kOther;
using test::kSelf;
using test::kSystem;
using test::kWorld;
using test::kZone;

// Compares all four channels, opacity included, within floating-point rounding. The checks do not
// stop the test, and since a failure is reported from inside this helper, the label in `what`
// tells which colour was meant.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
  EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
  EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
  EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// Serves the tests that need no chat row or page: the static rules, and the small parts that build
// their own objects.
class ChatBoxRules : public test::ChatUiFixture {};

// Only world lines look at the message code: a direct line with the Megaphone code is still
// labelled private, and a club line with GroupActivity still reads as club. The categories all and
// vip have no label. Without a text table a label reads as "T:" and its key.
TEST_F(ChatBoxRules, EachCategoryHasItsLabelAndWorldLinesAreLabelledByTheirCode) {
  struct Case {
    ChatRoomCategory category;
    MessageCode code;
    std::string label;
  };
  const Case cases[] = {
      {ChatRoomCategory::system, MessageCode::ChatMessage, "T:chat_system"},
      {ChatRoomCategory::zone, MessageCode::ChatMessage, "T:chat_zone"},
      {ChatRoomCategory::channel, MessageCode::ChatMessage, "T:chat_channel"},
      {ChatRoomCategory::world, MessageCode::Megaphone, "T:chat_megaphone"},
      {ChatRoomCategory::world, MessageCode::Notice, "T:chat_notice"},
      {ChatRoomCategory::world, MessageCode::ChatMessage, "T:chat_world"},
      {ChatRoomCategory::direct, MessageCode::Megaphone, "T:chat_private"},
      {ChatRoomCategory::club, MessageCode::GroupActivity, "T:chat_club"},
      {ChatRoomCategory::all, MessageCode::ChatMessage, ""},
      {ChatRoomCategory::vip, MessageCode::ChatMessage, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BaseChatBox::GetRoomCategoryNameByChatRoomCategory(c.category, c.code), c.label)
        << static_cast<int>(c.category) << " " << static_cast<int>(c.code);
  }
}

// The rows set several conditions at once, so each expected colour shows which rule wins over the
// others.
TEST_F(ChatBoxRules, TheColourRulesTakeTheirFirstMatch) {
  const Color effect{0.5f, 0.6f, 0.7f, 1};
  // A colour with every channel at zero stands for a line without an effect.
  const Color none{0, 0, 0, 0};
  const Color white{1, 1, 1, 1};
  const Color black{0, 0, 0, 1};
  // Shared by the panel and the compact text rules; the compact rule takes no self flag, so that
  // field is not read there.
  struct TextCase {
    ChatRoomCategory category;
    bool self, gm, cs;
    Color effect;
    Color expected;
  };
  // System comes before everything else. Game-master or support lines are black even when they are
  // the player's own; an own line is white only without an effect, and what remains is black.
  const TextCase panelText[] = {
      {ChatRoomCategory::system, true, true, false, effect, kSystem},
      {ChatRoomCategory::world, true, true, false, none, black},
      {ChatRoomCategory::world, true, false, true, none, black},
      {ChatRoomCategory::zone, true, false, false, none, white},
      {ChatRoomCategory::zone, true, false, false, effect, black},
      {ChatRoomCategory::zone, false, false, false, none, black},
  };
  for (const TextCase& c : panelText) {
    ExpectColor(BaseChatBox::GetChatPanelTextColor(c.category, c.self, c.gm, c.cs, c.effect), c.expected, "panel text");
  }
  struct BgCase {
    bool own, gm, cs;
    Color effect;
    Color expected;
  };
  // Game master wins over support, support over the effect, and the effect over the split between
  // own and other. The first row sets all four and still gives kGm.
  const BgCase panelBg[] = {
      {true, true, true, effect, kGm}, {true, false, true, effect, kCs}, {true, false, false, effect, effect},
      {true, false, false, none, kSelf}, {false, false, false, none, kOther},
  };
  for (const BgCase& c : panelBg) {
    ExpectColor(BaseChatBox::ColorGetChatPanelBgColor(c.own, c.gm, c.cs, c.effect), c.expected, "panel background");
  }
  // The order is system, game master, support, effect, and only then the category's colour. A
  // category without a colour of its own, such as vip, falls back to kOther.
  const TextCase smallText[] = {
      {ChatRoomCategory::system, false, true, true, effect, kSystem}, {ChatRoomCategory::world, false, true, true, effect, kGm},
      {ChatRoomCategory::world, false, false, true, effect, kCs},     {ChatRoomCategory::world, false, false, false, effect, effect},
      {ChatRoomCategory::zone, false, false, false, none, kZone},     {ChatRoomCategory::world, false, false, false, none, kWorld},
      {ChatRoomCategory::direct, false, false, false, none, kDirect}, {ChatRoomCategory::club, false, false, false, none, kClub},
      {ChatRoomCategory::vip, false, false, false, none, kOther},
  };
  for (const TextCase& c : smallText) {
    ExpectColor(BaseChatBox::GetSmallChatTextColorByChatRoomCategory(c.category, c.gm, c.cs, c.effect), c.expected,
                "compact text");
  }
  // An effect colour below the unset threshold counts as none.
  ExpectColor(BaseChatBox::ColorGetChatPanelBgColor(true, false, false, Color{1e-6f, 0, 0, 0}), kSelf, "near zero");
}

// Text that cannot be parsed gives an empty string rather than an error. For a valid time only the
// line break is checked, so the result does not depend on the time zone or on how the date is
// written.
TEST_F(ChatBoxRules, TheTimeOfARowIsDateLineBreakTimeAndEmptyForATimeThatDoesNotRead) {
  EXPECT_EQ(DynamicChatLayout::TimeText("not a date"), "");
  EXPECT_EQ(DynamicChatLayout::TimeText(""), "");
  const std::string shown = DynamicChatLayout::TimeText("2024-03-10T16:59:00Z");
  EXPECT_NE(shown.find('\n'), std::string::npos) << shown;
}

// A panel row as the list builds it: both layouts and the plain line.
class DynamicChatBoxTest : public test::ChatUiFixture {
 protected:
  // The row object has to exist before the first call to Text, which hangs new objects under it
  // when no parent is given.
  DynamicChatBoxTest() {
    row = lv::engine::GameObject::Create("Row");
    box = row->AddComponent<DynamicChatBox>();
    box->chatText = Text("Line");
    // The loop goes over pointers so that the box's own two layouts are filled; iterating by value
    // would fill copies and leave the box without parts.
    for (DynamicChatLayout* layout : {&box->defaultLayout, &box->ownLayout}) {
      lv::engine::GameObject* root = lv::engine::GameObject::Create("Layout", row->transform());
      layout->layoutObject = root;
      layout->displayNameTMP = Text("Name", root);
      layout->chatCategoryTextTMP = Text("Category", root);
      layout->chatText = Text("Message", root);
      layout->messageBg = lv::engine::GameObject::Create("Bg", root->transform())->AddComponent<lv::engine::ui::Image>();
      // Both layouts start hidden, so one that shows later was switched on by filling the row.
      root->SetActive(false);
    }
  }
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(row);
    ChatUiFixture::TearDown();
  }
  // Makes a child object with a text component, under the given parent or directly under the row.
  // Inside this class the method hides the component type's short name, hence the qualified return
  // type.
  lv::engine::ui::Text* Text(const std::string& name, lv::engine::GameObject* parent = nullptr) {
    return lv::engine::GameObject::Create(name, parent ? parent->transform() : row->transform())
        ->AddComponent<lv::engine::ui::Text>();
  }
  // Looks at the layout's own active flag only, not at whether its parents are active.
  static bool Shown(const DynamicChatLayout& layout) { return layout.layoutObject->activeSelf(); }

  lv::engine::GameObject* row = nullptr;
  DynamicChatBox* box = nullptr;
};

// The sender is an ordinary user: the megaphone code alone brings the game-master background with
// black text. It is another player's line, so it uses the default layout.
TEST_F(DynamicChatBoxTest, AMegaphoneLineIsLabelledAsOneAndTakesTheGameMasterColours) {
  box->InitInfiniteScrollView(Line("u1", "buy my hat", ChatRoomCategory::world, MessageCode::Megaphone));
  ASSERT_TRUE(Shown(box->defaultLayout));
  EXPECT_FALSE(Shown(box->ownLayout));
  EXPECT_FALSE(box->chatText->gameObject()->activeSelf());
  EXPECT_EQ(box->defaultLayout.chatCategoryTextTMP->text(), "T:chat_megaphone");
  EXPECT_EQ(box->defaultLayout.chatText->text(), "buy my hat");
  ExpectColor(box->defaultLayout.messageBg->color(), kGm, "background");
  ExpectColor(box->defaultLayout.chatText->color(), Color{0, 0, 0, 1}, "text");
}

// One row is filled three times in a row, as happens when a list reuses it: an own line, an own
// line with an effect, then another player's line. A line counts as own when its sender id is the
// local user's.
TEST_F(DynamicChatBoxTest, AnOwnLineShowsTheOwnLayoutInTheSelfColourOrInItsEffectColour) {
  box->InitInfiniteScrollView(Line(test::kLocalUserId, "hi", ChatRoomCategory::zone));
  ASSERT_TRUE(Shown(box->ownLayout));
  EXPECT_FALSE(Shown(box->defaultLayout));
  EXPECT_TRUE(box->isOwn);
  ExpectColor(box->ownLayout.messageBg->color(), kSelf, "own background");
  ExpectColor(box->ownLayout.chatText->color(), Color{1, 1, 1, 1}, "own text");

  MessageContent withEffect = Line(test::kLocalUserId, "hi again", ChatRoomCategory::zone);
  // The colour is written here without a leading hash and is still read as full red.
  withEffect.ChatEffectData = Effect("ff0000");
  box->InitInfiniteScrollView(withEffect);
  ExpectColor(box->ownLayout.messageBg->color(), Color{1, 0, 0, 1}, "effect background");
  ExpectColor(box->ownLayout.chatText->color(), Color{0, 0, 0, 1}, "effect text");

  // The row last showed the own layout with a red background, so this fill has to switch layouts
  // and set the colour afresh.
  box->InitInfiniteScrollView(Line("u2", "and you", ChatRoomCategory::zone));
  EXPECT_TRUE(Shown(box->defaultLayout));
  EXPECT_FALSE(Shown(box->ownLayout)) << "a reused row hides the layout it showed before";
  ExpectColor(box->defaultLayout.messageBg->color(), kOther, "other background");
}

// The record has no message of its own; its line is put together from the sender's name and the
// event. It goes to the box's own text, outside both layouts, in the club colour.
TEST_F(DynamicChatBoxTest, ALogRecordShowsOnlyThePlainLineColouredByItsCategory) {
  MessageContent joined = Line("u3", "", ChatRoomCategory::club, MessageCode::JoinedGroup);
  joined.SenderName = "Malee";
  box->InitInfiniteScrollView(joined);
  EXPECT_FALSE(Shown(box->defaultLayout));
  EXPECT_FALSE(Shown(box->ownLayout));
  ASSERT_TRUE(box->chatText->gameObject()->activeSelf());
  EXPECT_EQ(box->chatText->text(), "Malee JoinedGroup");
  EXPECT_TRUE(box->chatText->richText());
  ExpectColor(box->chatText->color(), kClub, "log line");
}

// Works on one page of category all, to which the tests add zone, club and world lines. The page
// has no action until Init gives it one.
class CompactChatTest : public test::ChatUiFixture {
 protected:
  CompactChatTest() { page = SmallChatPanel::Build("Page", ChatRoomCategory::all, nullptr); }
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(page->gameObject());
    // Lines that left the page live on in the pool, so the pool is destroyed too and no pooled
    // line reaches the next test. It is asked for only if it exists, as a test may never have made
    // one.
    if (Pooling* pooling = Pooling::GetExitInstance()) lv::engine::Object::DestroyImmediate(pooling->gameObject());
    ChatUiFixture::TearDown();
  }
  // The texts come in the page's order, oldest line first.
  std::vector<std::string> Shown() const {
    std::vector<std::string> lines;
    for (SmallChatBox* box : page->Lines()) lines.push_back(box->Text()->text());
    return lines;
  }
  SmallChatPanel* page = nullptr;
};

TEST_F(CompactChatTest, AFourthLineLeavesTheThreeNewestAndTheOldestGoesBackToThePool) {
  for (const char* text : {"one", "two", "three"}) page->AddContentToChatBox(Line("u1", text, ChatRoomCategory::zone));
  Tick();
  ASSERT_EQ(page->Lines().size(), 3u);
  // The object is remembered now because the page no longer lists it once the fourth line arrives.
  lv::engine::GameObject* oldest = page->Lines().front()->gameObject();
  page->AddContentToChatBox(Line("u1", "four", ChatRoomCategory::zone));
  Tick();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T:chat_zone | name of u1 : two", "T:chat_zone | name of u1 : three",
                                               "T:chat_zone | name of u1 : four"}));
  // The fourth line sits on a different object, so the oldest one stays inactive in the pool until
  // the fifth line takes it.
  EXPECT_FALSE(oldest->activeSelf()) << "back in its pool";
  page->AddContentToChatBox(Line("u1", "five", ChatRoomCategory::zone));
  Tick();
  // The fifth line pushes out "two" and appears last, on the object that first held "one".
  EXPECT_EQ(page->Lines().back()->gameObject(), oldest) << "the pooled line is taken again";
}

TEST_F(CompactChatTest, StickersAndEventRecordsReadAsTheirOwnLines) {
  // The texts are set before any line is added, so the lines read "Zone" and "Club" here instead
  // of "T:" and a key.
  lv::test::UseTexts({{"chat_sent_sticker", "sent a sticker"}, {"chat_club", "Club"}, {"chat_zone", "Zone"}});
  MessageContent sticker = Line("u1", "eca00045__", ChatRoomCategory::zone);
  sticker.IsSticker = true;
  MessageContent joined = Line("u2", "", ChatRoomCategory::club, MessageCode::JoinedGroup);
  joined.SenderName = "Malee";
  MessageContent megaphone = Line("u3", "hello all", ChatRoomCategory::world, MessageCode::Megaphone);
  page->AddContentToChatBox(sticker);
  page->AddContentToChatBox(joined);
  page->AddContentToChatBox(megaphone);
  Tick();
  const std::vector<std::string> lines = Shown();
  ASSERT_EQ(lines.size(), 3u);
  // A search from the end limited to position 0 is a test for a prefix: the line must begin this
  // way, and what follows is left open. The sticker's code gives way to the words for a sent
  // sticker.
  EXPECT_EQ(lines[0].rfind("Zone | name of u1 : sent a sticker ", 0), 0u) << lines[0];
  // An event line has no "name of u2 :" part, since the sender's name already belongs to the event
  // text.
  EXPECT_EQ(lines[1], "Club | Malee JoinedGroup");
  const std::vector<SmallChatBox*> boxes = page->Lines();
  EXPECT_TRUE(boxes[1]->Text()->richText()) << "an event line is rich text";
  // Without the megaphone code, an ordinary world line would be kWorld here.
  ExpectColor(boxes[2]->Text()->color(), kGm, "a megaphone line takes the game-master colour");
}

// The action given to Init runs exactly once for one tap.
TEST_F(CompactChatTest, TappingAPageRunsItsAction) {
  int opened = 0;
  page->Init([&opened] { ++opened; });
  page->openChatBoxButton->Click();
  EXPECT_EQ(opened, 1);
}

// The bar remembers one selected dot and on a change touches only that one and the new one. Before
// any call it counts dot 0 as selected, so choosing 2 dims dot 0 and leaves dot 1 at its opacity
// of 1.
TEST_F(ChatBoxRules, TheSelectedPageIndicatorIsBrightAndOnlyThePreviousOneIsDimmed) {
  std::vector<lv::engine::GameObject*> objects;
  ChatSlideBar bar;
  for (int i = 0; i < 4; ++i) {
    objects.push_back(lv::engine::GameObject::Create("Dot"));
    auto* image = objects.back()->AddComponent<lv::engine::ui::Image>();
    // The three colour channels differ from each other and from plain white, so a change that
    // overwrote the colour along with the opacity would show.
    image->SetColor({0.2f, 0.3f, 0.4f, 1});
    bar.slideBar.emplace_back(image);
  }
  bar.SetActiveSlideBar(2);
  EXPECT_FLOAT_EQ(bar.slideBar[0]->color().a, ChatSlideBar::InActiveAlpha);
  EXPECT_FLOAT_EQ(bar.slideBar[2]->color().a, ChatSlideBar::ActiveAlpha);
  EXPECT_FLOAT_EQ(bar.slideBar[1]->color().a, 1.0f);
  EXPECT_FLOAT_EQ(bar.slideBar[2]->color().g, 0.3f) << "only the opacity changes";
  // Now dot 2 is the previous one: it is dimmed and dot 3 becomes bright.
  bar.SetActiveSlideBar(3);
  EXPECT_FLOAT_EQ(bar.slideBar[2]->color().a, ChatSlideBar::InActiveAlpha);
  EXPECT_FLOAT_EQ(bar.slideBar[3]->color().a, ChatSlideBar::ActiveAlpha);
  // These dots belong to no fixture, so the test destroys them itself.
  for (lv::engine::GameObject* object : objects) lv::engine::Object::DestroyImmediate(object);
}

// The adapter packs width, height and radius into the channels of one material colour: 120 by 40
// with radius 8 becomes {120, 40, 8, 0}.
TEST_F(ChatBoxRules, TheRoundedCornersFollowTheRectanglesSize) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create("Rounded");
  auto* rect = object->AddComponent<lv::engine::RectTransform>();
  rect->SetSizeDelta({120, 40});
  auto* adapter = object->AddComponent<RoundCornerAdapter>();
  adapter->material = std::make_shared<lv::engine::Material>("UI/RoundCorner");
  adapter->radius = 8;
  // The adapter writes the size during a tick, so one has to pass before the material is read.
  Tick();
  ExpectColor(adapter->material->GetColor(RoundCornerAdapter::WidthHeightRadius), Color{120, 40, 8, 0}, "first size");
  // After a resize the next tick must bring the new width and height, while the radius stays 8.
  rect->SetSizeDelta({200, 50});
  Tick();
  ExpectColor(adapter->material->GetColor(RoundCornerAdapter::WidthHeightRadius), Color{200, 50, 8, 0}, "new size");
  lv::engine::Object::DestroyImmediate(object);
}

}  // namespace
}  // namespace Lumaville

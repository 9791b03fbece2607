// The speech bubble on the virtual clock: a new line replaces the one on show and keeps its full
// time, the effect colour at 0.7 opacity with black text or white text on the self or other
// colour, the bonus time, stickers, the NPC symbol that returns after a line, and an NPC line that
// is not cut short by an earlier line's timer.
#include "social/chat/bubble_chat.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/chat_ui_fixture.hpp"

namespace Lumaville {
namespace {

// Each test gets a bubble of its own, built without a parent transform, and moves the clock by
// hand with Seconds. The checks read the bubble's parts directly instead of drawing them.
class BubbleChatTest : public test::ChatUiFixture {
 protected:
  BubbleChatTest() { bubble = BubbleChat::Build(nullptr); }
  // The bubble is destroyed through its own game object, not through chatObject, because one test
  // sets chatObject to null. It goes before the base fixture tears down.
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(bubble->gameObject());
    ChatUiFixture::TearDown();
  }
  // Time passes in ticks of 0.1 s, so 2.5 becomes 25 ticks. The 0.5 rounds to the nearest tick, so
  // a product slightly below a whole number does not lose one.
  void Seconds(double seconds) { Ticks(static_cast<int>(seconds * 10 + 0.5), 0.1); }
  bool RootShown() const { return bubble->chatObject->activeSelf(); }
  bool TextShown() const { return bubble->messageText->gameObject()->activeSelf(); }
  bool SymbolShown() const { return bubble->symbolImage->gameObject()->activeSelf(); }
  // A hidden text reads as empty whatever the component still holds, so comparing Text() with a
  // line checks both its wording and that it shows.
  std::string Text() const { return TextShown() ? bubble->messageText->text() : std::string(); }

  BubbleChat* bubble = nullptr;
};

// A line without a bonus stays 3 s. The first starts at 0 s and the second at 1 s, so the check at
// 3.5 s lies past the first's end and the one at 4.2 s past the second's end at 4 s.
TEST_F(BubbleChatTest, ASecondLineReplacesTheFirstAtOnceAndStaysItsFullTime) {
  bubble->ShowByMessageContent(Line("u1", "first", ChatRoomCategory::zone));
  EXPECT_EQ(Text(), "first");
  Seconds(1);
  bubble->ShowByMessageContent(Line("u1", "second", ChatRoomCategory::zone));
  EXPECT_EQ(Text(), "second");
  Seconds(2.5);  // past the first line's end
  EXPECT_EQ(Text(), "second") << "the first line's timer does not hide the second";
  Seconds(0.7);
  EXPECT_FALSE(RootShown());
  // Once the hide has run, no timer may be left pending.
  EXPECT_FALSE(bubble->IsHidePending());
}

TEST_F(BubbleChatTest, TheColoursComeFromTheChatEffectOrFromTheSelfAndOtherColours) {
  struct Case {
    const char* name;
    std::string senderId;
    bool withEffect;
    lv::engine::Color background;
    lv::engine::Color text;
  };
  // The effect case comes first on a bubble that all three share, so the later cases also show
  // that neither its red nor its black text carries over to a line without an effect.
  const Case cases[] = {
      {"effect", "u1", true, {1, 0, 0, test::kBubbleOther.a}, {0, 0, 0, 1}},
      {"self", test::kLocalUserId, false, test::kBubbleSelf, {1, 1, 1, 1}},
      {"other", "u1", false, test::kBubbleOther, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    MessageContent line = Line(c.senderId, "hello", ChatRoomCategory::zone);
    if (c.withEffect) line.ChatEffectData = Effect("#ff0000");
    bubble->ShowByMessageContent(line);
    const lv::engine::Color bg = bubble->bgImage->color();
    EXPECT_FLOAT_EQ(bg.r, c.background.r) << c.name;
    EXPECT_FLOAT_EQ(bg.g, c.background.g) << c.name;
    // The opacity is compared with the constant, not with the alpha in the case's colour.
    EXPECT_FLOAT_EQ(bg.a, BubbleChat::BgAlpha) << c.name << ": the background's own opacity is not used";
    EXPECT_FLOAT_EQ(bubble->messageText->color().r, c.text.r) << c.name;
    EXPECT_TRUE(bubble->bgImage->enabled()) << c.name;
  }
}

// The bonus of 2 s is added to the usual 3 s: the line still shows at 4.9 s and is gone at 5.1 s.
TEST_F(BubbleChatTest, AChatEffectsBonusLengthensTheBubble) {
  MessageContent line = Line("u1", "long", ChatRoomCategory::zone);
  line.ChatEffectData = Effect("", 2);
  bubble->ShowByMessageContent(line);
  Seconds(4.9);
  EXPECT_EQ(Text(), "long");
  Seconds(0.2);
  EXPECT_FALSE(RootShown());
}

// A sticker ends on the same 3 s timer as a text line, and its end also clears the sprite.
TEST_F(BubbleChatTest, AStickerShowsThePictureWithoutBackgroundAndLeavesThePictureEmptyWhenItEnds) {
  MessageContent sticker = Line("u1", "eca00045__", ChatRoomCategory::zone);
  sticker.IsSticker = true;
  bubble->ShowByMessageContent(sticker);
  EXPECT_TRUE(SymbolShown());
  EXPECT_FALSE(TextShown());
  EXPECT_FALSE(bubble->bgImage->enabled());
  Seconds(3.1);
  EXPECT_FALSE(RootShown());
  EXPECT_FALSE(SymbolShown());
  EXPECT_EQ(bubble->symbolImage->sprite(), "");
}

// The symbol has no timer of its own: it gives way for the 5 s of the talk line, and the root
// stays active afterwards because the symbol is still wanted.
TEST_F(BubbleChatTest, AnNpcSymbolGivesWayToATalkLineAndComesBackAfterIt) {
  bubble->ShowNpcSprite("icon_quest");
  EXPECT_TRUE(RootShown());
  EXPECT_TRUE(SymbolShown());
  bubble->ShowNPCMessage("Good morning", 5);
  EXPECT_EQ(Text(), "Good morning");
  EXPECT_FALSE(SymbolShown());
  EXPECT_FLOAT_EQ(bubble->bgImage->color().b, test::kBubbleNpc.b);
  EXPECT_FLOAT_EQ(bubble->messageText->color().r, 0.0f);
  bubble->ShowSymbolImage();
  EXPECT_FALSE(SymbolShown()) << "the symbol stays away while a line shows";
  Seconds(5.1);
  EXPECT_TRUE(RootShown());
  EXPECT_TRUE(SymbolShown());
  EXPECT_EQ(bubble->symbolImage->sprite(), "icon_quest");
  // HideSymbolImage only puts the picture out of sight and leaves isShowSprite set, while
  // HideImage ends the symbol altogether, closing the root and clearing the sprite.
  bubble->HideSymbolImage();
  EXPECT_FALSE(SymbolShown());
  EXPECT_TRUE(bubble->isShowSprite);
  bubble->HideImage();
  EXPECT_FALSE(RootShown());
  EXPECT_EQ(bubble->symbolImage->sprite(), "");
}

// The chat line would end at 3 s. The talk line starts at 2 s and runs to 7 s, so it must show at
// 4 s and be gone at 7.1 s.
TEST_F(BubbleChatTest, AnNpcLineIsNotCutShortByTheTimerOfTheLineBeforeIt) {
  bubble->ShowByMessageContent(Line("npc", "chat line", ChatRoomCategory::zone));
  Seconds(2);
  bubble->ShowNPCMessage("talk line", 5);
  Seconds(2);  // 4 s: the chat line's end has passed
  EXPECT_EQ(Text(), "talk line");
  Seconds(3.1);
  EXPECT_FALSE(RootShown());
}

TEST_F(BubbleChatTest, MissingPartsMakeTheirOperationsDoNothing) {
  // The reference is kept so that the slot can be put back after the check without it.
  lv::engine::Ref<lv::engine::ui::Image> symbol = bubble->symbolImage;
  bubble->ShowNpcSprite("icon_quest");
  bubble->symbolImage = nullptr;
  bubble->HideImage();
  EXPECT_TRUE(bubble->isShowSprite) << "without a picture slot HideImage is ignored";
  bubble->symbolImage = symbol;
  // With the slot back, this call clears isShowSprite; otherwise the last check could not tell an
  // ignored ShowNpcSprite from a flag left over.
  bubble->HideImage();
  bubble->chatObject = nullptr;
  bubble->ShowNpcSprite("icon_other");
  EXPECT_FALSE(bubble->isShowSprite) << "without a root ShowNpcSprite is ignored";
}

TEST_F(BubbleChatTest, DestroyingTheCharacterCancelsTheHideAndDropsOnlyThePicture) {
  bubble->ShowChatMessage("a line", false, 3, {0, 0, 0, 1}, {1, 1, 1, 1});
  bubble->SetSprite("icon_held");
  bubble->TryCancelShowMessage(true);
  EXPECT_FALSE(bubble->IsHidePending());
  EXPECT_EQ(bubble->symbolImage->sprite(), "");
  EXPECT_EQ(Text(), "a line") << "the other parts stay as they are";
  // 4 s is past the 3 s the line was given, so a hide that was still running would have removed it
  // by now.
  Seconds(4);
  EXPECT_EQ(Text(), "a line");
}

}  // namespace
}  // namespace Lumaville

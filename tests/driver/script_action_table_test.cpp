// The answer script's actions by their words: every word the scripts use is an action, a line of
// another shape than its action's is not one, and a line refused for its values says why; the
// refusals that need nothing of the main scene are run here, the actions themselves in the road's
// tests and the several players' runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/client_text_view.hpp"
#include "driver/script_action_table.hpp"
#include "driver/script_actions.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville::script_action_table_test {
namespace {

TEST(ScriptActionTableTest, EveryActionWordOfTheScriptsIsKnownAndOthersAreNot) {
  for (const char* word :
       {"travel",    "walk",      "chat",     "chatpanel",   "friend",      "accept",      "friends",
        "wait",      "wait-next", "stay",     "leaderboard", "stickerbook", "party",       "wear",
        "buy",       "package",   "talk",     "answer",      "banner",      "arcade",      "relationship",
        "mail",      "tracker",   "gift",     "npc",         "work",        "career",      "shop",
        "tarot",     "voice",     "marry",    "bag",         "craft",       "boardgame",   "rps",
        "spyfall",   "minigame",  "farm",     "kkr",         "mtf",         "exchange",    "fusion",
        "clubcraft", "clubpanel", "clubshop", "clubcreate",  "clubgacha",   "achievement", "daily",
        "tutorial",  "guide",     "rename",   "clubrename",  "costume",     "room",        "login",
        "store",     "iap",       "gachapon", "eventpage",   "eventmenu",   "eventgame",   "quest",
        "cutscene",  "manual",    "picture",  "selfie",      "photo",       "emote"}) {
    EXPECT_TRUE(ScriptActions::IsActionWord(word)) << word;
    EXPECT_TRUE(ScriptReader::IsActionLine(std::string(word) + " x")) << word;
  }
  for (const char* word : {"", "Travel", "club", "ok", "confirm", "quit", "partys", "kkr-walk"}) {
    EXPECT_FALSE(ScriptActions::IsActionWord(word)) << word;
  }
}

TEST(ScriptActionTableTest, ALineKeepsTheTextAfterItsWordsAsTyped) {
  const ScriptLine line{"chat  world   Hello  there ", ScriptLine::WordsOf("chat  world   Hello  there "), {}, {}, {}};
  EXPECT_EQ(line.words, (std::vector<std::string>{"chat", "world", "Hello", "there"}));
  EXPECT_EQ(line.RestAfter(1), "world   Hello  there ");
  EXPECT_EQ(line.RestAfter(2), "Hello  there ");
  EXPECT_EQ(line.RestAfter(4), "");
  EXPECT_EQ(line.RestAfter(9), "");
  EXPECT_EQ(line.Word(1), "world");
  EXPECT_EQ(line.Word(7), "");
}

class ScriptActionRefusalTest : public lv::test::EngineFixture {
 protected:
  ScriptActions actions{[this](const std::string& line) { lines.push_back(line); }};
  std::vector<std::string> lines;
};

// Each line is done at once with the one line that says why (outside the main scene).
TEST_F(ScriptActionRefusalTest, ALineOfAnotherShapeIsNoActionAndABadValueSaysWhy) {
  struct Case {
    const char* line;
    const char* said;
  };
  const Case cases[] = {
      {"talk", "Not an action: talk"},
      {"talk npc001 twice", "Not an action: talk npc001 twice"},
      {"quest row", "Not an action: quest row"},
      {"quest rows 2", "Not an action: quest rows 2"},
      {"costume sell clw00001__", "Not an action: costume sell clw00001__"},
      {"room paint blue", "Not an action: room paint blue"},
      {"leaderboard previous", "Not an action: leaderboard previous"},
      {"arcade ard00001 fast", "Not an action: arcade ard00001 fast"},
      {"career", "Not an action: career"},
      {"clubcreate Two Words", "Not an action: clubcreate Two Words"},
      {"party", "Not an action: party"},
      {"kkr", "Not an action: kkr"},
      {"buy shop_general_00001 eis00080__ none", "An amount is a number from 1: none"},
      {"package moon002 mpk00004 0", "An amount is a number from 1: 0"},
      {"party ready", "Not in a party game"},
      {"party dance", "Not in a party game"},
      {"party create vuduvadidorun Haunt lots", "A party match is made by \"party create vuduvadidorun|hideandseek NAME PLAYERS [GHOST]\""},
      {"party create chess Haunt 2", "A party match is made by \"party create vuduvadidorun|hideandseek NAME PLAYERS [GHOST]\""},
      {"party create hideandseek Bushes 5 ghost_030",
       "A party match is made by \"party create vuduvadidorun|hideandseek NAME PLAYERS [GHOST]\""},
      {"party create vuduvadidorun Haunt 2 ghost_999",
       "A party match is made by \"party create vuduvadidorun|hideandseek NAME PLAYERS [GHOST]\""},
      {"kkr walk r1", "Not in a VuduvAdido game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    lines.clear();
    actions.Start(c.line);
    EXPECT_FALSE(actions.Busy());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string("> ") + c.line);
    EXPECT_EQ(lines[1], c.said);
  }
}

}  // namespace
}  // namespace Lumaville::script_action_table_test

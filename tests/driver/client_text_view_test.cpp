// The text view reads the navigator's records (the alert popup, the notices, the loading switch)
// and the script reader answers the popups: its answers as one table, then the answers a popup
// gets from a script, with the defaults where a line names no button the popup has.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/client_text_view.hpp"
#include "driver/script_actions.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/application.hpp"
#include "support/engine_fixture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::client_text_view_test {
namespace {

using Answer = ScriptReader::Answer;

// Blank and refused lines differ in kind: "   " parses to Default, a real answer, while "maybe"
// parses to nullopt, which tells the reader to pass over the line. Case and spaces do not count,
// not even inside a word, so "o k" is Confirm, and the carriage return of "QUIT\r" is dropped too.
TEST(ScriptReaderTest, EachLineNamesOneAnswer) {
  struct Case {
    const char* line;
    std::optional<Answer> answer;
  };
  const Case cases[] = {
      {"", Answer::Default},      {"   ", Answer::Default},    {"default", Answer::Default},
      {"confirm", Answer::Confirm}, {"OK", Answer::Confirm},   {" yes ", Answer::Confirm},
      {"y", Answer::Confirm},     {"1", Answer::Confirm},      {"cancel", Answer::Cancel},
      {"No", Answer::Cancel},     {"n", Answer::Cancel},       {"2", Answer::Cancel},
      {"close", Answer::Close},   {"x", Answer::Close},        {"3", Answer::Close},
      {"quit", Answer::Quit},     {"QUIT\r", Answer::Quit},    {"maybe", std::nullopt},
      {"4", std::nullopt},        {"o k", Answer::Confirm},
  };
  for (const Case& c : cases) {
    // The quotes keep the blank cases apart in a failure message.
    SCOPED_TRACE(std::string("\"") + c.line + "\"");
    EXPECT_EQ(ScriptReader::ParseAnswer(c.line), c.answer);
  }
}

// Builds a reader over lines held in memory. The callback hands out one line a call from the front
// and returns false once none is left.
ScriptReader ReaderOf(std::vector<std::string> lines) {
  // The callback outlives this function, so it owns the list through a shared pointer; copies of
  // the callback then go on from the same place instead of starting over.
  auto remaining = std::make_shared<std::vector<std::string>>(std::move(lines));
  return ScriptReader([remaining](std::string& line) {
    // False means the end of the input, unlike an empty line, which is handed over with true and
    // counts as an answer.
    if (remaining->empty()) return false;
    line = remaining->front();
    remaining->erase(remaining->begin());
    return true;
  });
}

TEST(ScriptReaderTest, CommentsAndRefusedLinesAreSkippedAndTheEndGivesDefaults) {
  // Five lines give three answers: the comment line is skipped and the remark after "cancel" cut
  // off, "what?" is refused in favour of "ok", and the empty line is a Default of its own. The
  // fourth Next finds no line and falls back to Default.
  ScriptReader reader = ReaderOf({"# the first question", "cancel  # no download", "what?", "ok", ""});
  EXPECT_EQ(reader.Next(), Answer::Cancel);
  EXPECT_EQ(reader.Next(), Answer::Confirm);
  EXPECT_FALSE(reader.Ended());
  EXPECT_EQ(reader.Next(), Answer::Default);
  EXPECT_EQ(reader.Next(), Answer::Default);
  EXPECT_TRUE(reader.Ended());
  // A reader built without a source counts as ended from the start, yet can still be asked.
  ScriptReader none;
  EXPECT_FALSE(none.HasInput());
  EXPECT_TRUE(none.Ended());
  EXPECT_EQ(none.Next(), Answer::Default);
}

// An action line is held for the HUD: the questions before it take their defaults without using
// it up, so a start-up that asks one question more or less does not shift the script's actions.
TEST(ScriptReaderTest, AnActionLineIsHeldForTheHudWhileTheQuestionsBeforeItTakeTheirDefaults) {
  ScriptReader reader = ReaderOf({"ok", "travel loc_downtown 1", "walk -12 3", "Albina", "wait-next Start-up complete"});
  EXPECT_EQ(reader.Next(), Answer::Confirm);
  EXPECT_FALSE(reader.HasHeldAction());
  EXPECT_EQ(reader.Next(), Answer::Default) << "the action is no answer";
  ASSERT_TRUE(reader.HasHeldAction());
  // An empty string is the default text; nullopt is kept for input that has run out, as the last
  // NextText below shows.
  EXPECT_EQ(reader.NextText(), std::string()) << "a question asking a text takes its default too";
  EXPECT_EQ(reader.Next(), Answer::Default);
  EXPECT_EQ(reader.TakeAction(), std::string("travel loc_downtown 1"));
  EXPECT_FALSE(reader.TakeAction()) << "taken once";
  // With "travel" taken, this question reads on to "walk -12 3" and holds that in its turn.
  EXPECT_EQ(reader.NextText(), std::string());
  EXPECT_EQ(reader.TakeAction(), std::string("walk -12 3"));
  EXPECT_EQ(reader.NextText(), std::string("Albina")) << "a plain line after the actions is a text again";
  EXPECT_EQ(reader.NextText(), std::string());
  EXPECT_FALSE(reader.Ended()) << "an action still held is input left";
  EXPECT_EQ(reader.TakeAction(), std::string("wait-next Start-up complete"));
  EXPECT_EQ(reader.NextText(), std::nullopt);
  EXPECT_TRUE(reader.Ended());
  // The first word decides, so a bare "travel" is an action line too, though it lacks its
  // arguments.
  for (const char* line : {"travel", "walk 1 2", "chat hi", "friend A", "accept A", "friends", "wait x", "stay"}) {
    EXPECT_TRUE(ScriptReader::IsActionLine(line)) << line;
  }
  // The word must match whole and in lower case, unlike the answers: "travelling" and "Walk 1 2"
  // are plain texts.
  for (const char* line : {"", "ok", "Guest", "travelling", "Walk 1 2"}) EXPECT_FALSE(ScriptReader::IsActionLine(line)) << line;
}

class ScriptActionsTest : public lv::test::EngineFixture {
 protected:
  ScriptActions actions{[this](const std::string& line) { lines.push_back(line); }};
  std::vector<std::string> lines;
};

// "wait" finds a line printed before it, "wait-next" only one printed after it; a malformed or
// unknown action, or one with nothing to act on, says why and is done at once; "stay" stays.
TEST_F(ScriptActionsTest, WaitsSeeThePrintedLinesAndABadActionSaysWhyAndEnds) {
  // Saw comes before Start here, so the wait can end only on a line remembered from earlier.
  actions.Saw("Player arrived: Bruno");
  actions.Start("wait Player arrived: Bruno");
  EXPECT_FALSE(actions.Busy());
  // Start first echoes the action behind "> ", then its outcome follows as a line of its own.
  EXPECT_EQ(lines, (std::vector<std::string>{"> wait Player arrived: Bruno", "Seen: Player arrived: Bruno"}));

  lines.clear();
  actions.Start("wait-next Player arrived: Bruno");
  EXPECT_TRUE(actions.Busy()) << "the line came before the wait";
  actions.Saw("Player arrived: Chiara");
  EXPECT_TRUE(actions.Busy());
  actions.Saw("Player arrived: Bruno");
  EXPECT_FALSE(actions.Busy());
  EXPECT_EQ(lines.back(), "Seen: Player arrived: Bruno");

  struct Case {
    const char* line;
    const char* said;
  };
  // The reason depends on how far a line gets: "walk here there" has its two words and fails as
  // numbers, while "walk 1" lacks one and is no action at all. The picture case is refused because
  // this test sets no picture taker.
  const Case cases[] = {
      {"walk here there", "A walk goes to two numbers, X and Z"},
      {"walk 1", "Not an action: walk 1"},
      {"travel loc_downtown first", "A channel is a number from 1: first"},
      {"fly 3", "Not an action: fly 3"},
      {"chat", "Not an action: chat"},
      {"chat zone", "Nothing to say"},
      {"chat hello", "No chat outside the main scene"},
      {"friend Bruno", "No player Bruno in the match"},
      {"picture Wardrobe", "No picture: the client takes none (--screenshots)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    lines.clear();
    actions.Start(c.line);
    EXPECT_FALSE(actions.Busy());
    // Stops the test before the two lines are indexed; the clear above makes the count this case's
    // own.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string("> ") + c.line);
    EXPECT_EQ(lines[1], c.said);
  }
  actions.Start("stay");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(actions.Busy());
}

// "picture NAME" asks the view for a picture of that name ("picture" alone for one named so) and
// leaves the screen as it stands until the picture has settled.
TEST_F(ScriptActionsTest, APictureIsAskedByItsNameAndTheScreenIsLeftAloneWhileItSettles) {
  std::vector<std::string> asked;
  // The taker must be set before the first Start, or the action is refused with "No picture" and
  // never becomes busy.
  actions.SetPictureTaker([&asked](const std::string& name) { asked.push_back(name); });
  actions.Start("picture Wardrobe-tried-on");
  EXPECT_EQ(asked, std::vector<std::string>{"Wardrobe-tried-on"});
  EXPECT_TRUE(actions.Busy()) << "the next action would change the screen before its picture";
  EXPECT_TRUE(TickUntil([this] { return !actions.Busy(); }, 0.05, 200));
  actions.Start("picture");
  EXPECT_EQ(asked.back(), "picture");
  EXPECT_TRUE(TickUntil([this] { return !actions.Busy(); }, 0.05, 200));
  actions.Start("picture one two");
  EXPECT_EQ(asked.size(), 2u) << "a malformed picture line asks for none";
  EXPECT_EQ(lines.back(), "Not an action: picture one two");
}

class ClientTextViewTest : public lv::test::EngineFixture {
 protected:
  // Members are built before this body runs, so the reset comes after the view's construction but
  // before its first Poll.
  ClientTextViewTest() { NavigatorState::ResetForTests(); }
  // The navigator's records are static and would carry a popup over into the next test.
  ~ClientTextViewTest() override { NavigatorState::ResetForTests(); }

  // Shows an alert whose presses are recorded in `pressed`.
  void Show(const std::string& confirm, const std::string& cancel, bool canClose) {
    UIAlertPopupData data;
    data.title = "Update";
    data.message = "Download 3.0 MB?";
    data.confirm = confirm;
    data.cancel = cancel;
    data.canClose = canClose;
    // A callback is set only with its label, so a popup has a confirm or cancel button just where
    // the case names one.
    if (!confirm.empty()) data.OnConfirm = [this] { pressed.push_back("confirm"); };
    if (!cancel.empty()) data.OnCancel = [this] { pressed.push_back("cancel"); };
    // Set even when canClose is false, so a close pressed by mistake shows up in `pressed`.
    data.OnClose = [this] { pressed.push_back("close"); };
    NavigatorState::ShowAlertPopup(std::move(data));
  }

  // Declared above the view, whose printer appends here: members are destroyed in reverse order,
  // so the list outlives the view.
  std::vector<std::string> lines;
  std::vector<std::string> pressed;
  ClientTextView view{Scenes(), [this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(ClientTextViewTest, ThePopupIsPrintedOnceWithItsButtonsAndAgainWhenReplaced) {
  view.Poll();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Scene: " + Scenes().GetActiveScene()->name()) << "the scene shown at the start";
  lines.clear();
  Show("OK", "Cancel", false);
  view.Poll();
  // The second Poll sees the same popup and must add no line.
  view.Poll();
  EXPECT_EQ(lines, std::vector<std::string>{"Popup: Update | Download 3.0 MB? [OK] [Cancel]"});
  Show("OK", "", true);
  view.Poll();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Popup: Update | Download 3.0 MB? [OK] [x]");
  NavigatorState::ShowNotification("Saved");
  NavigatorState::ShowLoadingNetwork();
  view.Poll();
  // Skips the two popup lines already checked.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{"Toast: Saved", "Loading..."}));
}

TEST_F(ClientTextViewTest, AnswersPressTheNamedButtonOrTheDefault) {
  struct Case {
    const char* what;
    const char* confirm;
    const char* cancel;
    bool canClose;
    const char* line;
    const char* press;  // "" : nothing pressed
  };
  // The default goes to confirm first, even beside a cancel and a cross; without a confirm it
  // falls to the cancel, and with the cross alone to the close.
  const Case cases[] = {
      {"a named confirm", "OK", "Cancel", false, "ok", "confirm"},
      {"a named cancel", "OK", "Cancel", false, "no", "cancel"},
      {"the default takes confirm", "OK", "Cancel", true, "", "confirm"},
      {"cancel on a popup without one takes the default", "OK", "", false, "cancel", "confirm"},
      {"the default of a cancel-only popup", "", "Back", false, "", "cancel"},
      {"the close cross", "OK", "", true, "x", "close"},
      {"the default of a popup with only the cross", "", "", true, "", "close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pressed.clear();
    Show(c.confirm, c.cancel, c.canClose);
    ScriptReader reader = ReaderOf({c.line});
    EXPECT_TRUE(view.AnswerPopup(reader));
    // Compares the whole list, so a second press fails as surely as a wrong one.
    EXPECT_EQ(pressed, std::vector<std::string>{c.press});
    EXPECT_FALSE(NavigatorState::AlertPopup().IsShowing());
  }
}

TEST_F(ClientTextViewTest, AStoppingAlertWaitsAndQuitLeaves) {
  Show("", "", false);
  ScriptReader reader = ReaderOf({"ok"});
  EXPECT_FALSE(view.AnswerPopup(reader)) << "an alert without buttons takes no answer";
  EXPECT_FALSE(reader.Ended()) << "and reads no line";
  Show("OK", "", false);
  ScriptReader quitting = ReaderOf({"quit"});
  EXPECT_TRUE(view.AnswerPopup(quitting));
  // Quit counts as an answer, hence the true above, but runs none of the popup's callbacks.
  EXPECT_TRUE(pressed.empty());
  EXPECT_TRUE(lv::engine::Application::IsQuitRequested());
  // The quit request is static, so it is taken back for the tests that follow in the same process.
  lv::engine::Application::ResetForTests();
}

}  // namespace
}  // namespace Lumaville::client_text_view_test

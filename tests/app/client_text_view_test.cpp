// The text view reads the navigator's records (the alert popup, the notices, the loading switch)
// and the script reader answers the popups: its answers as one table, then the answers a popup
// gets from a script, with the defaults where a line names no button the popup has.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/client_text_view.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/application.hpp"
#include "support/engine_fixture.hpp"
#include "ui/state/navigator_state.hpp"

namespace Lumaville::client_text_view_test {
namespace {

using Answer = ScriptReader::Answer;

TEST(ScriptReaderTest, EachLineNamesOneAnswer) {
  struct Case {
    const char* line;
    std::optional<Answer> answer;
  };
  // Case and blanks do not matter, not even a blank inside the word ("o k" confirms) or the
  // carriage return left by a Windows line end ("QUIT\r"). A blank line is a real answer, Default,
  // while an unknown word gives nullopt; Next relies on that difference to skip the one and return
  // the other.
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
    SCOPED_TRACE(std::string("\"") + c.line + "\"");
    EXPECT_EQ(ScriptReader::ParseAnswer(c.line), c.answer);
  }
}

ScriptReader ReaderOf(std::vector<std::string> lines) {
  // The list is held by shared_ptr so that copies of the lambda draw from the same lines; a list
  // captured by value would start again in every copy.
  auto remaining = std::make_shared<std::vector<std::string>>(std::move(lines));
  return ScriptReader([remaining](std::string& line) {
    if (remaining->empty()) return false;
    line = remaining->front();
    remaining->erase(remaining->begin());
    return true;
  });
}

TEST(ScriptReaderTest, CommentsAndRefusedLinesAreSkippedAndTheEndGivesDefaults) {
  // Next takes Cancel from the second line, with its trailing comment cut off, then passes over
  // "what?" to Confirm. The blank last line gives the third answer, Default, and the fourth call
  // finds no line and gives Default as well.
  ScriptReader reader = ReaderOf({"# the first question", "cancel  # no download", "what?", "ok", ""});
  EXPECT_EQ(reader.Next(), Answer::Cancel);
  EXPECT_EQ(reader.Next(), Answer::Confirm);
  // The blank line is still unread here, so the script has not ended.
  EXPECT_FALSE(reader.Ended());
  EXPECT_EQ(reader.Next(), Answer::Default);
  EXPECT_EQ(reader.Next(), Answer::Default);
  EXPECT_TRUE(reader.Ended());
  // A reader built without a source has ended from the start, yet still answers with defaults.
  ScriptReader none;
  EXPECT_FALSE(none.HasInput());
  EXPECT_TRUE(none.Ended());
  EXPECT_EQ(none.Next(), Answer::Default);
}

class ClientTextViewTest : public lv::test::EngineFixture {
 protected:
  // The navigator's state is static and outlives a test, so it is cleared on both sides: nothing
  // comes in from an earlier test, and no popup with callbacks into this fixture stays behind.
  ClientTextViewTest() { NavigatorState::ResetForTests(); }
  ~ClientTextViewTest() override { NavigatorState::ResetForTests(); }

  // Shows an alert whose presses are recorded in `pressed`.
  void Show(const std::string& confirm, const std::string& cancel, bool canClose) {
    UIAlertPopupData data;
    data.title = "Update";
    data.message = "Download 3.0 MB?";
    data.confirm = confirm;
    data.cancel = cancel;
    data.canClose = canClose;
    // Confirm and cancel get a callback only with a label, but close gets one even when canClose
    // is false, so an unexpected press of the cross would show up in pressed.
    if (!confirm.empty()) data.OnConfirm = [this] { pressed.push_back("confirm"); };
    if (!cancel.empty()) data.OnCancel = [this] { pressed.push_back("cancel"); };
    data.OnClose = [this] { pressed.push_back("close"); };
    NavigatorState::ShowAlertPopup(std::move(data));
  }

  // Must stay declared above view, whose sink appends to it: members are built in this order and
  // destroyed in reverse.
  std::vector<std::string> lines;
  std::vector<std::string> pressed;
  ClientTextView view{Scenes(), [this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(ClientTextViewTest, ThePopupIsPrintedOnceWithItsButtonsAndAgainWhenReplaced) {
  // The first poll reports the scene; clearing afterwards leaves only the popup's lines to count.
  view.Poll();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Scene: " + Scenes().GetActiveScene()->name()) << "the scene shown at the start";
  lines.clear();
  Show("OK", "Cancel", false);
  view.Poll();
  // Nothing changed since the last poll, so this one must add no line.
  view.Poll();
  EXPECT_EQ(lines, std::vector<std::string>{"Popup: Update | Download 3.0 MB? [OK] [Cancel]"});
  Show("OK", "", true);
  view.Poll();
  // The lines were not cleared: the first popup is at 0, its replacement at 1, and the toast and
  // the loading line follow from 2. An empty cancel label prints no button, and canClose adds [x].
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Popup: Update | Download 3.0 MB? [OK] [x]");
  NavigatorState::ShowNotification("Saved");
  NavigatorState::ShowLoadingNetwork();
  view.Poll();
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
  // The default goes to confirm where there is one, else to the button or cross that is left. A
  // line naming a button the popup lacks is treated the same way: "cancel" on a popup with only OK
  // presses confirm.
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
    // The fixture is shared by all cases, so presses of the previous one must go before the
    // comparison.
    pressed.clear();
    Show(c.confirm, c.cancel, c.canClose);
    ScriptReader reader = ReaderOf({c.line});
    EXPECT_TRUE(view.AnswerPopup(reader));
    EXPECT_EQ(pressed, std::vector<std::string>{c.press});
    EXPECT_FALSE(NavigatorState::AlertPopup().IsShowing());
  }
}

TEST_F(ClientTextViewTest, AStoppingAlertWaitsAndQuitLeaves) {
  // Neither label nor cross, so there is nothing to press: AnswerPopup returns false and "ok"
  // stays in the script for a later popup.
  Show("", "", false);
  ScriptReader reader = ReaderOf({"ok"});
  EXPECT_FALSE(view.AnswerPopup(reader)) << "an alert without buttons takes no answer";
  EXPECT_FALSE(reader.Ended()) << "and reads no line";
  Show("OK", "", false);
  ScriptReader quitting = ReaderOf({"quit"});
  EXPECT_TRUE(view.AnswerPopup(quitting));
  // Quitting counts as an answer but runs none of the popup's callbacks.
  EXPECT_TRUE(pressed.empty());
  EXPECT_TRUE(lv::engine::Application::IsQuitRequested());
  // The quit request is application-wide and would be seen by the tests that follow. The checks
  // above are EXPECTs, so this line is reached even when one fails.
  lv::engine::Application::ResetForTests();
}

}  // namespace
}  // namespace Lumaville::client_text_view_test

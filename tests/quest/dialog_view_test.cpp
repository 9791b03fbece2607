// The dialog view: rows keep the template's colour unless they bring their own, and the next
// button waits while the rows are tappable. Its text widgets on the virtual clock: a reveal shows the displayed characters one by
// one at its speed, a second start while it runs is refused, a skip finishes at the next step, a
// later start without a new text resolves at once after its last pause, and a reveal stopped with
// its object releases its promise; the type writer writes the raw text out and ends on request.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialog/npc_dialog.hpp"
#include "dialog/revealing_text.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville::test {
namespace {

using lv::engine::GameObject;
using lv::engine::ui::Text;

// The fixture builds text objects by hand and moves the virtual clock with Tick, so timings can be
// checked without waiting. The reveal tests start a promise and let Follow drive it until it
// settles; the dialog tests build NpcDialog from its template, fill it through Setup and read the
// rows back from its content. Answers arrive through the callback given to Setup, which the tests
// collect in a list.
class DialogTextReveal : public lv::test::EngineFixture {
 protected:
  Text* MakeText(const std::string& value) {
    GameObject* go = GameObject::Create("Line");
    go->AddComponent<lv::engine::RectTransform>();
    Text* text = go->AddComponent<Text>();
    text->SetText(value);
    return text;
  }
  // The reveal sits on the same object as the text it uncovers, and Init runs before any start.
  RevealingText* MakeReveal(const std::string& value) {
    Text* text = MakeText(value);
    auto* reveal = text->gameObject()->AddComponent<RevealingText>();
    reveal->Init();
    return reveal;
  }
  // Ticks of 10 ms until the promise settles: the texts shown along the way (each change once)
  // and the time the promise settled at, from the start.
  struct Run {
    // A text is added only when it differs from the last one, so the list does not depend on how
    // many ticks each stage lasted.
    std::vector<std::string> shown;
    // Seconds on the virtual clock. It is also filled in when the promise was rejected or never
    // settled, so check resolved first.
    double settledAfter = -1;
    bool resolved = false;
    std::string error;
  };
  // Gives up after 2000 ticks, 20 seconds at the default step, so a promise that never settles
  // fails the test with resolved still false and does not hang it.
  Run Follow(RevealingText* reveal, Promise<void> promise, double step = 0.01) {
    Run run;
    const double start = lv::engine::Time::TimeAsDouble();
    promise.Then([&run] { run.resolved = true; }).Catch([&run](const std::exception& e) { run.error = e.what(); });
    for (int i = 0; i < 2000 && !run.resolved && run.error.empty(); ++i) {
      // The text is read before each tick. This records the empty start, and also the full text,
      // which stands during the last pause before the promise settles.
      const std::string now = reveal->tmpText->GetVisibleText();
      if (run.shown.empty() || run.shown.back() != now) run.shown.push_back(now);
      Tick(step);
    }
    run.settledAfter = lv::engine::Time::TimeAsDouble() - start;
    return run;
  }
};

// The markup takes no steps: the value holds H, i, a space and y as displayed characters. The
// default speed thus settles at 4 * 0.08 + 0.1 = 0.42 seconds, speed 3 at 0.26, and speed 5 with
// ticks of 0.05 at 0.30.
TEST_F(DialogTextReveal, RevealsTheDisplayedCharactersAtItsSpeed) {
  struct Case {
    const char* name;
    int speed;
    double step;     // the tick
    double settled;  // seconds to the promise
  };
  // Four displayed characters: four steps, then the whole text and a pause of 0.1 s.
  const Case cases[] = {
      {"default speed", 1, 0.01, 4 * 0.08 + 0.1},
      {"speed 3", 3, 0.01, 4 * 0.04 + 0.1},
      {"speed 5: a frame a character", 5, 0.05, 4 * 0.05 + 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RevealingText* reveal = MakeReveal("<b>Hi</b> y");
    reveal->RevealSpeed = c.speed;
    // True announces a new text, so the count starts from the first character.
    Promise<void> promise = reveal->RevealStartPromise(true);
    EXPECT_TRUE(reveal->IsRevealing());
    const Run run = Follow(reveal, promise, c.step);
    ASSERT_TRUE(run.resolved) << run.error;
    EXPECT_EQ(run.shown, (std::vector<std::string>{"", "H", "Hi", "Hi ", "Hi y"}));
    // The promise can settle only on a tick, so the time may be off by one step; the small
    // addition covers rounding.
    EXPECT_NEAR(run.settledAfter, c.settled, c.step + 1e-6);
    EXPECT_FALSE(reveal->IsRevealing());
    EXPECT_EQ(reveal->lastVisibleCharacters, 4);
    // The limit on visible characters is lifted at the end, so a later text on the same widget is
    // not cut off at 4.
    EXPECT_EQ(reveal->tmpText->maxVisibleCharacters(), -1);
    // Each case makes its own object; it is destroyed and given a tick before the next case
    // starts.
    lv::engine::Object::Destroy(reveal->gameObject());
    Tick();
  }
}

// One reveal is taken through a refused start and a skip, then started again without a new text.
TEST_F(DialogTextReveal, ASecondStartIsRefusedASkipEndsItAndALaterStartResumesAtTheEnd) {
  RevealingText* reveal = MakeReveal("abcdefghij");
  Promise<void> first = reveal->RevealStartPromise(true);
  Tick(0.01);
  // Together with the tick before, 0.09 seconds have passed, just over one step of 0.08, so some
  // text is visible but most is still to come.
  Tick(0.08);
  std::string refused;
  reveal->RevealStartPromise(true).Catch([&refused](const std::exception& e) { refused = e.what(); });
  // No tick lies between the start and this check: the refusal must come at once.
  EXPECT_EQ(refused, RevealingText::AlreadyRunning);
  EXPECT_TRUE(reveal->IsRevealing()) << "the first reveal goes on";
  const std::string before = reveal->tmpText->GetVisibleText();
  EXPECT_FALSE(before.empty());

  reveal->RevealSkip();
  const Run skipped = Follow(reveal, first);
  ASSERT_TRUE(skipped.resolved);
  EXPECT_EQ(skipped.shown.back(), "abcdefghij");
  // The bound is the rest of one step of 0.08, the last pause of 0.1, and one tick of 0.01 with a
  // little room. Ten characters at normal speed would take 0.9 seconds.
  EXPECT_LE(skipped.settledAfter, 0.08 + 0.1 + 0.011) << "the skip finished at the next step";
  // The request to skip must be used up, or the next reveal would be skipped as well.
  EXPECT_FALSE(reveal->forceSkip);

  // Without a new text the count starts at the end: only the last pause.
  const Run again = Follow(reveal, reveal->RevealStartPromise(false));
  ASSERT_TRUE(again.resolved);
  EXPECT_EQ(again.shown, (std::vector<std::string>{"abcdefghij"}));
  // Ten steps would add 0.8 seconds; only the pause is left because the count already stands at
  // the end.
  EXPECT_NEAR(again.settledAfter, 0.1, 0.011);
}

// Deactivating the object stops the reveal in the middle. Its promise must be rejected right then,
// since whoever waits on it would otherwise wait for good, and the running state must be cleared
// so that the next start is accepted.
TEST_F(DialogTextReveal, ARevealStoppedWithItsObjectRejectsAndTheNextStartRuns) {
  RevealingText* reveal = MakeReveal("abcdef");
  std::string error;
  reveal->RevealStartPromise(true).Catch([&error](const std::exception& e) { error = e.what(); });
  Tick(0.1);
  reveal->gameObject()->SetActive(false);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(reveal->IsRevealing());
  reveal->gameObject()->SetActive(true);
  const Run run = Follow(reveal, reveal->RevealStartPromise(true));
  EXPECT_TRUE(run.resolved) << run.error;
  EXPECT_EQ(run.shown.back(), "abcdef");

  // Without a text: refused.
  reveal->tmpText = nullptr;
  // This refusal is also expected without a tick.
  std::string noText;
  reveal->RevealStartPromise(true).Catch([&noText](const std::exception& e) { noText = e.what(); });
  EXPECT_FALSE(noText.empty());
}

// Unlike the reveal, the type writer puts the text itself into the widget piece by piece, so
// half-written tags are real values of the text on the way.
TEST_F(DialogTextReveal, TheTypeWriterWritesTheRawTextAndEndsOnRequest) {
  Text* text = MakeText("");
  TypeWriter writer(text, 0.05f);
  int finished = 0;
  writer.onWriteFinish = [&finished] { ++finished; };
  writer.Write("<b>ok</b>");
  std::vector<std::string> shown;
  // The limit of 100 ticks keeps a writer that never finishes from hanging the test; the nine
  // characters need far fewer.
  for (int i = 0; i < 100 && writer.IsWriting(); ++i) {
    if (shown.empty() || shown.back() != text->text()) shown.push_back(text->text());
    Tick(0.05);
  }
  // The loop ends as soon as writing does, before it can read the last text, so that one is added
  // here.
  shown.push_back(text->text());
  const std::vector<std::string> expected = {"", "<", "<b", "<b>", "<b>o", "<b>ok", "<b>ok<", "<b>ok</", "<b>ok</b", "<b>ok</b>"};
  EXPECT_EQ(shown, expected) << "markup counts as characters";
  EXPECT_EQ(finished, 1);
  // The action is dropped after it ran, so it belongs to one write and must be set again for the
  // next, as the loop below does.
  EXPECT_FALSE(writer.onWriteFinish);

  // Ended early: the whole text; the finish action only when asked, and cleared either way.
  for (bool runFinish : {false, true}) {
    SCOPED_TRACE(runFinish);
    finished = 0;
    writer.onWriteFinish = [&finished] { ++finished; };
    writer.Write("a longer line");
    // One step of a line of 13 characters, so the writer is stopped well before its end.
    Tick(0.05);
    EXPECT_TRUE(writer.IsWriting());
    writer.EndWriting(runFinish);
    EXPECT_FALSE(writer.IsWriting());
    EXPECT_EQ(text->text(), "a longer line");
    EXPECT_EQ(finished, runFinish ? 1 : 0);
    EXPECT_FALSE(writer.onWriteFinish);
    // Time for about ten more steps: a writer still running would put a shorter piece of the line
    // back into the widget.
    Tick(0.5);
    EXPECT_EQ(text->text(), "a longer line") << "a stopped reveal writes no more";
  }
}

// The check is on the icon's object being active, not only on its sprite, and begins with a button
// that has no icon at all, which must be accepted.
TEST_F(DialogTextReveal, AChoiceIconShowsOnlyWithASprite) {
  GameObject* go = GameObject::Create("Choice");
  auto* choice = go->AddComponent<ChoiceButton>();
  choice->SetChoiceIcon("icon_a");  // no icon image: nothing
  GameObject* iconObject = GameObject::Create("Icon", go->transform());
  choice->icon = iconObject->AddComponent<lv::engine::ui::Image>();
  choice->SetChoiceIcon("icon_a");
  EXPECT_TRUE(iconObject->activeSelf());
  EXPECT_EQ(choice->icon->sprite(), "icon_a");
  choice->SetChoiceIcon("");
  EXPECT_FALSE(iconObject->activeSelf());
}

// Three rows cover no colour, a full colour, and one that differs from zero only in its alpha.
// Then the same dialog is set up as a message, where tapping a row is refused and the next button
// answers.
TEST_F(DialogTextReveal, RowsKeepTheTemplateColourUnlessTheyBringOneAndTapsWaitForTappableRows) {
  GameObject* root = NpcDialog::BuildTemplate();
  auto* dialog = root->GetComponent<NpcDialog>();
  const lv::engine::Color red(1, 0, 0, 1);
  const lv::engine::Color dimmed(0, 0, 0, 0.5f);  // one channel is enough
  std::vector<NpcDialogItem> rows(3);
  rows[0].message = "plain";
  rows[1].message = "red";
  rows[1].color = red;
  rows[2].message = "dimmed";
  rows[2].color = dimmed;
  std::vector<int> answers;
  // The fourth argument makes the rows tappable, and the callback receives the index of the row.
  dialog->Setup("Mayor", rows, "npc001", true, [&answers](int index) { answers.push_back(index); });
  ASSERT_EQ(dialog->content->childCount(), 3);
  const auto rowText = [&](int i) {
    return dialog->content->GetChild(i)->gameObject()->GetComponentInChildren<Text>();
  };
  EXPECT_EQ(rowText(0)->text(), "plain");
  EXPECT_TRUE(rowText(0)->color() == lv::engine::Color(0.2f, 0.16f, 0.12f, 1)) << "the template's ink";
  EXPECT_TRUE(rowText(1)->color() == red);
  EXPECT_TRUE(rowText(2)->color() == dimmed);
  EXPECT_FALSE(dialog->nextButton->interactable());
  // A refused press must not reach the callback either; the final list of answers would show it.
  EXPECT_FALSE(dialog->PressNext());
  EXPECT_TRUE(dialog->TapRow(1));
  // With three rows the last index is 2, so 3 is out of range and must be refused.
  EXPECT_FALSE(dialog->TapRow(3));
  dialog->Setup("Mayor", "hello", "npc001", false, [&answers](int index) { answers.push_back(index); });
  EXPECT_TRUE(dialog->nextButton->interactable());
  EXPECT_FALSE(dialog->TapRow(0));
  EXPECT_TRUE(dialog->PressNext());
  // 1 is the tapped row, -1 the answer of the next button. The refused calls left nothing in
  // between.
  EXPECT_EQ(answers, (std::vector<int>{1, -1}));
}

// Checks what a player sees and presses: a button with its words for each answer, an icon only for
// the row that brings a sprite, and plain text for a message.
TEST_F(DialogTextReveal, AMenusAnswersAreButtonsWithTheirWordsOneUnderTheOtherAndAMessageIsOnlyRead) {
  GameObject* root = NpcDialog::BuildTemplate();
  auto* dialog = root->GetComponent<NpcDialog>();
  std::vector<NpcDialogItem> rows(2);
  rows[0].message = "Give a gift";
  rows[0].sprite = "icon_gift";
  rows[1].message = "Goodbye";
  std::vector<int> answers;
  dialog->Setup("Mayor", rows, "npc001", true, [&answers](int index) { answers.push_back(index); });
  ASSERT_EQ(dialog->content->childCount(), 2);
  const auto row = [&](int i) { return dialog->content->GetChild(i)->gameObject(); };
  for (int i = 0; i < 2; ++i) {
    auto* button = row(i)->GetComponent<lv::engine::ui::Button>();
    ASSERT_NE(button, nullptr) << "answer " << i;
    EXPECT_EQ(row(i)->GetComponentInChildren<Text>()->text(), rows[i].message);
  }
  const auto* icon = row(0)->transform()->Find("Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->gameObject()->GetComponent<lv::engine::ui::Image>()->sprite(), "icon_gift");
  EXPECT_EQ(row(1)->transform()->Find("Icon"), nullptr);
  // In these coordinates y grows upwards, so a row further down has the smaller value.
  const auto top = [&](int i) { return row(i)->GetComponent<lv::engine::RectTransform>()->anchoredPosition().y; };
  EXPECT_LT(top(1), top(0)) << "the second answer stands under the first";
  // Pressing the button itself must lead to the same callback, with the row's index, as TapRow
  // does.
  row(1)->GetComponent<lv::engine::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(answers, (std::vector<int>{1}));
  dialog->Setup("Mayor", "Welcome to the town.", "npc001", false, [&answers](int index) { answers.push_back(index); });
  // The message is taken as the last child, so the check holds however many children the content
  // has at this point.
  GameObject* message = row(dialog->content->childCount() - 1);
  EXPECT_EQ(message->GetComponentInChildren<Text>()->text(), "Welcome to the town.");
  EXPECT_EQ(message->GetComponent<lv::engine::ui::Button>(), nullptr) << "a message is read, not pressed";
  EXPECT_EQ(dialog->nextButton->GetComponentInChildren<Text>()->text().empty(), false)
      << "the next button has its label";
}

// Ten answers split into five and five: rows 0 to 4 fill the first column and rows 5 to 9 the
// second. The test compares the heads of both columns, then checks that the lowest row fits its
// area and the area fits the box.
TEST_F(DialogTextReveal, ALongMenuStandsInTwoColumnsInsideItsBox) {
  GameObject* root = NpcDialog::BuildTemplate();
  auto* dialog = root->GetComponent<NpcDialog>();
  std::vector<NpcDialogItem> rows(10);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].message = "Answer " + std::to_string(i);
  dialog->Setup("Mayor", rows, "npc001", true, [](int) {});
  ASSERT_EQ(dialog->content->childCount(), 10);
  const auto rect = [&](int i) {
    return dialog->content->GetChild(i)->gameObject()->GetComponent<lv::engine::RectTransform>();
  };
  EXPECT_FLOAT_EQ(rect(5)->anchoredPosition().y, rect(0)->anchoredPosition().y)
      << "the sixth answer heads the second column";
  // The second column is set off by its anchor, a share of the parent's width, and not by a
  // shifted position.
  EXPECT_GT(rect(5)->anchorMin().x, rect(0)->anchorMin().x);
  auto* box = dynamic_cast<lv::engine::RectTransform*>(dialog->content->parent());
  ASSERT_NE(box, nullptr);
  auto* content = dynamic_cast<lv::engine::RectTransform*>(dialog->content.Get());
  // Positions below the top are negative, so the sign is turned and the height added to get the
  // lower edge: a row at -80 with a height of 20 would end at 100.
  const float lowest = -rect(4)->anchoredPosition().y + rect(4)->sizeDelta().y;
  EXPECT_LE(lowest, content->sizeDelta().y) << "the last line of a column stays in the rows' area";
  EXPECT_LE(-content->anchoredPosition().y + content->sizeDelta().y, box->sizeDelta().y) << "and the area in its box";
}

}  // namespace
}  // namespace Lumaville::test

/*
 * Checks how localized text reaches the text elements of a scene, and how message records pick one
 * text per language. The fixture fills small Thai and English tables in LocalizationSystem; a test
 * then binds a component to a key, switches the system language and reads what the label shows.
 * Expected texts are Thai until a test switches to English. Components may refresh when a key or
 * format is set, when they are enabled and when the language changes, so the order of those calls
 * decides each expected text. The last test needs no scene: it reads the records directly and
 * changes the fixture's stored language by hand.
 */
#include "localization/localized_text_ui.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "engine/application.hpp"
#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "support/log_capture.hpp"
#include "localization/localize_message_data.hpp"
#include "localization/text_target.hpp"
#include "ui/localization_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::SystemLanguage;

// The localization system on in-memory tables with a scene to put text elements in.
class LocalizedTextUITest : public test::LocalizationFixture {
 protected:
  // Both languages carry the same keys, so a language switch changes the text and never turns into
  // a missing key. "raw" is a bare placeholder that shows just the formatted argument, and "tip"
  // is only in the Tooltip tables, so it is found only by a component with that localizationType.
  LocalizedTextUITest() {
    lv::engine::Application::ResetForTests();
    LocalizationSystem::SetTable(SystemLanguage::Thai,
                                 {{"title", "ร้านค้า"}, {"coins", "มี {0} เหรียญ"}, {"bag", "กระเป๋า"}, {"raw", "{0}"}});
    LocalizationSystem::SetTable(SystemLanguage::English,
                                 {{"title", "Shop"}, {"coins", "{0} coins"}, {"bag", "Bag"}, {"raw", "{0}"}});
    LocalizationSystem::SetTable(SystemLanguage::Thai, LocalizationType::Tooltip, {{"tip", "แตะค้างเพื่อดู {0}"}});
    LocalizationSystem::SetTable(SystemLanguage::English, LocalizationType::Tooltip, {{"tip", "Hold to see {0}"}});
  }
  ~LocalizedTextUITest() override { lv::engine::Application::ResetForTests(); }

  // A text element on a new object, with `text` shown.
  TextLabel* Label(const std::string& text = "") {
    // Even the empty default goes through SetText, so a new label already has one counted write.
    // Tests that use setCount must allow for it.
    auto* label = GameObject::Create("Label")->AddComponent<TextLabel>();
    label->SetText(text);
    return label;
  }

  std::shared_ptr<lv::engine::VirtualClock> clock = std::make_shared<lv::engine::VirtualClock>();
  // Members are built in this order and destroyed in reverse: the loop takes the clock and the
  // scene manager takes the loop, so the three declarations must not be reordered.
  lv::engine::PlayerLoop loop{clock};
  lv::engine::SceneManager scenes{loop};
};

TEST_F(LocalizedTextUITest, AComponentWithoutAKeyLeavesItsElementAlone) {
  TextLabel* label = Label("as made");
  auto* ui = label->gameObject()->AddComponent<LocalizedTextUI>();
  // A language change and a disable and enable of the object are both occasions for a refresh.
  // Without a key neither may write, not even an empty text over "as made".
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  label->gameObject()->SetActive(false);
  label->gameObject()->SetActive(true);
  EXPECT_EQ(label->GetText(), "as made");
  EXPECT_EQ(label->setCount(), 1);  // only the test's own
  EXPECT_EQ(ui->lastText(), "");
}

TEST_F(LocalizedTextUITest, ABoundElementFollowsLanguageChangesUntilDestroyed) {
  TextLabel* label = Label();
  // The helper attaches the component itself: GetComponent finds one further down although this
  // test never adds it.
  LocalizationSystem::SetLocalizedKey(label, "title");
  EXPECT_EQ(label->GetText(), "ร้านค้า");
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(label->GetText(), "Shop");

  auto* ui = label->gameObject()->GetComponent<LocalizedTextUI>();
  ui->SetEnabled(false);  // disabled components still follow
  LocalizationSystem::SetSystemLanguage(SystemLanguage::Thai);
  EXPECT_EQ(label->GetText(), "ร้านค้า");
  EXPECT_TRUE(ui->followsLanguageChange());

  // Only the component goes; the label lives on. It keeps the last Thai text although the language
  // is now English, which shows that the destroyed component no longer receives changes.
  lv::engine::Object::DestroyImmediate(ui);
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(label->GetText(), "ร้านค้า");
}

TEST_F(LocalizedTextUITest, EnablingTwiceStillRefreshesOncePerChange) {
  TextLabel* label = Label();
  auto* ui = label->gameObject()->AddComponent<LocalizedTextUI>();
  ui->SetKey("bag");
  // Disabling and enabling, first the component and then its object, gives two occasions to
  // subscribe to language changes again.
  ui->SetEnabled(false);
  ui->SetEnabled(true);
  label->gameObject()->SetActive(false);
  label->gameObject()->SetActive(true);
  // Counted after the toggling, because enabling may write by itself. From here a single
  // subscription adds one write; a second one would make it before + 2.
  const int before = label->setCount();
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(label->setCount(), before + 1);
  EXPECT_EQ(label->GetText(), "Bag");
}

TEST_F(LocalizedTextUITest, FormatArgumentsStayWithTheComponentAcrossKeys) {
  TextLabel* label = Label();
  auto* ui = label->gameObject()->AddComponent<LocalizedTextUI>();
  // The third argument says whether to refresh at once. With true the label is written within the
  // call: "{0}" in the Thai "coins" becomes 12.
  ui->SetFormat("coins", "", true, 12);
  EXPECT_EQ(label->GetText(), "มี 12 เหรียญ");
  ui->SetKey("raw");  // a new key, formatted with the stored argument
  EXPECT_EQ(label->GetText(), "12");
  std::string name = "Noi";
  // With false the key and argument are stored but the label is not touched, so it still shows the
  // 12 from "raw".
  ui->SetFormat("coins", "", false, name);
  name = "changed";                   // the component keeps its own copy
  EXPECT_EQ(label->GetText(), "12");  // not refreshed yet
  // The language change does the refresh that was put off: the English "{0} coins" with the stored
  // "Noi" gives "Noi coins".
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(label->GetText(), "Noi coins");
}

TEST_F(LocalizedTextUITest, TheSuffixIsFormatTextOnlyForTheDefaultComponent) {
  TextLabel* plain = Label();
  auto* a = plain->gameObject()->AddComponent<LocalizedTextUI>();
  // Here the suffix is joined to the text before formatting: "กระเป๋า" and "{0}" make
  // "กระเป๋า{0}", and the argument 3 then fills the placeholder.
  a->SetFormat("bag", "{0}", true, 3);
  EXPECT_EQ(plain->GetText(), "กระเป๋า3");

  TextLabel* typed = Label();
  auto* b = typed->gameObject()->AddComponent<LocalizedTextUIByType>();
  b->localizationType = LocalizationType::Tooltip;
  // Here the text is formatted first and the suffix joined afterwards. The argument fills the
  // "{0}" inside the tip, while the one in the suffix stays as typed.
  b->SetFormat("tip", "{0}", true, "หมวก");
  EXPECT_EQ(typed->GetText(), "แตะค้างเพื่อดู หมวก{0}");
}

TEST_F(LocalizedTextUITest, TypedComponentsFollowChangesOnlyWhenAsked) {
  auto make = [&](bool follow) {
    TextLabel* label = Label();
    GameObject* object = label->gameObject();
    object->SetActive(false);  // set the fields before it wakes, as a template does
    auto* ui = object->AddComponent<LocalizedTextUIByType>();
    ui->localizationType = LocalizationType::Tooltip;
    ui->isAddEventOnChangeLanguage = follow;
    ui->key = "tip";
    ui->currentFormatArgs = MakeFormatArgs("x");
    // The fields were assigned directly, without SetKey or SetFormat, so waking the object is what
    // writes the first text and what reads isAddEventOnChangeLanguage.
    object->SetActive(true);
    return label;
  };
  TextLabel* still = make(false);
  TextLabel* following = make(true);
  EXPECT_EQ(still->GetText(), "แตะค้างเพื่อดู x");
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(still->GetText(), "แตะค้างเพื่อดู x");
  EXPECT_EQ(following->GetText(), "Hold to see x");
  // A component that does not follow changes still looks its text up anew when enabled, so it
  // catches up with English here.
  still->gameObject()->SetActive(false);
  still->gameObject()->SetActive(true);
  EXPECT_EQ(still->GetText(), "Hold to see x");
}

TEST_F(LocalizedTextUITest, ATextThatDoesNotFitItsArgumentsIsLoggedAndShownAsItIs) {
  TextLabel* label = Label();
  auto* ui = label->gameObject()->AddComponent<LocalizedTextUI>();
  lv::test::LogCapture log;
  // The joined format is "กระเป๋า{1}", which asks for a second argument while only one, index 0,
  // is given. Formatting fails, and the unformatted text is shown with the suffix still on it.
  ui->SetFormat("bag", "{1}", true, 1);
  EXPECT_EQ(label->GetText(), "กระเป๋า{1}");
  EXPECT_TRUE(log.Contains("\"bag\" is not a valid format"));
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);  // the change goes on
  EXPECT_EQ(label->GetText(), "Bag{1}");
  // The failed format happens inside the language change, yet the new language is still stored, so
  // one bad text does not break the switch.
  EXPECT_EQ(stored, SystemLanguage::English);
}

TEST_F(LocalizedTextUITest, HelpersBindAndSetElements) {
  TextLabel* label = Label();
  LocalizationSystem::SetLocalizedKeyWithArgument(label, "coins", 5);
  EXPECT_EQ(label->GetText(), "มี 5 เหรียญ");
  // Asking for the component returns the one the helper attached above. The count of 1 below shows
  // that the lookup adds no second one, which would write to the same label.
  EXPECT_EQ(LocalizationSystem::GetLocalizedTextUI(label->gameObject()),
            label->gameObject()->GetComponent<LocalizedTextUI>());
  EXPECT_EQ(label->gameObject()->GetComponents<LocalizedTextUI>().size(), 1u);

  struct Case {
    const char* key;
    const char* raw;
    const char* cat;
    const char* shown;
    bool logsNotFound;
  };
  // An empty key means plain text: raw is used and nothing is logged. An unknown key also falls
  // back to raw but is logged. A known key wins over raw, and its "{0}" stays because no arguments
  // are given. In all three cases cat is appended to the result.
  const Case cases[] = {
      {"", "จดหมายจากระบบ", "!", "จดหมายจากระบบ!", false},
      {"mail_subject", "จดหมายจากระบบ", "", "จดหมายจากระบบ", true},
      {"coins", "raw", " (1)", "มี {0} เหรียญ (1)", false},  // stored text, as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TextLabel* mail = Label();
    // A capture for each case keeps the message logged for "mail_subject" out of the check of the
    // next one.
    lv::test::LogCapture log;
    LocalizationSystem::TrySetTextLocalize(mail, c.key, c.raw, c.cat);
    EXPECT_EQ(mail->GetText(), c.shown);
    EXPECT_EQ(log.Contains("Localization Key Not Found mail_subject"), c.logsNotFound);
  }

  lv::test::LogCapture log;
  LocalizationSystem::SetLocalizedKey(nullptr, "title");
  LocalizationSystem::TrySetTextLocalize(nullptr, "title", "raw");
  // One entry for each of the two calls with a null element; neither goes on to write anything.
  EXPECT_EQ(log.Count("No text element"), 2);
  EXPECT_EQ(LocalizationSystem::GetLocalizedTextUI(nullptr), nullptr);
}

TEST_F(LocalizedTextUITest, ElementsComeFromTheObjectOrTheAdapterFinder) {
  // An object without a text element of its own: the component keeps the text and warns once.
  GameObject* bare = GameObject::Create("Bare");
  auto* ui = bare->AddComponent<LocalizedTextUI>();
  lv::test::LogCapture log;
  // Two refreshes without an element: the second still updates lastText to the text of "bag" but
  // adds no second warning.
  ui->SetKey("title");
  ui->SetKey("bag");
  EXPECT_EQ(ui->lastText(), "กระเป๋า");
  EXPECT_EQ(log.Count("has no text element"), 1);

  // The widget's adapter, added by the installed finder.
  ITextTarget::SetAdapterFinder([](GameObject& object) -> ITextTarget* {
    // The finder may create the element it returns, as it does here for "Widget". A null result
    // means that the object has none.
    return object.name() == "Widget" ? object.AddComponent<TextLabel>() : nullptr;
  });
  GameObject* widget = GameObject::Create("Widget");
  widget->AddComponent<LocalizedTextUI>()->SetKey("title");
  ASSERT_NE(widget->GetComponent<TextLabel>(), nullptr);
  EXPECT_EQ(widget->GetComponent<TextLabel>()->GetText(), "ร้านค้า");
}

TEST_F(LocalizedTextUITest, TheEngineTextWidgetIsDrivenByDefault) {
  ITextTarget::SetAdapterFinder({});  // the default finder
  GameObject* object = GameObject::Create("Caption");
  // No TextLabel is added here, so the text is read back from the engine widget itself.
  auto* text = object->AddComponent<lv::engine::ui::Text>();
  object->AddComponent<LocalizedTextUI>()->SetKey("title");
  EXPECT_EQ(text->text(), "ร้านค้า");
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(text->text(), "Shop");
}

TEST_F(LocalizedTextUITest, ACopyDrivesItsOwnElement) {
  TextLabel* label = Label();
  auto* ui = label->gameObject()->AddComponent<LocalizedTextUIByType>();
  ui->localizationType = LocalizationType::Tooltip;
  ui->isAddEventOnChangeLanguage = true;  // read when enabled: the original was enabled before
  ui->SetFormat("tip", "", true, "A");
  // The copy is enabled with the flag already true and so follows changes. The original was
  // enabled while the flag was still false, and setting it later has no effect until the next
  // enabling.
  GameObject* copy = lv::engine::Object::Instantiate(label->gameObject());
  ASSERT_NE(copy, nullptr);
  auto* copiedUi = copy->GetComponent<LocalizedTextUIByType>();
  ASSERT_NE(copiedUi, nullptr);
  EXPECT_EQ(copiedUi->localizationType, LocalizationType::Tooltip);
  // The copied component must refer to the label on its own object. If it kept the original's, the
  // switch below would write "Hold to see A" into the wrong label.
  EXPECT_EQ(copiedUi->TextMesh(), copy->GetComponent<TextLabel>());
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(copy->GetComponent<TextLabel>()->GetText(), "Hold to see A");
  EXPECT_EQ(label->GetText(), "แตะค้างเพื่อดู A");
  EXPECT_FALSE(ui->followsLanguageChange());
}

// ---- message records ----

TEST_F(LocalizedTextUITest, MessageRecordsHoldOneTextPerSupportedLanguage) {
  // Position in the list decides the language: Thai is index 0 and English index 1. A shorter
  // list, as in thaiOnly, just lacks the later languages.
  const BaseLocalizeMessageData both({"สวัสดี", "Hello"});
  const BaseLocalizeMessageData thaiOnly({"สวัสดี"});
  std::string text;
  EXPECT_TRUE(both.TryGetTextInLangauge(SystemLanguage::Thai, text));
  EXPECT_EQ(text, "สวัสดี");
  EXPECT_TRUE(both.TryGetTextInLangauge(SystemLanguage::English, text));
  EXPECT_EQ(text, "Hello");
  EXPECT_EQ(both.GetText(), "สวัสดี");  // stored Thai
  // GetText looks the language up at each call, so changing the stored value is enough; the record
  // needs no notice.
  stored = SystemLanguage::English;
  EXPECT_EQ(both.GetText(), "Hello");

  lv::test::LogCapture log;
  EXPECT_EQ(thaiOnly.GetText(), "");
  // The number is the index looked for: 1 is English, which thaiOnly lacks. French has no index
  // and is reported as -1 below.
  EXPECT_TRUE(log.Contains("Localize message in 1 is not found!"));
  EXPECT_FALSE(both.TryGetTextInLangauge(SystemLanguage::French, text));
  // A failed lookup clears the output, which still held "Hello", so a caller cannot show the text
  // of an earlier lookup by mistake.
  EXPECT_EQ(text, "");
  EXPECT_TRUE(log.Contains("Localize message in -1 is not found!"));
  EXPECT_EQ(BaseLocalizeMessageData().GetText(), "");

  const auto raw = lv::json::Parse<BaseLocalizeRawData>(R"({"id": "mail01", "th": "ของขวัญ", "en": "A gift"})");
  EXPECT_EQ(raw.id, "mail01");
  // GetTextArray must give Thai before English, since the record finds its text by position. The
  // stored language is still English here, so index 1, "A gift", is returned.
  const BaseLocalizeMessageData fromRaw(raw.GetTextArray());
  EXPECT_EQ(fromRaw.GetText(), "A gift");
  EXPECT_EQ(raw.GetTextArray(), (std::vector<std::string>{"ของขวัญ", "A gift"}));
}

}  // namespace
}  // namespace Lumaville

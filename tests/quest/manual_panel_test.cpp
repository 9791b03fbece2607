// The manual (node Manual) on a frame loop with the embedded world's content: its rows in value
// order without manual000, the headings (coloured, not clickable, no dot) and the topics' titles
// (the bracketed key without a table); the unseen dots read from the badge's seen list, a topic opened
// once stored as seen for good and its dot gone at once; the picture loaded from the content under
// the dimming overlay, a second tap on the selected topic doing nothing; the scroll step by row
// count; OpenManual on a topic, a heading, an unknown or empty id; the start topic back to
// manual001 once the manual closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog/manual/manual_badge.hpp"
#include "dialog/manual/manual_panel.hpp"
#include "core/color_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "mail/mail_town.hpp"
#include "mail/noti_point_controller.hpp"
#include "protocol/shared_enums.hpp"
#include "support/world_content.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {
namespace {

class ManualPanelTest : public ClientWorldFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(content.Start(dataDir.Path(), loop_, [this](const std::function<bool()>& done) { return TickUntilReal(done); }));
    auto download = content.system->DownloadDependencies("g_Manual");
    ASSERT_TRUE(TickUntilReal([&download] { return download.IsDone(); }));
    download.Release();
    RegisterNavigatorCanvasTemplate();
    SceneNavigator::InstallHooks();
    ManualPanel::RegisterScene(*scenes);
    NotiPointController::ResetForTests();
    NotiPointController::Install();
    ManualBadge::HandTo(MailTown::Own());  // as the client hands it
    ManualStart::ResetForTests();
  }
  void TearDown() override {
    MailTown::Own().Set(NotiCategory::manual, nullptr);
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    NotiPointController::ResetForTests();
    ManualStart::ResetForTests();
    content.Stop();
    ClientWorldFixture::TearDown();
  }
  // Opens the manual (through OpenManual with that id) and waits for its picture.
  ManualPanel* Open(const std::string& manualId = "") {
    ManualPanel::OpenManual(manualId);
    ManualPanel* panel = nullptr;
    EXPECT_TRUE(TickUntilReal([&] {
      panel = lv::engine::Object::FindObjectOfType<ManualPanel>();
      return panel != nullptr && !panel->manualNodes.empty();
    }));
    if (panel != nullptr) WaitPicture(panel);
    return panel;
  }
  bool WaitPicture(ManualPanel* panel) {
    return TickUntilReal([panel] {
      return !NavigatorState::IsAlphaOverlayShown() && panel->manualImage && panel->manualImage->gameObject()->activeSelf();
    });
  }
  void Close(ManualPanel* panel) {
    panel->closeButton->onClick.Invoke();
    EXPECT_TRUE(TickUntilReal([] { return lv::engine::Object::FindObjectOfType<ManualPanel>() == nullptr; }));
  }
  static std::vector<std::string> Seen() {
    return NotiPointController::Instance().Data().GetNotiSaveData(NotiCategory::manual);
  }

  lv::test::WorldContent content;
};

TEST_F(ManualPanelTest, RowsHeadingsTitlesAndTheStartTopic) {
  ManualPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->manualNodes.size(), 56u) << "manual000 never gets a row";
  EXPECT_EQ(panel->manualNodes.count(ManualType::manual000), 0u);
  // The rows' order under the list is by value: manual025, then manual055 and manual056, then manual026.
  std::vector<std::string> order;
  lv::engine::Transform* list = panel->manualTopicContainer.Get();
  for (int i = 0; i < list->childCount(); ++i) order.push_back(list->GetChild(i)->gameObject()->name());
  ASSERT_EQ(order.size(), 56u);
  EXPECT_EQ(order.front(), "manual001");
  EXPECT_EQ(order[24], "manual025");
  EXPECT_EQ(order[25], "manual055");
  EXPECT_EQ(order[26], "manual056");
  EXPECT_EQ(order[27], "manual026");
  EXPECT_EQ(order.back(), "manual054");

  EXPECT_EQ(panel->currentShowManualType, ManualType::manual001) << "the HUD's opening shows manual001";
  EXPECT_TRUE(panel->manualNodes[ManualType::manual001]->IsImageShown());
  EXPECT_EQ(panel->manualImage->sprite(), "manual001") << "the topic's picture from the content";
  for (auto& [type, row] : panel->manualNodes) {
    const std::string title = row->valueText->text();
    // The fixture reads no table file: a missing title shows its bracketed key.
    EXPECT_EQ(title, "[" + std::string(ManualTypeName(type)) + "]");
    // The title is the row button's own text: a button that shows no text is drawn with its name.
    bool buttonSaysTitle = false;
    for (const lv::engine::ui::Text* text : row->button->gameObject()->GetComponentsInChildren<lv::engine::ui::Text>()) {
      if (text->IsActive() && !text->text().empty()) buttonSaysTitle = text->text() == title;
    }
    EXPECT_TRUE(buttonSaysTitle) << ManualTypeName(type);
    const bool heading = ManualPanel::IsSkip(type);
    EXPECT_EQ(row->valueText->color() == ColorUtils::GetRGBColor(ManualPanel::HeadingColor), heading) << ManualTypeName(type);
    EXPECT_FALSE(heading && row->IsNotiShown()) << "a heading carries no dot: " << ManualTypeName(type);
    if (type != ManualType::manual001) {
      EXPECT_FALSE(row->IsImageShown()) << ManualTypeName(type);
    }
  }
  // A heading's row does nothing when tapped.
  panel->manualNodes[ManualType::manual004]->button->onClick.Invoke();
  EXPECT_EQ(panel->currentShowManualType, ManualType::manual001);
  // 56 rows, 15 in view: a step of 1/41.
  EXPECT_FLOAT_EQ(panel->SnapSpeed(), 1.0f / 41.0f);
}

// The contrast of two colours as the eye sees it: 1 for the same, 21 for black on white.
double Contrast(lv::engine::Color a, lv::engine::Color b) {
  const auto light = [](lv::engine::Color c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
  const double x = light(a) + 0.05;
  const double y = light(b) + 0.05;
  return x > y ? x / y : y / x;
}

TEST_F(ManualPanelTest, UnseenTopicsLoseTheirDotOnceOpenedForGood) {
  NotiPointController::Instance().Data().SaveProgressData(NotiCategory::manual, {"manual002"});
  ManualPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // 57 topics less 11 headings, less manual002 seen before and manual001 opened at the start.
  EXPECT_EQ(panel->newManualType.size(), 44u);
  EXPECT_FALSE(panel->manualNodes[ManualType::manual001]->IsNotiShown()) << "the start topic is seen once shown";
  EXPECT_FALSE(panel->manualNodes[ManualType::manual002]->IsNotiShown());
  EXPECT_TRUE(panel->manualNodes[ManualType::manual033]->IsNotiShown());
  {
    // The dot is something the screen draws: a red picture, not an empty rectangle.
    auto* dot = panel->manualNodes[ManualType::manual033]->notiPoint->GetComponent<lv::engine::ui::Image>();
    ASSERT_NE(dot, nullptr) << "an unseen topic's dot has a picture to draw";
    EXPECT_TRUE(dot->IsActive());
    EXPECT_EQ(dot->color(), ColorUtils::GetRGBColor(ManualPanel::NotiDotColor));
    // It says what it marks.
    const auto* word = dot->GetComponentInChildren<lv::engine::ui::Text>(true);
    ASSERT_NE(word, nullptr) << "an unseen topic's mark says so";
    EXPECT_EQ(word->text(), LocalizationSystem::GetText("manual_new_mark"));
    EXPECT_FALSE(word->text().empty());
  }
  {
    // A topic's title and a heading's read on their rows.
    for (const ManualType type : {ManualType::manual033, ManualType::manual004}) {
      ManualTopicNode* row = panel->manualNodes[type].Get();
      const auto* face = row->button->GetComponent<lv::engine::ui::Image>();
      ASSERT_NE(face, nullptr);
      EXPECT_GE(Contrast(row->valueText->color(), face->color()), 4.5) << static_cast<int>(type);
    }
  }
  const std::vector<std::string> seenAtStart = Seen();
  EXPECT_NE(std::find(seenAtStart.begin(), seenAtStart.end(), "manual001"), seenAtStart.end());

  const int loads = panel->PictureLoads();
  panel->manualNodes[ManualType::manual033]->button->onClick.Invoke();
  EXPECT_FALSE(panel->manualNodes[ManualType::manual033]->IsNotiShown()) << "the dot goes at once";
  EXPECT_TRUE(panel->manualNodes[ManualType::manual033]->IsImageShown());
  EXPECT_FALSE(panel->manualNodes[ManualType::manual001]->IsImageShown()) << "the previous selection mark is hidden";
  ASSERT_TRUE(WaitPicture(panel));
  EXPECT_EQ(panel->manualImage->sprite(), "manual033");
  EXPECT_EQ(panel->PictureLoads(), loads + 1);
  // The selected topic again: no reload, no overlay.
  panel->manualNodes[ManualType::manual033]->button->onClick.Invoke();
  EXPECT_EQ(panel->PictureLoads(), loads + 1);
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  Close(panel);

  const std::vector<std::string> seen = Seen();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "manual033"), seen.end());
  panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->manualNodes[ManualType::manual033]->IsNotiShown()) << "seen for good";
  EXPECT_EQ(panel->newManualType.size(), 43u);
}

TEST_F(ManualPanelTest, OpenManualChoosesTheTopicAndClosingReturnsToTheFirst) {
  struct Case {
    const char* id;
    ManualType shown;
  };
  const Case cases[] = {
      {"manual033", ManualType::manual033},  // the marriage feature's page
      {"manual044", ManualType::manual044},  // a heading: shown and marked, though its row cannot be tapped
      {"manual999", ManualType::manual001},  // unknown: the remembered start
      {"", ManualType::manual001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ManualPanel* panel = Open(c.id);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentShowManualType, c.shown);
    EXPECT_TRUE(panel->manualNodes[c.shown]->IsImageShown());
    EXPECT_EQ(panel->manualImage->sprite(), std::string(ManualTypeName(c.shown)));
    Close(panel);
    EXPECT_EQ(ManualStart::Instance().startShowType, ManualPanel::StartShowType);
  }
}

TEST(ManualPanelRules, TheScrollStepAndTheTypes) {
  ManualType type = ManualType::manual000;
  EXPECT_TRUE(TryParseManualType("manual055", type));
  EXPECT_EQ(static_cast<int>(type), 26);
  EXPECT_TRUE(TryParseManualType("manual026", type));
  EXPECT_EQ(static_cast<int>(type), 28);
  EXPECT_FALSE(TryParseManualType("", type));
  EXPECT_FALSE(TryParseManualType("Manual033", type));
  EXPECT_EQ(ManualPanel::SkipOnClickManualTypes.size(), 11u);
}

}  // namespace
}  // namespace Lumaville::test

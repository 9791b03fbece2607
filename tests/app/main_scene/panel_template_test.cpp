// The closable panel's template: a sheet in the middle of the screen that takes the taps over it,
// with the close cross in its upper right corner.
#include <gtest/gtest.h>

#include "ui/panels/panel_template.hpp"
#include "engine/component.hpp"
#include "support/ui_fixture.hpp"

namespace Lumaville {
namespace {

class SheetPanel : public lv::engine::Behaviour {
 public:
  lv::engine::RectTransform* popup = nullptr;
  lv::engine::ui::Button* closeButton = nullptr;
};

using PanelTemplateTest = lv::test::UiFixture;

TEST_F(PanelTemplateTest, TheSheetTakesTheTapsOverItAndItsCrossSitsInItsUpperRightCorner) {
  // What lies under the panel: a pressable box over the whole screen.
  ImageBox("World", root, 0, 0, kScreenWidth, kScreenHeight);
  lv::engine::GameObject* panelObject = BuildClosablePanelTemplate<SheetPanel>(Node::WorkBoard);
  panelObject->transform()->SetParent(root, false);
  auto* panel = panelObject->GetComponent<SheetPanel>();
  ASSERT_NE(panel->popup, nullptr);
  ASSERT_NE(panel->closeButton, nullptr);
  int closed = 0;
  panel->closeButton->onClick.AddListener([&closed] { ++closed; });
  Tick();

  lv::engine::Vector2 sheet;
  lv::engine::Vector2 cross;
  ASSERT_TRUE(lv::engine::ui::EventSystem::ScreenPointOf(panel->popup->gameObject(), sheet));
  ASSERT_TRUE(lv::engine::ui::EventSystem::ScreenPointOf(panel->closeButton->gameObject(), cross));
  EXPECT_EQ(sheet, (lv::engine::Vector2{kScreenWidth / 2, kScreenHeight / 2})) << "in the middle of the screen";
  EXPECT_GT(cross.x, sheet.x + kClosablePanelSize.x / 2 - kClosablePanelCloseSize.x - kClosablePanelMargin - 1);
  EXPECT_GT(cross.y, sheet.y + kClosablePanelSize.y / 2 - kClosablePanelCloseSize.y - kClosablePanelMargin - 1);
  EXPECT_LT(cross.x, sheet.x + kClosablePanelSize.x / 2);
  EXPECT_LT(cross.y, sheet.y + kClosablePanelSize.y / 2);

  const std::vector<lv::engine::ui::RaycastResult> overSheet = events->RaycastAll(sheet);
  ASSERT_FALSE(overSheet.empty());
  EXPECT_EQ(overSheet.front().gameObject.Get(), panel->popup->gameObject()) << "the sheet, not the world under it";
  events->Click(cross);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace Lumaville

// An additive scene whose root is a widget with no canvas of its own is given one when the
// navigator opens it (with its raycaster and a sheet), so that it is drawn and reached by the
// pointer; a scene that brings its own canvas, or whose root is no widget, is left as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "ui/navigation/navigator_fixture.hpp"
#include "ui/navigation/node.hpp"
#include "ui/widgets/panel_layout.hpp"

namespace Lumaville::navigator_test {
namespace {

class AdditiveSceneCanvasTest : public NavigatorFixture {
 protected:
  // The scene of `node`: a root with a rectangle (and a canvas when asked) and one picture on it.
  void RegisterWidgetScene(Node node, bool ownCanvas) {
    const std::string name(NodeName(node));
    Scenes().RegisterScene(name, [name, ownCanvas](lv::engine::Scene&) {
      lv::engine::GameObject* root = lv::engine::GameObject::Create(name);
      root->AddComponent<lv::engine::RectTransform>();
      if (ownCanvas) root->AddComponent<lv::engine::ui::Canvas>();
      root->AddComponent<ProbeScene>();
      lv::engine::GameObject* picture = lv::engine::GameObject::Create("Picture", root->transform());
      picture->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({200, 100});
      picture->AddComponent<lv::engine::ui::Image>();
    });
  }
  static std::size_t CanvasesOn(const NavigationScene& scene) {
    return scene.gameObject()->GetComponents<lv::engine::ui::Canvas>().size();
  }
};

TEST_F(AdditiveSceneCanvasTest, AWidgetRootWithoutACanvasGetsOneAndASheetAndTheOthersAreLeftAlone) {
  StartAt("Lobby");
  RegisterWidgetScene(Node::StickerBook, false);
  RegisterWidgetScene(Node::EventMenu, true);

  OpenAdditive(Node::StickerBook);
  NavigationScene* book = Navigator().Record(Node::StickerBook).navigationScene;
  ASSERT_NE(book, nullptr);
  auto* canvas = book->gameObject()->GetComponent<lv::engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr) << "nothing of the scene would be drawn";
  EXPECT_EQ(book->canvas, canvas);
  EXPECT_NE(book->gameObject()->GetComponent<lv::engine::ui::GraphicRaycaster>(), nullptr);
  // Its start set the canvas up as every scene's: on the interface's layer.
  EXPECT_EQ(canvas->sortingLayerName(), kUiSortingLayer);
  // A sheet lies behind its widgets, as behind a panel's.
  bool sheet = false;
  for (lv::engine::ui::Image* image : book->gameObject()->GetComponentsInChildren<lv::engine::ui::Image>(true)) {
    sheet = sheet || image->color() == setting_page::kSheetColor;
  }
  EXPECT_TRUE(sheet);

  BackAndSettle();
  OpenAdditive(Node::EventMenu);
  NavigationScene* menu = Navigator().Record(Node::EventMenu).navigationScene;
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CanvasesOn(*menu), 1u) << "a scene's own canvas stays the only one";
  EXPECT_EQ(menu->gameObject()->GetComponent<lv::engine::ui::GraphicRaycaster>(), nullptr);

  // The fixture's own scenes have no rectangle at their root: no widgets, no canvas.
  BackAndSettle();
  OpenAdditive(Node::UserProfile);
  NavigationScene* profile = Navigator().Record(Node::UserProfile).navigationScene;
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(CanvasesOn(*profile), 0u);
}

}  // namespace
}  // namespace Lumaville::navigator_test

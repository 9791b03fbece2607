// The small buttons of the UI framework: dragging a button over a canvas area, the detail-image
// button that opens its popup once at a time, and the placeholder panel whose close goes back.
#include "ui/widgets/small_buttons.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/sfx_data.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "popup_fixture.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/panels/dummy_panel.hpp"
#include "ui/popups/ui_detail_image_popup.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;

// Puts small button components on a canvas and drives them with pointer events, clicks and frames.
// Dragging is tested by direct calls, the detail button through the navigator's shared popup, and
// the placeholder panel through a real visit on the node stack. Components that set themselves up
// in Start need their fields filled before the first tick, and the tests depend on that order.
class SmallButtonsTest : public test::PopupFixture {
 protected:
  SmallButtonsTest() {
    RegisterNavigatorCanvasTemplate();
    Download("g_GachaDetail");
  }
  lv::engine::ui::Button* MakeButton(const std::string& name) {
    GameObject* go = GameObject::Create(name, canvasRect);
    go->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({100, 60});
    go->AddComponent<lv::engine::ui::Image>();
    return go->AddComponent<lv::engine::ui::Button>();
  }
};

TEST_F(SmallButtonsTest, ADraggedButtonFollowsThePointerAndLetsHitsThroughUntilItEnds) {
  lv::engine::ui::Button* button = MakeButton("Sticker");
  auto* drag = button->gameObject()->AddComponent<ButtonDragDrop>();
  drag->canvasRectTransform = canvasRect;
  drag->canvasGroup = button->gameObject()->AddComponent<lv::engine::ui::CanvasGroup>();
  std::vector<std::string> order;
  // The callback notes the state of the canvas group at the moment it runs. It has to come before
  // hits are blocked again, so that it can still find what lies under the dragged button.
  drag->SetActionOnEndDrag([&order, drag] {
    order.push_back(drag->canvasGroup->blocksRaycasts() ? "callback, hits blocked" : "callback, hits through");
  });
  lv::engine::ui::PointerEventData pointer;
  drag->OnBeginDrag(pointer);
  EXPECT_FALSE(drag->canvasGroup->blocksRaycasts());
  pointer.position = {300, 200};
  drag->OnDrag(pointer);
  // Under the pointer on screen, on the canvas's plane.
  const lv::engine::Vector3 moved = button->transform()->position();
  EXPECT_FLOAT_EQ(moved.x, 300);
  EXPECT_FLOAT_EQ(moved.y, 200);
  // Converting the screen point must not lift the button off the canvas, so its depth stays 0.
  EXPECT_FLOAT_EQ(button->transform()->localPosition().z, 0);

  // Without its canvas area the point cannot be converted: the button stays.
  drag->canvasRectTransform = nullptr;
  pointer.position = {10, 10};
  drag->OnDrag(pointer);
  EXPECT_FLOAT_EQ(button->transform()->position().x, 300);

  // The canvas area is still null here: ending a drag does not need it, and both the callback and
  // the restored hits are checked.
  drag->OnEndDrag(pointer);
  EXPECT_EQ(order, std::vector<std::string>{"callback, hits through"});
  EXPECT_TRUE(drag->canvasGroup->blocksRaycasts());
}

TEST_F(SmallButtonsTest, ADetailImageButtonOpensItsPopupOnceUntilItCloses) {
  lv::engine::ui::Button* button = MakeButton("Detail");
  auto* detail = button->gameObject()->AddComponent<DetailImageButton>();
  detail->button = button;
  // The type is set before the tick because Start decides whether the button gets its tap; the
  // next test shows that a later type comes too late.
  detail->SetDetailImage(DetailImageType::gacha59moon, "");
  Tick();  // Start
  ASSERT_TRUE(button->Click());
  // The second click comes in the same frame, before the popup has had time to appear, so the
  // button must be locked by the click itself.
  EXPECT_FALSE(button->Click()) << "not interactable while the popup shows";
  UiDetailImagePopup& popup = *SceneNavigator::Instance()->GetNavigatorCanvas()->detailImagePopup;
  // Opening takes several frames. Waiting for the clear overlay to go as well makes sure the
  // opening has finished before the popup is closed.
  ASSERT_TRUE(TickUntil([&popup] { return popup.IsShowing() && !NavigatorState::IsClearOverlayShown(); }));
  const std::vector<std::string> sounds = PlayedSounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), SfxData::GetSfxName(SfxEnum::pop)), sounds.end());
  // The popup is closed through the navigator and not through the button, so the button has to be
  // told of the close to become interactable again.
  SceneNavigator::HideDetailImagePopup();
  EXPECT_TRUE(button->interactable()) << "the close gives the button back";
}

TEST_F(SmallButtonsTest, ADetailImageButtonWithoutATypeHidesAndStaysWithoutATap) {
  lv::engine::ui::Button* button = MakeButton("Detail");
  auto* detail = button->gameObject()->AddComponent<DetailImageButton>();
  detail->button = button;
  Tick();  // Start with Unknown
  EXPECT_FALSE(button->gameObject()->activeSelf());
  detail->SetDetailImage(DetailImageType::gacha59moon, "");
  // Showing the object again does not repeat the setup made in Start, so the listener count stays
  // at 0.
  button->gameObject()->SetActive(true);
  EXPECT_EQ(button->onClick.GetListenerCount(), 0u) << "a type set later adds no tap";
}

TEST_F(SmallButtonsTest, ThePlaceholderPanelsCloseButtonGoesBack) {
  // The template must be registered under the node's address before the navigator goes there,
  // because the navigator takes the panel from it.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Setting), [] {
    GameObject* root = GameObject::Create("Setting");
    root->AddComponent<lv::engine::RectTransform>();
    auto* panel = root->AddComponent<DummyPanel>();
    GameObject* close = GameObject::Create("Close", root->transform());
    close->AddComponent<lv::engine::RectTransform>();
    close->AddComponent<lv::engine::ui::Image>();
    panel->closeButton = close->AddComponent<lv::engine::ui::Button>();
    return root;
  });
  Scenes().RegisterScene("MainGame", [](lv::engine::Scene&) {});
  auto load = Scenes().LoadScene("MainGame");
  ASSERT_TRUE(Wait([&load] { return load->isDone(); }));
  SceneNavigator& navigator = *SceneNavigator::Instance();
  // The stack may already hold nodes once the scene is loaded, so the checks compare with this
  // size and not with a fixed number.
  const std::size_t base = SceneNavigator::GetNodeStack().size();
  navigator.GoTo(Node::Setting);
  // The cast confirms that the navigator shows the panel made by the template above.
  auto* panel = dynamic_cast<DummyPanel*>(navigator.Record(Node::Setting).nodeObject);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(SceneNavigator::GetNodeStack().size(), base + 1);
  EXPECT_EQ(panel->closeButton->onClick.GetListenerCount(), 1u) << "its one tap action";
  ASSERT_TRUE(panel->closeButton->Click());
  // Going back is given two frames to finish, while the push by GoTo is visible at once.
  Ticks(2);
  EXPECT_EQ(SceneNavigator::GetNodeStack().size(), base);
}

}  // namespace
}  // namespace Lumaville

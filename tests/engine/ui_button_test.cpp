/*
 * Checks when a button fires, both through a direct Click and through pointer events that have to
 * find it by raycast. The fixture builds a small panel, row and button tree, and a listener counts
 * the clicks; each test then changes the tree or the listeners and compares the count with what
 * the call returned. The objects are reached by raw pointers, so these are only good until the
 * panel is destroyed or the tree is built again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::ui {
namespace {

class Buttons : public test::UiFixture {
 public:  // the case tables below reach into the fixture
  // Panel (with a canvas group) > Row > Button (with its image as target graphic).
  void SetUp() override {
    // Builds the whole tree and sets every pointer anew, because the case table calls this again
    // after destroying the panel. It leaves the click count alone, so that caller resets it.
    panel = Box("Panel", root, 0, 0, 1000, 500);
    group = panel->gameObject()->AddComponent<CanvasGroup>();
    row = Box("Row", panel, 0, 0, 1000, 500);
    image = ImageBox("Button", row, 100, 100, 200, 50);
    button = image->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    button->onClick.AddListener([this] { ++clicks; });
  }

  RectTransform* panel = nullptr;
  CanvasGroup* group = nullptr;
  RectTransform* row = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(Buttons, ClickRespectsInteractableActiveStateAndCanvasGroups) {
  // The changes are plain function pointers, so their lambdas cannot capture and get the fixture
  // as an argument instead.
  struct Case {
    const char* name;
    void (*apply)(Buttons&);
    bool fires;
  };
  const Case cases[] = {
      {"plain", [](Buttons&) {}, true},
      {"not interactable", [](Buttons& f) { f.button->SetInteractable(false); }, false},
      {"button disabled", [](Buttons& f) { f.button->SetEnabled(false); }, false},
      {"own object inactive", [](Buttons& f) { f.button->gameObject()->SetActive(false); }, false},
      {"parent inactive", [](Buttons& f) { f.row->gameObject()->SetActive(false); }, false},
      {"group not interactable", [](Buttons& f) { f.group->SetInteractable(false); }, false},
      {"group not interactable but disabled",
       [](Buttons& f) {
         // A disabled group has no say, so its refusal does not reach the button.
         f.group->SetInteractable(false);
         f.group->SetEnabled(false);
       },
       true},
      {"inner group ignores the outer one",
       [](Buttons& f) {
         f.group->SetInteractable(false);
         // The row lies between the button and the panel, so its group is asked first and cuts off
         // the outer group's refusal.
         f.row->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
       },
       true},
      {"inner group ignoring parents but itself not interactable",
       [](Buttons& f) {
         auto* inner = f.row->gameObject()->AddComponent<CanvasGroup>();
         inner->SetIgnoreParentGroups(true);
         inner->SetInteractable(false);
       },
       false},
      {"group blocks no raycasts (still interactable)", [](Buttons& f) { f.group->SetBlocksRaycasts(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case leaves its changes behind, so the next one needs a fresh tree.
    Object::DestroyImmediate(panel->gameObject());
    SetUp();
    c.apply(*this);
    clicks = 0;
    // A direct call involves no pointer and no raycast, which is why a group that blocks no
    // raycasts still lets it fire.
    EXPECT_EQ(button->Click(), c.fires);
    EXPECT_EQ(clicks, c.fires ? 1 : 0);
  }
}

TEST_F(Buttons, PointerClickGoesThroughTheRaycastAndItsBlockers) {
  EXPECT_EQ(events->ClickObject(button->gameObject()).Get(), button->gameObject());
  EXPECT_EQ(clicks, 1);
  // The button covers x 100 to 300 and y 100 to 150, so this point hits it. The point (50, 50)
  // lies only on the row and the panel, which have no graphic to hit.
  EXPECT_EQ(events->Click({150, 125}).Get(), button->gameObject());
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(events->Click({50, 50}), nullptr) << "outside the button";
  EXPECT_EQ(clicks, 2);

  // A panel drawn on top takes the click.
  ImageBox("Cover", root, 0, 0, 1000, 500);
  // The cover was added to the root after the panel, so it is drawn later and hit first. It has no
  // click handler, so nobody receives the click.
  EXPECT_EQ(events->ClickObject(button->gameObject()), nullptr);
  EXPECT_EQ(clicks, 2);

  // Unless it is not a raycast target.
  root->Find("Cover")->gameObject()->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(events->ClickObject(button->gameObject()).Get(), button->gameObject());
  EXPECT_EQ(clicks, 3);

  // A group that blocks no raycasts lets the pointer through to what lies beneath: nothing here.
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(events->ClickObject(button->gameObject()), nullptr);
  EXPECT_EQ(clicks, 3);
}

TEST_F(Buttons, PressingAndReleasingElsewhereIsNoClick) {
  events->PointerDown({150, 125});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  // A click needs press and release on the same object; this release only ends the pressed state.
  events->PointerUp({900, 400});  // moved off the button: a drag threshold away, no drag handler
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());

  button->SetInteractable(false);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
  EXPECT_EQ(events->ClickObject(button->gameObject()).Get(), button->gameObject())
      << "the click reaches the button, which ignores it";
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(image->canvasRendererColor() == button->colors().disabledColor) << "the tint shows the state";
}

TEST_F(Buttons, ListenersAddRemoveAndAThrowingListenerIsLogged) {
  test::LogCapture log;
  std::vector<std::string> calls;
  Connection first = button->onClick.AddListener([&] { calls.push_back("first"); });
  button->onClick.AddListener([&] { throw std::runtime_error("listener failed"); });
  button->onClick.AddListener([&] { calls.push_back("last"); });
  EXPECT_TRUE(button->Click());
  // The exception is caught for each listener, so the ones after it still run and Click still
  // reports true.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
  EXPECT_TRUE(log.Contains("listener failed"));

  button->onClick.RemoveListener(first);
  calls.clear();
  button->Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"last"}));

  // This also removes the fixture's own counting listener, so the count stays at 0 below.
  button->onClick.RemoveAllListeners();
  EXPECT_EQ(button->onClick.GetListenerCount(), 0u);
  clicks = 0;
  EXPECT_TRUE(button->Click()) << "a click with no listeners still happens";
  EXPECT_EQ(clicks, 0);
}

TEST_F(Buttons, AListenerThatDestroysTheButtonEndsTheClickSafely) {
  // The button is destroyed in the middle of its own click event. The counting listener was added
  // earlier and has already run, hence one click.
  button->onClick.AddListener([this] { Object::DestroyImmediate(panel->gameObject()); });
  // A Ref compares equal to null once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> target(button->gameObject());
  events->ClickObject(target.Get());
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, ACopyPointsAtItsOwnGraphicAndHasNoListeners) {
  GameObject* copy = InstantiateWidget(button->gameObject(), row);
  auto* copied = copy->GetComponent<Button>();
  ASSERT_NE(copied, nullptr);
  // InstantiateWidget redirects the target graphic to the copy's own image; otherwise the copy
  // would tint the original's.
  EXPECT_EQ(copied->targetGraphic(), copy->GetComponent<Image>());
  EXPECT_EQ(copied->onClick.GetListenerCount(), 0u);
  EXPECT_EQ(button->targetGraphic(), image);

  // A plain Instantiate keeps the reference as it was.
  GameObject* plain = Object::Instantiate(button->gameObject(), row);
  EXPECT_EQ(plain->GetComponent<Button>()->targetGraphic(), image);
}

}  // namespace
}  // namespace lv::engine::ui

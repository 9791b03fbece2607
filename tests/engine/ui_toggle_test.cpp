/*
 * Checks that a toggle group keeps one member on, in what order changes are reported and how
 * membership follows activation, regrouping and copying. The fixture builds a row of three tabs in
 * one group, and each tab's listener writes its name and new state to log. The group picks its
 * first toggle only when it starts, so most tests call Tick first and then clear log to see just
 * their own events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::ui {
namespace {

class Toggles : public test::UiFixture {
 protected:
  void SetUp() override {
    groupObject = Box("Tabs", root, 0, 0, 600, 100);
    group = groupObject->gameObject()->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Tab" + std::to_string(i);
      Image* background = ImageBox(name, groupObject, 200.f * i, 0, 200, 100);
      // The check image is the tab's first child; the copy test relies on that to find it again.
      auto* check = ImageBox(name + "Check", background->transform(), 0, 0, 20, 20);
      auto* t = background->gameObject()->AddComponent<Toggle>();
      t->SetTargetGraphic(background);
      t->SetGraphic(check);
      t->SetGroup(group);
      // The name is captured by value because it is local to this loop pass, while the listener
      // runs later.
      t->onValueChanged.AddListener([this, name](bool on) { log.push_back(name + (on ? ".on" : ".off")); });
      toggles.push_back(t);
    }
  }

  std::vector<bool> States() const {
    std::vector<bool> out;
    for (const Toggle* t : toggles) out.push_back(t->isOn());
    return out;
  }

  RectTransform* groupObject = nullptr;
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
};

TEST_F(Toggles, TheGroupStartsWithItsFirstToggleOn) {
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false})) << "nothing until the group starts";
  Tick();
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(log, (test::Lines{"Tab0.on"}));
  EXPECT_EQ(group->GetFirstActiveToggle(), toggles[0]);
}

// Each change goes through the group: the member that was on is switched off and reported before
// the new one reports itself.
TEST_F(Toggles, SwitchingOneOnSwitchesTheOthersOff) {
  Tick();
  log.clear();
  toggles[2]->SetIsOn(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(log, (test::Lines{"Tab0.off", "Tab2.on"})) << "the others' events come first";
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));

  log.clear();
  // ClickObject returns the object that took the click, here the tab itself.
  EXPECT_EQ(events->ClickObject(toggles[1]->gameObject()).Get(), toggles[1]->gameObject());
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(log, (test::Lines{"Tab2.off", "Tab1.on"}));

  // Without notification nobody hears of it.
  log.clear();
  // Silence covers the whole exchange: Tab1 is still switched off by the group, but its event is
  // held back as well.
  toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(log.empty());
}

TEST_F(Toggles, TheOnlyToggleOnCannotBeSwitchedOffUnlessTheGroupAllowsIt) {
  Tick();
  log.clear();
  toggles[0]->SetIsOn(false);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(log.empty()) << "nothing changed, so nothing is reported";
  // The return value tells whether the click was handled, not whether the state changed; the group
  // keeps Tab0 on.
  EXPECT_TRUE(toggles[0]->Click()) << "the click is taken";
  EXPECT_TRUE(toggles[0]->isOn());

  group->SetAllowSwitchOff(true);
  toggles[0]->SetIsOn(false);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(log, (test::Lines{"Tab0.off"}));
  EXPECT_FALSE(group->AnyTogglesOn());

  // SetAllTogglesOff works even where switching off is not allowed.
  group->SetAllowSwitchOff(false);
  // All three are off at this point, so one is switched on to give SetAllTogglesOff something to
  // do.
  toggles[1]->SetIsOn(true);
  group->SetAllTogglesOff(false);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
}

TEST_F(Toggles, TheGraphicShowsTheStateAndNonInteractableTogglesIgnoreClicks) {
  Tick();
  // The check mark is shown or hidden through its renderer alpha, with its object left active, and
  // IsVisible follows that alpha.
  EXPECT_EQ(toggles[0]->graphic()->canvasRendererAlpha(), 1.f);
  EXPECT_EQ(toggles[1]->graphic()->canvasRendererAlpha(), 0.f);
  EXPECT_TRUE(toggles[0]->graphic()->IsVisible());
  EXPECT_FALSE(toggles[1]->graphic()->IsVisible());

  toggles[1]->SetInteractable(false);
  // Here Click returns false, unlike the refused switch-off of an interactable toggle, which
  // returns true. The event route below must leave the state alone too.
  EXPECT_FALSE(toggles[1]->Click());
  events->ClickObject(toggles[1]->gameObject());
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

TEST_F(Toggles, ADisabledMemberLeavesTheGroupAndEnablingAnOnToggleTakesOver) {
  Tick();
  // Deactivating the object takes its toggle out of the group's list, which drops from 3 to 2.
  toggles[2]->gameObject()->SetActive(false);
  EXPECT_EQ(group->registeredToggles().size(), 2u);
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, true})) << "outside the group it is free";
  // On rejoining, a toggle that is already on wins over the current one, so Tab0 goes off and the
  // group is back to a single member on.
  toggles[2]->gameObject()->SetActive(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
}

// No Tick is needed here, as toggles register with a group before it starts.
TEST_F(Toggles, GroupsCheckTheirMembers) {
  test::LogCapture capture;
  auto* stray = ImageBox("Stray", root, 0, 300, 10, 10)->gameObject()->AddComponent<Toggle>();
  // Stray was never given a group, so the call is answered with a logged message.
  group->NotifyToggleOn(stray);
  EXPECT_TRUE(capture.Contains("is not part of ToggleGroup"));

  // A toggle moved to another group leaves the first.
  auto* other = Box("Other", root, 0, 400, 10, 10)->gameObject()->AddComponent<ToggleGroup>();
  toggles[1]->SetGroup(other);
  EXPECT_EQ(group->registeredToggles(), (std::vector<Toggle*>{toggles[0], toggles[2]}));
  EXPECT_EQ(other->registeredToggles(), (std::vector<Toggle*>{toggles[1]}));
}

TEST_F(Toggles, ACopiedTabRowHasItsOwnGroup) {
  Tick();
  GameObject* copy = InstantiateWidget(groupObject->gameObject(), root);
  auto* copiedGroup = copy->GetComponent<ToggleGroup>();
  auto copied = copy->GetComponentsInChildren<Toggle>();
  ASSERT_EQ(copied.size(), 3u);
  // References inside the copied row must point into the copy. If the copies kept the original
  // group, they would register there, and switching one on would turn Tab0 off.
  for (Toggle* t : copied) EXPECT_EQ(t->group(), copiedGroup);
  EXPECT_EQ(copiedGroup->registeredToggles().size(), 3u);
  EXPECT_EQ(group->registeredToggles().size(), 3u);
  copied[1]->SetIsOn(true);
  EXPECT_TRUE(toggles[0]->isOn()) << "the original row is unaffected";
  EXPECT_FALSE(copied[0]->isOn());
  // The check mark reference is remapped in the same way, to the copy's own first child.
  EXPECT_EQ(copied[1]->graphic(), copied[1]->transform()->GetChild(0)->gameObject()->GetComponent<Image>());
}

}  // namespace
}  // namespace lv::engine::ui

// The interaction panel of the HUD on the main character's radar: which target it shows and when
// it hides, its side buttons for equipment, bait and stamina, the quest float while a side panel is
// open, and what its three buttons do to the radar's nearest character.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/hud/hud_doors.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "data/interaction_records.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/text.hpp"
#include "support/ui_fixture.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/interactable_object_by_condition.hpp"
#include "world/input/character_control_panel.hpp"
#include "world/input/character_radar.hpp"
#include "world/input/joy_stick_input.hpp"
#include "world/world_town.hpp"

namespace Lumaville::test {
namespace {

using lv::engine::Color;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Vector3;

class MainCharacter : public Character {
 public:
  std::string CutsceneRefId() const override { return "main"; }
};

// Writes to the same log as the spots, so a test can check that the walk was stopped before the
// interaction ran and not merely that both happened.
class RecordingControl : public CharacterControl {
 public:
  explicit RecordingControl(std::vector<std::string>* out) : out_(out) {}
  void StopMoving(bool isPathComplete) override {
    out_->push_back(std::string("stop ") + (isPathComplete ? "complete" : "interrupted"));
    // The override does not call the base, so it lowers the moving flag itself. Without this a
    // second press of the main button would still see a walking character and log another stop.
    SetIsMoveToDirection(false);
  }

 private:
  std::vector<std::string>* out_;
};

// A gathering spot: it records its interaction and side buttons, and offers a chosen item when set.
class Spot : public InteractableObjectByCondition {
 public:
  // The radar lists objects of this type; with a type it does not list, the spot would never be
  // offered to the panel.
  explicit Spot(std::vector<std::string>* out) : out_(out) { executeType = ExecuteType::OnAutoInteract; }
  bool ExecuteInteraction() override {
    out_->push_back(gameObject()->name() + ".execute");
    return true;
  }
  // The side panel is opened by the target, not by the button: the click reaches the spot, which
  // logs it and calls back into the panel. The right side works the same way.
  void ExecuteSubInteractionLeft(CharacterControlPanel* panel) override {
    out_->push_back(gameObject()->name() + ".left");
    panel->ShowLeftPanel();
  }
  void ExecuteSubInteractionRight(CharacterControlPanel* panel) override {
    out_->push_back(gameObject()->name() + ".right");
    panel->ShowRightPanel();
  }
  // Whatever a test puts in chosenLeft or chosenRight is the chosen item. Both start out
  // default-constructed, which the panel shows as a black silhouette.
  std::string GetSubinteractionLeftImageId() const override { return chosenLeft; }
  std::string GetSubinteractionRightImageId() const override { return chosenRight; }

  std::string chosenLeft;
  std::string chosenRight;

 private:
  std::vector<std::string>* out_;
};

struct Needs {
  bool equipment = false;
  bool bait = false;
  int stamina = 0;
};

// Builds a fresh record on each call, so tests change an interaction by replacing the pointer and
// not by editing shared data. The equipment and bait lists are filled whatever the needs are, so
// the side buttons must follow the two flags and the stamina number, not the lists.
std::shared_ptr<const InteractableObjectData> DataOf(Needs needs) {
  auto minigame = std::make_shared<MinigameData>();
  minigame->RequireEquipment = needs.equipment;
  minigame->RequireBait = needs.bait;
  minigame->StaminaRequest = needs.stamina;
  minigame->Equipments = boost::json::array{boost::json::object{{"itemId", "ctr00001__"}}};
  minigame->Baits = boost::json::array{boost::json::object{{"itemId", "ccf00001__"}, {"amount", 1}}};
  auto data = std::make_shared<InteractableObjectData>();
  data->Id = "minigame-fishing";
  data->MinigameData = minigame;
  return data;
}

// Builds a HUD with its panel, and a main character with a radar and a recording walk control. The
// two are not connected here; each test does that with panel->Initialize(main).
class CharacterControlPanelTest : public lv::test::UiFixture {
 protected:
  CharacterControlPanelTest() {
    // Comes before the HUD is created below, because the panel under test is taken from that HUD.
    // The destructor empties the registry again.
    CharacterControlPanel::RegisterTemplate();
    // The panel reaches the HUD's quest float through the town, as the client hands it.
    WorldTown::Hand(&town);
    hud = UiMainGame::Create(root);
    panel = hud->characterControlPanel.get();
    // The joystick widget the template would make.
    auto* stickObject = Box("Floating Joystick", panel->joyStickInput->transform(), 0, 0, 260, 260)->gameObject();
    stickObject->AddComponent<lv::engine::ui::Image>();
    panel->joyStickInput->joyStick = Ref<lv::engine::ui::Joystick>(stickObject->AddComponent<lv::engine::ui::Joystick>());

    GameObject* body = GameObject::Create("main");
    // The trigger reaches 3 units and a spot's collider has radius 0.25, so contact ends at a
    // distance of 3.25. Spots at 1 or 2 are in reach; moving one to 20 takes it out.
    auto* reach = body->AddComponent<lv::engine::SphereCollider>();
    reach->radius = 3;
    reach->isTrigger = true;
    main = body->AddComponent<MainCharacter>();
    main->radar = Ref<CharacterRadar>(body->AddComponent<CharacterRadar>());
    control = body->AddComponent<RecordingControl>(&log);
    main->characterControl = Ref<CharacterControl>(control);
  }
  ~CharacterControlPanelTest() override {
    // The town is a member and dies after this body, so the pointer handed out in the constructor
    // is withdrawn while it is still valid.
    WorldTown::Hand(nullptr);
    lv::engine::PrefabRegistry::ClearForTests();
  }

  // The data may be null, which makes an object that the radar can choose but the panel cannot
  // offer. The object is positioned before it gets its collider, so it does not first touch the
  // radar at the origin.
  Spot* Place(const std::string& name, Vector3 at, std::shared_ptr<const InteractableObjectData> data) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(at);
    object->AddComponent<lv::engine::SphereCollider>()->radius = 0.25f;
    auto* spot = object->AddComponent<Spot>(&log);
    spot->InteractableObjectData = std::move(data);
    return spot;
  }
  // Placing or moving an object reaches the radar through collider contacts, so a tick is needed
  // before checking. Replacing the data moves nothing, and the tests then call CheckPlayerRadar
  // themselves.
  void Step() { Tick(0.02); }
  bool PanelShown() const { return panel->interactionPanel->activeSelf(); }
  bool Shown(const Ref<lv::engine::ui::Button>& button) const { return button->gameObject()->activeSelf(); }
  bool QuestFloatShown() const { return hud->questFloatPanel->activeSelf(); }

  // The town is constructed from doors and chat, so both must be declared before it.
  HudDoors doors;
  MainSceneChat chat;
  Town town{doors, chat};
  UiMainGame* hud = nullptr;
  CharacterControlPanel* panel = nullptr;
  MainCharacter* main = nullptr;
  RecordingControl* control = nullptr;
};

TEST_F(CharacterControlPanelTest, TheNearestEnabledInteractableWithDataShowsThePanelAndItsPointer) {
  panel->Initialize(main);
  EXPECT_FALSE(PanelShown()) << "nothing in reach";
  EXPECT_EQ(panel->joyStickInput->characterControl.Get(), control) << "the joystick walks the character";
  ASSERT_NE(panel->interactPointerPrefab.Get(), nullptr);

  Spot* pond = Place("pond", {2, 0, 0}, DataOf({.equipment = true, .bait = true}));
  Step();
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(panel->interactableObject.Get(), pond);
  EXPECT_TRUE(panel->IsPointerShown());
  EXPECT_EQ(panel->interactPointerPrefab->transform()->position(), pond->transform()->position());

  // A nearer object without interaction data is the radar's choice: the panel goes.
  Spot* bare = Place("bare", {1, 0, 0}, nullptr);
  Step();
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(panel->IsPointerShown());

  // So does a nearer one that is disabled; once it leaves, the pond is offered again.
  bare->InteractableObjectData = DataOf({});
  bare->IsEnable = false;
  // Only the data and the enabled flag changed and no collider moved, so the panel is asked
  // directly to look again.
  panel->CheckPlayerRadar();
  EXPECT_FALSE(PanelShown());
  bare->transform()->SetPosition({20, 0, 0});
  Step();
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(panel->interactableObject.Get(), pond);

  pond->transform()->SetPosition({0, 20, 0});
  Step();
  EXPECT_FALSE(PanelShown()) << "nothing left in reach";
}

TEST_F(CharacterControlPanelTest, SideButtonsFollowWhatTheInteractionAsksFor) {
  struct Case {
    const char* name;
    Needs needs;
    // The last two expectations, rightPressable and amount, are read only when right is true; in
    // the other rows their values have no effect.
    bool left, right, rightPressable;
    const char* amount;
  };
  // Bait and stamina share the right button and bait wins: needing bait and 3 stamina gives a
  // pressable button without an amount, while 3 stamina alone gives "3" on a button that cannot be
  // pressed.
  const Case cases[] = {
      {"Nothing", {}, false, false, true, ""},
      {"EquipmentOnly", {.equipment = true}, true, false, true, ""},
      {"Bait", {.bait = true, .stamina = 3}, false, true, true, ""},
      {"StaminaOnly", {.stamina = 3}, false, true, false, "3"},
      {"Everything", {.equipment = true, .bait = true}, true, true, true, ""},
  };
  panel->Initialize(main);
  Spot* spot = Place("spot", {1, 0, 0}, DataOf({}));
  Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same spot stays nearest throughout, so each row also checks that the button state left
    // by the row before is replaced.
    spot->InteractableObjectData = DataOf(c.needs);
    panel->CheckPlayerRadar();
    EXPECT_EQ(Shown(panel->subInteractionLeftButton), c.left);
    EXPECT_EQ(Shown(panel->subInteractionRightButton), c.right);
    if (c.right) {
      EXPECT_EQ(panel->subInteractionRightButton->interactable(), c.rightPressable);
      EXPECT_EQ(panel->consumeAmountText->text(), c.amount);
    }
  }
}

TEST_F(CharacterControlPanelTest, ANothingChosenItemIsASilhouetteAndAChosenOneIsInColour) {
  panel->Initialize(main);
  Spot* spot = Place("spot", {1, 0, 0}, DataOf({.equipment = true, .bait = true}));
  Step();
  EXPECT_EQ(panel->subInteractionLeftImage->color(), Color::black());
  EXPECT_EQ(panel->subInteractionRightImage->color(), Color::black());
  spot->chosenLeft = "ctr00002__";
  spot->chosenRight = "ccf00002__";
  // The chosen items are read when the panel refreshes, so the new colours are checked after this
  // call.
  panel->CheckPlayerRadar();
  EXPECT_EQ(panel->subInteractionLeftImage->color(), Color::white());
  EXPECT_EQ(panel->subInteractionRightImage->color(), Color::white());
  // The stamina cost shows in full colour.
  spot->InteractableObjectData = DataOf({.stamina = 2});
  panel->CheckPlayerRadar();
  EXPECT_EQ(panel->subInteractionRightImage->color(), Color::white());
  EXPECT_EQ(panel->consumeAmountText->text(), "2");
}

// Two side panels share one quest float, so closing a panel may bring it back only when the other
// is closed as well.
TEST_F(CharacterControlPanelTest, AnOpenSidePanelHidesTheQuestFloatUntilTheLastOneCloses) {
  panel->Initialize(main);
  Spot* spot = Place("spot", {1, 0, 0}, DataOf({.equipment = true, .bait = true}));
  Step();
  ASSERT_TRUE(QuestFloatShown());
  panel->subInteractionLeftButton->onClick.Invoke();
  EXPECT_TRUE(panel->IsLeftPanelActive());
  EXPECT_FALSE(QuestFloatShown());
  panel->subInteractionRightButton->onClick.Invoke();
  EXPECT_TRUE(panel->IsRightPanelActive());
  panel->HideLeftPanel();
  EXPECT_FALSE(QuestFloatShown()) << "the right panel is still open";
  // The interaction changes to one without bait or stamina: both side buttons go, the float comes back.
  spot->InteractableObjectData = DataOf({});
  panel->CheckPlayerRadar();
  EXPECT_FALSE(panel->IsRightPanelActive());
  EXPECT_FALSE(Shown(panel->subInteractionLeftButton));
  EXPECT_FALSE(Shown(panel->subInteractionRightButton));
  EXPECT_TRUE(QuestFloatShown());
  // Two entries mean that each click reached the spot once and that closing the panels called
  // nothing on it.
  EXPECT_EQ(log, (std::vector<std::string>{"spot.left", "spot.right"}));
}

TEST_F(CharacterControlPanelTest, TheMainButtonStopsTheWalkAndPairsTheCharactersBeforeTheInteraction) {
  panel->Initialize(main);
  Spot* spot = Place("spot", {1, 0, 0}, DataOf({}));
  Step();
  // Marks the character as walking, which is what makes the button stop it first. The stop is
  // logged as interrupted because the path was not completed.
  control->SetIsMoveToDirection(true);
  panel->interactionButton->onClick.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"stop interrupted", "spot.execute"}));
  // The link is set on both characters, so either side can find its partner.
  EXPECT_EQ(main->CurrentExecuteChatacter.Get(), spot);
  EXPECT_EQ(spot->CurrentExecuteChatacter.Get(), main);
  // Standing still, nothing is stopped; with nothing in reach the button does nothing.
  log.clear();
  // The recorded stop lowered the moving flag, so this press finds the character standing and logs
  // the interaction alone.
  panel->interactionButton->onClick.Invoke();
  EXPECT_EQ(log, std::vector<std::string>{"spot.execute"});
  spot->transform()->SetPosition({20, 0, 0});
  Step();
  log.clear();
  // Invoking onClick goes past the hidden state of the buttons, so this shows that the handlers
  // themselves cope with having no target.
  panel->interactionButton->onClick.Invoke();
  panel->subInteractionLeftButton->onClick.Invoke();
  EXPECT_TRUE(log.empty());
}

TEST_F(CharacterControlPanelTest, TheJoystickAndTheRadarListAreTheHudsToSwitch) {
  panel->Initialize(main);
  Place("spot", {1, 0, 0}, DataOf({}));
  Step();
  // This switch disables the joystick component, whereas Active below turns off the whole joystick
  // object and hides the interaction panel.
  panel->SetEnableControlPanel(false);
  EXPECT_FALSE(panel->joyStickInput->joyStick->enabled());
  panel->SetEnableControlPanel(true);
  EXPECT_TRUE(panel->joyStickInput->joyStick->enabled());
  panel->Active(false);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(panel->joyStickInput->gameObject()->activeSelf());
  panel->Active(true);
  EXPECT_TRUE(panel->joyStickInput->gameObject()->activeSelf());
  panel->ClearRadar();
  EXPECT_TRUE(main->radar->interactablesInRange.empty());
  // A panel that goes stops listening to the radar it was bound to.
  hud->characterControlPanel.reset();
  EXPECT_FALSE(static_cast<bool>(main->radar->OnRadarUpdate));
}

}  // namespace
}  // namespace Lumaville::test

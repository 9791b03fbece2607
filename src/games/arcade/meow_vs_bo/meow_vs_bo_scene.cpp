// The scene of Reva Da Vo as its content lays it out: a ground 40 wide between two walls, Meow's
// body (4 by 3) on the left at x -10 and Bo's on the right at x 10, each side's aim point 4 above
// the ground over its thrower, tilted 45 degrees towards the other side. With a gravity scale of 3
// a throw released at the computer's no-wind hit power (launch speed 24.1) lands on the other body;
// the bone and fish templates are circles on bodies that start without gravity. Then the arcade
// panels with the game's main panel (bars, turn markers and alert, items, wind) over a full-screen
// touch surface, and the result panel with the winners' images.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "data/records/arcade_records.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_panel_layout.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/arcade/meow_vs_bo/meow_vs_bo_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui/widgets/rect_of.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Vector2;
using lv::engine::Vector3;

namespace {

// In world units, before any scaling. Both weapon templates share it, so bone and fish collide
// alike.
constexpr float kMvbWeaponRadius = 0.3f;
// Used mirrored for the bodies and the aim points, which puts the two sides 20 apart. The
// computer's charges in MeowBoPowerDefine are fixed numbers, so a change here or to the aim height
// moves where its planned hits and misses land.
constexpr float kMvbSideX = 10.f;
// One unit above the top of a body, which is 3 high. A weapon of radius 0.3 starts clear of its
// thrower, and even at three times its size its 0.9 still fits in the gap.
constexpr float kMvbAimHeight = 4.f;

// The active state is set before the object is returned, so components that callers add to a
// hidden object meet it already inactive.
GameObject* MvbChild(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* object = GameObject::Create(name, parent->transform());
  object->SetActive(active);
  return object;
}

// Hands back the component rather than its object; callers that need the object for children or
// switching go through gameObject().
template <class T>
T* MvbWidget(GameObject* parent, const std::string& name, bool active = true) {
  return MvbChild(parent, name, active)->AddComponent<T>();
}

// The position is the box's centre: the ground at y -0.5 with height 1 has its top at 0, and a
// body at y 1.5 with height 3 stands exactly on it. No Rigidbody2D is added here; the weapons
// bring the moving bodies.
GameObject* MvbBox(GameObject* parent, const std::string& name, Vector3 at, Vector2 size) {
  GameObject* object = MvbChild(parent, name);
  object->transform()->SetPosition(at);
  object->AddComponent<lv::engine::BoxCollider2D>()->size = size;
  return object;
}

// Twelve states in all: five keys, each with a twin for half health or below (Idle and Idle_50Hp),
// then Win and Lose, which have no twin because PlayerAnimation leaves those two keys unchanged. A
// new key that takes the suffix needs both states here.
std::shared_ptr<lv::engine::AnimatorController> MvbCharacterStates() {
  auto controller = std::make_shared<lv::engine::AnimatorController>("MeowBo");
  for (std::string_view key : {MeowBoAnimationManager::IDLE_KEY, MeowBoAnimationManager::ATTACK_KEY, MeowBoAnimationManager::HOLD_KEY,
                               MeowBoAnimationManager::HURT_KEY, MeowBoAnimationManager::MISS_KEY}) {
    controller->AddState(std::string(key), 1.f, true);
    controller->AddState(std::string(key) + std::string(MeowBoAnimationManager::HP_50_KEY), 1.f, true);
  }
  controller->AddState(std::string(MeowBoAnimationManager::WIN_KEY), 1.f, true);
  controller->AddState(std::string(MeowBoAnimationManager::LOSE_KEY), 1.f, true);
  controller->SetDefaultState(std::string(MeowBoAnimationManager::IDLE_KEY));
  return controller;
}

// The body's name comes from MeowBoUnitName, and the picture table in MvbShowScene uses the same
// names, so the object must keep it. Meow's box reaches from x -12 to -8, Bo's from 8 to 12.
MeowBoAnimationController* MvbCharacter(GameObject* world, MeowBoUnitType unit, float x,
                                     const std::shared_ptr<lv::engine::AnimatorController>& states) {
  GameObject* body = MvbBox(world, std::string(MeowBoUnitName(unit)), Vector3(x, 1.5f, 0), Vector2(4, 3));
  auto* animator = body->AddComponent<lv::engine::Animator>();
  animator->SetRuntimeAnimatorController(states);
  auto* controller = body->AddComponent<MeowBoAnimationController>();
  controller->animator = animator;
  return controller;
}

MeowBoWeapon* MvbWeapon(GameObject* templates, const std::string& name) {
  GameObject* object = MvbChild(templates, name);
  // With no gravity a copy does not fall by itself; it has to be given its gravity scale when it
  // is thrown.
  object->AddComponent<lv::engine::Rigidbody2D>()->gravityScale = 0;
  object->AddComponent<lv::engine::CircleCollider2D>()->radius = kMvbWeaponRadius;
  // The weapon component goes on last, when the body and the collider it works with are already on
  // the object.
  return object->AddComponent<MeowBoWeapon>();
}

// Must run while the managers are still inactive: it fills in the references they use once they
// are awake.
void MvbBuildWorld(GameObject* root, MeowVsBoGameManager& manager, MeowBoCombatManager& combat, MeowBoAnimationManager& animations) {
  GameObject* world = MvbChild(root, "World");
  combat.worldParent = world->transform();
  // The ground runs from x -17 to 17, under both walls, whose inner faces stand at -16 and 16. The
  // walls reach from y -10 to 50, so a throw that passes its target meets a wall instead of
  // leaving the world.
  MvbBox(world, "Ground", Vector3(0, -0.5f, 0), Vector2(34, 1));
  MvbBox(world, "WallLeft", Vector3(-16.5f, 20, 0), Vector2(1, 60));
  MvbBox(world, "WallRight", Vector3(16.5f, 20, 0), Vector2(1, 60));

  // One set of states serves both characters; each has its own animator, so they play
  // independently.
  const auto states = MvbCharacterStates();
  animations.MeowAnimationController = MvbCharacter(world, MeowBoUnitType::Meow, -kMvbSideX, states);
  animations.boAnimationController = MvbCharacter(world, MeowBoUnitType::Bo, kMvbSideX, states);
  // The hurt effect is an object of its own beside the characters, with one animator that the game
  // manager holds for hits on either side.
  GameObject* hurt = MvbChild(world, "HurtEffect");
  auto* hurtAnimator = hurt->AddComponent<lv::engine::Animator>();
  auto hurtStates = std::make_shared<lv::engine::AnimatorController>("Hurt");
  hurtStates->AddState("Rest", 1.f, true).AddState("Hurt", 0.5f, false);
  hurtAnimator->SetRuntimeAnimatorController(hurtStates);
  manager.hurtAnimator = hurtAnimator;

  // Meow throws to the right, Bo to the left: each aim point's up axis leans towards the other.
  GameObject* meowAim = MvbChild(world, "MeowAimPoint");
  // A turn of -45 degrees about z takes the up axis from (0, 1) to about (0.71, 0.71), up and to
  // the right; Bo's +45 gives the mirror image, (-0.71, 0.71).
  meowAim->transform()->SetPositionAndRotation(Vector3(-kMvbSideX, kMvbAimHeight, 0), lv::engine::Quaternion::Euler(0, 0, -45));
  combat.MeowAimPoint = meowAim->transform();
  GameObject* boAim = MvbChild(world, "BoAimPoint");
  boAim->transform()->SetPositionAndRotation(Vector3(kMvbSideX, kMvbAimHeight, 0), lv::engine::Quaternion::Euler(0, 0, 45));
  combat.BoAimPoint = boAim->transform();

  // The templates stay inactive: their pools hand out the copies.
  GameObject* templates = MvbChild(root, "Templates", false);
  // The templates are active themselves and hidden by their parent alone, so the parent must stay
  // inactive or two loose weapons would appear in the world.
  MeowBoWeapon* bone = MvbWeapon(templates, "Bone");
  MeowBoWeapon* fish = MvbWeapon(templates, "Fish");
  combat.bone = bone;
  combat.fish = fish;
  // The game manager and the combat manager share the same two templates; replacing one means
  // setting it in both.
  manager.bone = bone;
  manager.fish = fish;
}

FillAmountBar* MvbBar(GameObject* parent, const std::string& name) {
  auto* bar = MvbWidget<FillAmountBar>(parent, name);
  auto* image = MvbWidget<lv::engine::ui::Image>(bar->gameObject(), "Process");
  // The fill amount shows only on an image of the filled type. The bar starts full, and the image
  // sits on a child, so Active on the bar hides frame and filling together.
  image->SetType(lv::engine::ui::Image::Type::Filled);
  image->SetFillMethod(lv::engine::ui::Image::FillMethod::Horizontal);
  image->SetFillAmount(1);
  bar->imageProcess = image;
  return bar;
}

// The panel is built hidden with its references set piece by piece, and is handed to the UI
// manager at the end, when it is complete.
void MvbBuildMainPanel(GameObject* ui, ArcadeExternalUIManager& panels) {
  auto* main = MvbWidget<MeowVsBoMainGamePanel>(ui, "MainGame", false);
  GameObject* mainObject = main->gameObject();
  // The touch surface is made before the buttons, which makes them later siblings that lie over
  // it. In the other order a press meant for an item could land on the surface and count as a
  // charge.
  main->imageScreenTrigger = MvbWidget<lv::engine::ui::Image>(mainObject, "Screen")->gameObject()->AddComponent<ImageTrigger>();
  main->closeButton = MvbWidget<lv::engine::ui::Button>(mainObject, "Close");
  main->meowHealthBar = MvbBar(mainObject, "MeowHealth");
  main->boHealthBar = MvbBar(mainObject, "BoHealth");
  main->meowChargeBar = MvbBar(mainObject, "MeowCharge");
  main->boChargeBar = MvbBar(mainObject, "BoCharge");
  // Health bars stay visible; the charge bars are hidden until a side charges.
  main->meowChargeBar->Active(false);
  main->boChargeBar->Active(false);
  main->meowTurn = MvbChild(mainObject, "MeowTurn", false);
  main->boTurn = MvbChild(mainObject, "BoTurn", false);
  GameObject* alert = MvbChild(mainObject, "TurnAlert", false);
  main->turnAlertPopup = alert;
  // The seconds are a child of the alert, so switching the popup shows and hides them with it.
  main->turnText = MvbWidget<lv::engine::ui::Text>(alert, "Seconds");

  auto* items = MvbWidget<MeowBoItemPanel>(mainObject, "Items");
  GameObject* itemsObject = items->gameObject();
  items->doubleShootButton = MvbWidget<lv::engine::ui::Button>(itemsObject, "DoubleShot");
  items->exspaneButton = MvbWidget<lv::engine::ui::Button>(itemsObject, "ExpaneShot");
  items->stopWindButton = MvbWidget<lv::engine::ui::Button>(itemsObject, "StopWind");
  // These three are the marks of items in effect, separate from the buttons: using an item hides
  // its button and shows its mark.
  items->iconDoubleShoot = MvbChild(itemsObject, "DoubleShotActive", false);
  items->iconExspane = MvbChild(itemsObject, "ExpaneShotActive", false);
  items->iconStopWind = MvbChild(itemsObject, "StopWindActive", false);
  main->itemPanel = items;

  auto* wind = MvbWidget<MeowBoWindPanel>(mainObject, "Wind");
  // The panel keeps the arrows as objects because ShowWindDisplay switches them; both start
  // hidden, as in a turn without wind. The power image stays active and is changed through its
  // scale.
  wind->imageWindDirectionLeft = MvbWidget<lv::engine::ui::Image>(wind->gameObject(), "Left", false)->gameObject();
  wind->imageWindDirectionRight = MvbWidget<lv::engine::ui::Image>(wind->gameObject(), "Right", false)->gameObject();
  wind->imagePowerWind = MvbWidget<lv::engine::ui::Image>(wind->gameObject(), "Power")->gameObject();
  main->windPanel = wind;
  panels.mainGamePanel = main;
}

// The names ArcadeUI, MainGame and Result are looked up again as paths in MvbShowScene and must
// change together with it.
void MvbBuildPanels(GameObject* root) {
  GameObject* ui = MvbChild(root, "ArcadeUI");
  auto* panels = ui->AddComponent<ArcadeExternalUIManager>();

  auto* intro = MvbWidget<ArcadeIntroductionPanel>(ui, "Introduction", false);
  intro->startButton = MvbWidget<lv::engine::ui::Button>(intro->gameObject(), "Start");
  intro->quitButton = MvbWidget<lv::engine::ui::Button>(intro->gameObject(), "Quit");
  panels->introductionPanel = intro;

  // Unlike the other four panels this one starts active, so its labels and the score can be seen
  // whichever panel is open.
  auto* info = MvbWidget<MeowVsBooInfoElement>(ui, "Information");
  info->ticketImage = MvbWidget<lv::engine::ui::Image>(info->gameObject(), "Ticket");
  info->ticketText = MvbWidget<lv::engine::ui::Text>(info->gameObject(), "TicketCount");
  info->totalScoreLabel = MvbWidget<lv::engine::ui::Text>(info->gameObject(), "TotalScoreLabel");
  info->rewardLabel = MvbWidget<lv::engine::ui::Text>(info->gameObject(), "RewardLabel");
  info->pointLabel = MvbWidget<lv::engine::ui::Text>(info->gameObject(), "PointLabel");
  info->howToPlayLabel = MvbWidget<lv::engine::ui::Text>(info->gameObject(), "HowToPlayLabel");
  info->totalScoreText = MvbWidget<lv::engine::ui::Text>(info->gameObject(), "TotalScore");
  info->howToPlayInfoText = MvbWidget<lv::engine::ui::Text>(info->gameObject(), "HowToPlay");
  panels->infomationElement = info;

  MvbBuildMainPanel(ui, *panels);

  auto* result = MvbWidget<MeowVsBoResultPanel>(ui, "Result", false);
  GameObject* resultObject = result->gameObject();
  result->title = MvbWidget<lv::engine::ui::Text>(resultObject, "Title");
  result->textScore = MvbWidget<lv::engine::ui::Text>(resultObject, "Score");
  result->textReward = MvbWidget<lv::engine::ui::Text>(resultObject, "Reward");
  result->textNextButtonLabel = MvbWidget<lv::engine::ui::Text>(resultObject, "NextLabel");
  // Loading icon and window are hidden in their own right, so showing the result panel alone does
  // not show them.
  result->loadingIcon = MvbChild(resultObject, "Loading", false);
  result->window = MvbWidget<ExternalPanel>(resultObject, "Window", false);
  result->closeButton = MvbWidget<lv::engine::ui::Button>(resultObject, "Close");
  result->playAgainButton = MvbWidget<lv::engine::ui::Button>(resultObject, "PlayAgain");
  result->imageMeowWin = MvbWidget<lv::engine::ui::Image>(resultObject, "MeowWin", false)->gameObject();
  result->imageBoWin = MvbWidget<lv::engine::ui::Image>(resultObject, "BoWin", false)->gameObject();
  panels->resultPanel = result;

  auto* alert = MvbWidget<ArcadeAlertPopup>(ui, "Alert", false);
  GameObject* alertObject = alert->gameObject();
  // The icon hangs under the ticket element, so an alert without a ticket hides both by switching
  // one object.
  alert->ticketElement = MvbChild(alertObject, "Ticket", false);
  alert->ticketIcon = MvbWidget<lv::engine::ui::Image>(alert->ticketElement.Get(), "Icon");
  alert->title = MvbWidget<lv::engine::ui::Text>(alertObject, "Title");
  alert->message = MvbWidget<lv::engine::ui::Text>(alertObject, "Message");
  alert->confirmButton = MvbWidget<lv::engine::ui::Button>(alertObject, "Confirm");
  alert->cancelButton = MvbWidget<lv::engine::ui::Button>(alertObject, "Cancel");
  alert->closeButton = MvbWidget<lv::engine::ui::Button>(alertObject, "Close");
  panels->alertPopup = alert;
}

// The play's indicators over the duel, each on the side of its own: Meow's health and charge at the
// top left over Meow, Bo's at the top right over Bo, whose turn it is and the turn's wind between
// them, the turn's countdown in the middle and Bo's three throws at the bottom.
void MvbLayOutPlay(MeowVsBoMainGamePanel& main) {
  namespace layout = arcade_layout;
  using lv::engine::Color;
  constexpr float kTop = layout::kBandTop;
  constexpr Vector2 kHealth{560, 40};
  constexpr Vector2 kCharge{400, 28};
  // Skips a bar that is missing, so the layout can run on a panel that has only some of its parts.
  const auto bar = [](const lv::engine::Ref<FillAmountBar>& part, Vector2 anchor, Vector2 offset, Vector2 size,
                      Color fill) {
    if (FillAmountBar* shown = part.Get())
      layout::PlaceBar(shown->gameObject(), shown->imageProcess.Get(), anchor, offset, size, fill);
  };
  bar(main.meowHealthBar, {0, 1}, {32, kTop}, kHealth, Color(0.86f, 0.32f, 0.3f));
  bar(main.boHealthBar, {1, 1}, {-32, kTop}, kHealth, Color(0.35f, 0.75f, 0.4f));
  // The 96 leaves room for the health bar and the name under it, 40 high each. Both sides use the
  // same sizes with mirrored anchors and offsets, so a change to one belongs in the other.
  bar(main.meowChargeBar, {0, 1}, {32, kTop - 96}, kCharge, Color(0.98f, 0.8f, 0.3f));
  bar(main.boChargeBar, {1, 1}, {-32, kTop - 96}, kCharge, Color(0.98f, 0.8f, 0.3f));
  if (FillAmountBar* meow = main.meowHealthBar.Get())
    layout::Caption(meow->gameObject(), "arcade_meow", {0, 0}, {0, -44}, {300, 40}, 28);
  if (FillAmountBar* bo = main.boHealthBar.Get())
    layout::Caption(bo->gameObject(), "arcade_bo", {1, 0}, {0, -44}, {300, 40}, 28);
  const std::pair<GameObject*, std::string_view> turns[] = {{main.meowTurn.Get(), "arcade_turn_meow"},
                                                            {main.boTurn.Get(), "arcade_turn_bo"}};
  // Both markers get the same place, which works because ShowCharacterTurn shows one and hides the
  // other. They are plain objects until here; the layout adds their plate image, so it should run
  // once for each scene.
  for (const auto& [turn, key] : turns) {
    if (turn == nullptr) continue;
    setting_page::Place(setting_page::RectOf(turn), {0.5f, 1}, {0, kTop}, {420, 56});
    turn->AddComponent<lv::engine::ui::Image>()->SetColor(layout::kPlateColor);
    layout::Caption(turn, key, {0.5f, 0}, {0, 2}, {400, 52}, 32);
  }
  if (MeowBoWindPanel* wind = main.windPanel.Get()) {
    GameObject* object = wind->gameObject();
    // The parts share the 420 of the plate by their offsets: the caption's 8 + 120 ends before the
    // left arrow at 136, and that arrow's 136 + 60 before the power bar at 216. The right arrow is
    // placed from the opposite edge.
    setting_page::Place(setting_page::RectOf(object), {0.5f, 1}, {0, kTop - 68}, {420, 72});
    object->AddComponent<lv::engine::ui::Image>()->SetColor(layout::kPlateColor);
    layout::Caption(object, "arcade_wind", {0, 0.5f}, {8, 0}, {120, 60}, 28);
    const auto picture = [](GameObject* part) { return part ? part->GetComponent<lv::engine::ui::Image>() : nullptr; };
    layout::PlacePicture(picture(wind->imageWindDirectionLeft.Get()), "Previous", {0, 0.5f}, {136, 0}, {60, 60});
    layout::PlacePicture(picture(wind->imageWindDirectionRight.Get()), "Next", {1, 0.5f}, {-8, 0}, {60, 60});
    if (lv::engine::ui::Image* power = picture(wind->imagePowerWind.Get())) {
      // The 120 is the width before MeowBoWindPanel scales it: a soft wind shows 12 (0.1), a
      // strong one 36 (0.3), no wind nothing.
      setting_page::PlacePart(power, {0, 0.5f}, {216, 0}, {120, 24});
      power->SetColor(Color(0.7f, 0.88f, 1.f));
    }
  }
  if (GameObject* alert = main.turnAlertPopup.Get()) {
    setting_page::Place(setting_page::RectOf(alert), {0.5f, 0.5f}, {0, 160}, {320, 180});
    alert->AddComponent<lv::engine::ui::Image>()->SetColor(layout::kPlateColor);
    layout::Caption(alert, "arcade_time", {0.5f, 1}, {0, -8}, {300, 44}, 28);
    layout::PlaceText(main.turnText.Get(), {0.5f, 0}, {0, 12}, {300, 110}, 84,
                      lv::engine::ui::TextAnchor::MiddleCenter);
  }
  if (MeowBoItemPanel* items = main.itemPanel.Get()) {
    // Three buttons of 260 take 780 of the 840, which leaves 30 between neighbours.
    setting_page::Place(setting_page::RectOf(items->gameObject()), {0.5f, 0}, {0, 32}, {840, 100});
    // Buttons, anchors and marks are matched by index, so the three lists must keep the same
    // order; a fourth item needs an entry in each and a higher loop bound.
    const std::pair<lv::engine::ui::Button*, std::string_view> throws[] = {
        {items->doubleShootButton.Get(), "arcade_double_shot"},
        {items->exspaneButton.Get(), "arcade_big_shot"},
        {items->stopWindButton.Get(), "arcade_stop_wind"}};
    const Vector2 anchors[] = {{0, 0.5f}, {0.5f, 0}, {1, 0.5f}};
    // A throw in effect this turn is marked over its button.
    GameObject* marks[] = {items->iconDoubleShoot.Get(), items->iconExspane.Get(), items->iconStopWind.Get()};
    for (std::size_t i = 0; i < 3; ++i) {
      lv::engine::ui::Button* button = throws[i].first;
      if (button == nullptr) continue;
      setting_page::PlacePart(button, anchors[i], {0, 0}, {260, 100});
      if (auto* image = button->GetComponent<lv::engine::ui::Image>()) image->SetColor(Color(0.36f, 0.45f, 0.7f));
      layout::LabelButton(button, throws[i].second);
      if (GameObject* mark = marks[i]) {
        // The mark takes its button's horizontal anchor but the top edge of the row, and is lifted
        // 48, so it stands above the button and stays in view when the used item's button is
        // hidden.
        setting_page::Place(setting_page::RectOf(mark), {anchors[i].x, 1}, {0, 48}, {260, 40});
        mark->AddComponent<lv::engine::ui::Image>()->SetColor(Color(0.98f, 0.8f, 0.3f));
        layout::Caption(mark, "arcade_in_effect", {0.5f, 0}, {0, 2}, {250, 36}, 24)->SetColor(Color(0.1f, 0.12f, 0.2f));
      }
    }
  }
}

// The duel's winner in the result's card, under the score and its rewards: Meow's or Bo's face.
void MvbLayOutResult(MeowVsBoResultPanel& result) {
  const std::pair<GameObject*, std::string_view> winners[] = {{result.imageMeowWin.Get(), "arcade_meow"},
                                                              {result.imageBoWin.Get(), "arcade_bo"}};
  // Both faces share one spot, as SetWinner shows no more than one of them.
  for (const auto& [winner, sprite] : winners) {
    if (winner == nullptr) continue;
    arcade_layout::PlacePicture(winner->GetComponent<lv::engine::ui::Image>(), sprite, {0.5f, 0.5f}, {0, -88},
                                {100, 100});
  }
}

// The side view from x -16 to 16 over the ground, high enough for a throw's arc.
void MvbShowScene(GameObject* root) {
  // Each picture is tied to an object by name. Ground and walls repeat the sizes of their
  // colliders, so change both together. The characters' 3.6 high pictures are raised by 0.3 from
  // the body's centre at 1.5: 1.8 less half the height puts their feet at 0, on the ground.
  const ArcadePicture pictures[] = {
      {"Meow", "arcade_meow", Vector2(3.6f, 3.6f), lv::engine::Color::white(), 2, Vector3(0, 0.3f, 0)},
      {"Bo", "arcade_bo", Vector2(3.6f, 3.6f), lv::engine::Color::white(), 2, Vector3(0, 0.3f, 0)},
      {"Bone", "arcade_bone", Vector2(1.2f, 1.2f), lv::engine::Color::white(), 3},
      {"Fish", "arcade_fish", Vector2(1.2f, 1.2f), lv::engine::Color::white(), 3},
      {"Ground", "", Vector2(34, 1), lv::engine::Color(0.45f, 0.68f, 0.32f), 1},
      {"WallLeft", "", Vector2(1, 60), lv::engine::Color(0.55f, 0.45f, 0.36f), 1},
      {"WallRight", "", Vector2(1, 60), lv::engine::Color(0.55f, 0.45f, 0.36f), 1},
  };
  // A half-height of 9 around y 6 shows y from -3 to 15; on a 16:9 screen the half-width is 16,
  // which just reaches the walls' inner faces.
  ArcadeSceneView::SetCamera(root, nullptr, Vector3(0, 6, -10), 9, lv::engine::Color(0.62f, 0.82f, 0.96f));
  // The weapon templates are dressed here as well, before the managers wake, so copies made later
  // already carry their pictures.
  ArcadeSceneView::Dress(root, pictures);
  // Needs MvbBuildPanels to have run on this root: ArcadeUI is used without a check, while a main
  // or result panel that is not found merely stays without its layout.
  ArcadeSceneView::ShowPanels(root->transform()->Find("ArcadeUI")->gameObject());
  if (lv::engine::Transform* main = root->transform()->Find("ArcadeUI/MainGame")) {
    if (auto* panel = main->gameObject()->GetComponent<MeowVsBoMainGamePanel>()) MvbLayOutPlay(*panel);
  }
  if (lv::engine::Transform* result = root->transform()->Find("ArcadeUI/Result")) {
    if (auto* panel = result->gameObject()->GetComponent<MeowVsBoResultPanel>()) MvbLayOutResult(*panel);
  }
}

}  // namespace

void MeowVsBoGameManager::BuildScene() {
  GameObject* root = GameObject::Create("MeowVsBo");
  // The panels first: the manager finds them when it starts.
  MvbBuildPanels(root);
  // The managers' parent is inactive while they are added and wired, so none of them starts with
  // aim points, templates or animators still unset.
  GameObject* managers = MvbChild(root, "Managers", false);
  auto* combat = MvbChild(managers, "Combat")->AddComponent<MeowBoCombatManager>();
  MvbChild(managers, "Status")->AddComponent<MeowBoStatusManager>();
  auto* animations = MvbChild(managers, "Animations")->AddComponent<MeowBoAnimationManager>();
  auto* manager = MvbChild(managers, "MeowVsBoGameManager")->AddComponent<MeowVsBoGameManager>();
  MvbBuildWorld(root, *manager, *combat, *animations);
  MvbShowScene(root);
  // Last step: all four managers come alive together, with panels, world and pictures in place.
  // Anything they need at their start has to be built above this line.
  managers->SetActive(true);
}

void MeowVsBoGameManager::RegisterScene(lv::engine::SceneManager& scenes) {
  // The builder captures nothing and makes a new tree on each run, so no object of an earlier
  // visit to the scene is carried over by it.
  scenes.RegisterScene(std::string(ArcadeGameSceneKey::MeowVsBo), [](lv::engine::Scene&) { BuildScene(); });
}

}  // namespace Lumaville

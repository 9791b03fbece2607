// The scene of Redi Zav Udidi as its content lays it out: the cannon at the field's start (x 0)
// with its pivot a unit up and the fire point 1.5 along it; a floor tagged "Floor" whose top is at
// y 0 from the cannon to the end wall at x 3000, so that no goose scores above 1000 (3000 units,
// 30000 m); ten prop points on the floor between x 15 and x 400; the goose (a box of 0.8 by 0.6 on a
// body of mass 0.5 at twice the gravity, tagged "Goose" on layer 8, which the berries search), a
// spring (a trigger a unit high), two obstacles (a fence and a haystack) and a berry as templates;
// an orthographic camera driven by the camera rig (the field's shot and the follower); and the
// arcade panels with the game's main panel (the cannon's and the berries' touch surfaces reporting
// world points, the power gauge of 500 to 2000, score, live distance and three berry icons).
#include <memory>
#include <string>
#include <vector>

#include "data/records/arcade_records.hpp"
#include "engine/animator.hpp"
#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/particle_system.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_panel_layout.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/arcade/toss_the_goose/toss_the_goose_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui/widgets/rect_of.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Vector2;
using lv::engine::Vector3;

namespace {

// The goose's layer and the berries' search mask both come from this number, so changing it here
// keeps them matched.
constexpr int kGooseLayer = 8;
// The floor, the end wall and the pictures of both are measured from this one length, so the drawn
// field and its colliders stay in step.
constexpr float kFieldEnd = 3000.f;

// The active flag is set before the caller adds components, so an object asked for as inactive
// receives them while it is already off. The new object keeps the default local transform until
// the caller moves it.
GameObject* GooseChild(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* object = GameObject::Create(name, parent->transform());
  object->SetActive(active);
  return object;
}

// Returns the component and not its object: callers that need children under it go through
// gameObject().
template <class T>
T* GooseWidget(GameObject* parent, const std::string& name, bool active = true) {
  return GooseChild(parent, name, active)->AddComponent<T>();
}

// The offset is in the object's own space, from its origin to the box's centre. The box is
// returned so that the caller can go on to set flags such as isTrigger.
lv::engine::BoxCollider2D* GooseBox(GameObject* object, Vector2 size, Vector2 offset = Vector2(0, 0)) {
  auto* box = object->AddComponent<lv::engine::BoxCollider2D>();
  box->size = size;
  box->offset = offset;
  return box;
}

// An animator whose integer "State" picks one of the named states.
void GooseStateAnimator(GameObject* object, const std::string& name, const std::vector<std::string>& states) {
  // The order of the names is a contract with whoever sets "State": for the goose's list Ready,
  // Fly, Fall, Stop, the value 2 leads to Fall. Inserting a name in the middle renumbers those
  // after it.
  auto controller = std::make_shared<lv::engine::AnimatorController>(name);
  controller->AddInt("State");
  for (std::size_t i = 0; i < states.size(); ++i) {
    controller->AddState(states[i], 1.f, true);
    lv::engine::AnimatorStateTransition to;
    to.to = states[i];
    to.conditions.push_back({lv::engine::AnimatorConditionMode::Equals, "State", static_cast<float>(i)});
    controller->AddTransition(std::move(to));
  }
  object->AddComponent<lv::engine::Animator>()->SetRuntimeAnimatorController(std::move(controller));
}

Obstacle* GooseObstacleTemplate(GameObject* templates, const std::string& name, Vector2 size) {
  GameObject* object = GooseChild(templates, name);
  // The point is half a unit above the floor: the collider stands on the floor.
  GooseBox(object, size, Vector2(0, size.y * 0.5f - 0.5f));
  GooseStateAnimator(object, name, {"Ready", "Trapped"});
  return object->AddComponent<Obstacle>();
}

// Creates the camera, the field and the templates, and hands the manager its references to them.
// The manager's object must still be inactive here, since its fields are filled one after another.
void GooseBuildWorld(GameObject* root, TossTheGooseGameManager& manager) {
  GameObject* cameraObject = GooseChild(root, "GameCamera");
  cameraObject->transform()->SetPosition(Vector3(10, 5, -10));
  auto* camera = cameraObject->AddComponent<lv::engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(8);
  cameraObject->AddComponent<lv::engine::CameraBrain>();
  GameObject* rigs = GooseChild(root, "CameraRigs");
  auto* cameras = rigs->AddComponent<VirtualCameraController>();
  // The field's shot starts at the same position and size as the camera itself, so the view has no
  // jump to make when the rig takes over.
  auto* fieldShot = GooseWidget<lv::engine::VirtualCamera>(rigs, "FieldShot");
  fieldShot->transform()->SetPosition(Vector3(10, 5, -10));
  fieldShot->lens.orthographicSize = 8;
  cameras->mainCamera = fieldShot;
  // The follower starts switched off. Its offset puts the view 6 ahead of the target and 2 above
  // it, and the depth of -10 is the one the field's shot has.
  auto* follower = GooseWidget<lv::engine::VirtualCamera>(rigs, "FollowerShot", false);
  follower->priority = 20;
  follower->lens.orthographicSize = 8;
  follower->followOffset = Vector3(6, 2, -10);
  follower->damping = Vector3(0.2f, 0.4f, 0);
  cameras->followerCamera = follower;

  GameObject* world = GooseChild(root, "World");
  manager.worldParent = world->transform();

  // The cannon is given no position, so it stands at the origin of the world object, where the
  // field's distances begin.
  GameObject* cannonObject = GooseChild(world, "Cannon");
  auto* cannon = cannonObject->AddComponent<CannonController>();
  GameObject* pivot = GooseChild(cannonObject, "Pivot");
  // With the pivot a unit up and turned by 30 degrees, the fire point 1.5 along it lies at about x
  // 1.3 (1.5 * cos 30) and y 1.75 (1 + 1.5 * sin 30).
  pivot->transform()->SetLocalPosition(Vector3(0, 1, 0));
  pivot->transform()->SetLocalRotation(lv::engine::Quaternion::Euler(0, 0, 30));
  // The controller's aim repeats the pivot's angle, so the stored aim and the visible barrel agree
  // before the first touch. Change both together.
  cannon->aimRotation = lv::engine::Quaternion::Euler(0, 0, 30);
  GameObject* firePoint = GooseChild(pivot, "FirePoint");
  firePoint->transform()->SetLocalPosition(Vector3(1.5f, 0, 0));
  cannon->pivot = pivot->transform();
  cannon->firePoint = firePoint->transform();
  // The effect hangs under the fire point and so moves and turns with the barrel.
  cannon->fireEffect = GooseWidget<lv::engine::ParticleSystem>(firePoint, "FireEffect");
  manager.cannonController = cannon;

  const int floorTag = lv::engine::Tags::NameToTag(GooseController::GroundTag);
  GameObject* floor = GooseChild(world, "Floor");
  floor->SetTag(floorTag);
  // The centre is at x 1490 and the width is 3020, so the floor reaches from x -20, behind the
  // cannon, to exactly 3000. The centre at y -1 with a height of 2 puts the top at 0.
  floor->transform()->SetPosition(Vector3(kFieldEnd * 0.5f - 10.f, -1, 0));
  GooseBox(floor, Vector2(kFieldEnd + 20.f, 2));
  GameObject* wall = GooseChild(world, "FieldEnd");
  // Half of the wall's width is added to its centre, which puts the near face at exactly x 3000.
  // It stands from the floor's level up to y 100.
  wall->transform()->SetPosition(Vector3(kFieldEnd + 0.5f, 50, 0));
  GooseBox(wall, Vector2(1, 100));

  auto* points = GooseChild(world, "PropPoints")->AddComponent<PropVisualizer>();
  // This repeats the first of the points below; move them together.
  points->startAt = Vector2(15, 0.5f);
  // The gaps widen with the distance, from 25 units at first to 60 at the end. The height of 0.5
  // is what the obstacle colliders' offset counts on: with another height they would float or sink
  // into the floor.
  points->objectPoints = {{15, 0.5f},  {40, 0.5f},  {70, 0.5f},  {100, 0.5f}, {140, 0.5f},
                          {180, 0.5f}, {230, 0.5f}, {280, 0.5f}, {340, 0.5f}, {400, 0.5f}};
  manager.propVisualizer = points;

  GameObject* label = GooseChild(world, "BestScoreLabel", false);
  label->transform()->SetPosition(Vector3(0, 3, 0));
  auto* bestScore = label->AddComponent<BestScoreLabel>();
  bestScore->textDistance = GooseWidget<lv::engine::ui::Text>(label, "Distance");
  manager.bestScoreLabel = bestScore;

  GameObject* marker = GooseChild(world, "AimingVisual", false);
  // The resting place is an object of its own beside the marker, so it stays put when the marker
  // is moved and can serve as the place to return to.
  GameObject* rest = GooseChild(world, "AimingRest");
  rest->transform()->SetPosition(Vector3(4, 4, 0));
  marker->transform()->SetPosition(rest->transform()->position());
  manager.aimingVisual = marker->transform();
  manager.aimingVisualDefaultPoint = rest->transform();

  // The templates stay inactive: their pools hand out the copies.
  GameObject* templates = GooseChild(root, "Templates", false);
  // Each template keeps its own active flag on; only the parent switches it off. A copy placed
  // under an active parent is therefore active without further work.
  GameObject* goose = GooseChild(templates, "Goose");
  // The tag's name comes from the manager's constant and the layer from the number that the berry
  // mask is built from.
  goose->SetTag(lv::engine::Tags::NameToTag(TossTheGooseGameManager::TargetBerryTag));
  goose->SetLayer(kGooseLayer);
  auto* body = goose->AddComponent<lv::engine::Rigidbody2D>();
  body->SetMass(0.5f);
  body->gravityScale = 2.f;
  GooseBox(goose, Vector2(0.8f, 0.6f));
  GooseStateAnimator(goose, "Goose", {"Ready", "Fly", "Fall", "Stop"});
  // The picture sits on a child and not on the body's object. The table in GooseShowScene refers
  // to it by this name, so rename both or neither.
  GooseChild(goose, "Sprite");
  GooseWidget<lv::engine::ParticleSystem>(goose, "BounceEffect");
  cannon->gooseTemplate = goose->AddComponent<GooseController>();

  GameObject* spring = GooseChild(templates, "Spring");
  // As a trigger the spring reports the contact but does not stop the goose physically. Its box is
  // centred, so at a point of y 0.5 it covers the heights from 0 to 1.
  GooseBox(spring, Vector2(1.2f, 1))->isTrigger = true;
  // The spring has its own controller because it is driven by a trigger parameter and not by the
  // "State" number of the goose and the obstacles.
  auto springAnimation = std::make_shared<lv::engine::AnimatorController>("Spring");
  springAnimation->AddState("Idle", 1.f, true).AddState("Bounce", 0.3f, false).AddTrigger("Bounce");
  spring->AddComponent<lv::engine::Animator>()->SetRuntimeAnimatorController(std::move(springAnimation));
  manager.springTemplates.emplace_back(spring->AddComponent<Spring>());

  manager.obstacleTemplates.emplace_back(GooseObstacleTemplate(templates, "Fence", Vector2(0.6f, 2.5f)));
  manager.obstacleTemplates.emplace_back(GooseObstacleTemplate(templates, "Haystack", Vector2(2, 1.5f)));

  // The berry is a bare object at this point; its look comes from the "Berry" entry of the picture
  // table.
  manager.berryTemplate = GooseChild(templates, "Berry");
  // One bit per layer: 1 shifted by 8 gives 256, which selects the goose's layer and no other.
  manager.berryTargetMask = 1u << kGooseLayer;
}

// Builds the panels and links their widgets. The information bar starts active, while the
// introduction, the game, the result and the alert start inactive. The names "ArcadeUI",
// "MainGame" and "Berries" are looked up again when the scene is dressed, so they cannot be
// changed here alone.
void GooseBuildPanels(GameObject* root) {
  GameObject* ui = GooseChild(root, "ArcadeUI");
  auto* panels = ui->AddComponent<ArcadeExternalUIManager>();

  auto* intro = GooseWidget<ArcadeIntroductionPanel>(ui, "Introduction", false);
  intro->startButton = GooseWidget<lv::engine::ui::Button>(intro->gameObject(), "Start");
  intro->quitButton = GooseWidget<lv::engine::ui::Button>(intro->gameObject(), "Quit");
  panels->introductionPanel = intro;

  auto* info = GooseWidget<TossGooseInfo>(ui, "Information");
  info->ticketImage = GooseWidget<lv::engine::ui::Image>(info->gameObject(), "Ticket");
  info->ticketText = GooseWidget<lv::engine::ui::Text>(info->gameObject(), "TicketCount");
  info->totalScoreLabel = GooseWidget<lv::engine::ui::Text>(info->gameObject(), "TotalScoreLabel");
  info->rewardLabel = GooseWidget<lv::engine::ui::Text>(info->gameObject(), "RewardLabel");
  info->pointLabel = GooseWidget<lv::engine::ui::Text>(info->gameObject(), "PointLabel");
  info->howToPlayLabel = GooseWidget<lv::engine::ui::Text>(info->gameObject(), "HowToPlayLabel");
  info->totalScoreText = GooseWidget<lv::engine::ui::Text>(info->gameObject(), "TotalScore");
  info->howToPlayInfoText = GooseWidget<lv::engine::ui::Text>(info->gameObject(), "HowToPlay");
  panels->infomationElement = info;

  auto* main = GooseWidget<TossGooseMainGamePanel>(ui, "MainGame", false);
  GameObject* mainObject = main->gameObject();
  main->closeButton = GooseWidget<lv::engine::ui::Button>(mainObject, "Close");
  // Both touch areas are built alike and start inactive. The name decides the field at the end of
  // the loop: "CannonArea" fills cannonTrigger and anything else fills berryTrigger, so a third
  // name would overwrite the berries' area.
  for (const char* name : {"CannonArea", "BerryArea"}) {
    GameObject* area = GooseChild(mainObject, name, false);
    area->AddComponent<lv::engine::ui::Image>();
    auto* trigger = area->AddComponent<ImageTrigger>();
    trigger->isWorldCanvas = true;
    (std::string(name) == "CannonArea" ? main->cannonTrigger : main->berryTrigger) = trigger;
  }
  auto* gauge = GooseWidget<lv::engine::ui::Slider>(mainObject, "PowerGauge");
  // The gauge takes its ends from the manager's constants, so its value is the cannon's power
  // itself and not a fraction of it.
  gauge->SetMinValue(TossTheGooseGameManager::MinCannonPower);
  gauge->SetMaxValue(TossTheGooseGameManager::MaxCannonPower);
  main->powerDrainingBar = gauge;
  main->textScore = GooseWidget<lv::engine::ui::Text>(mainObject, "Score");
  main->textDynamicDistance = GooseWidget<lv::engine::ui::Text>(mainObject, "Distance");
  GameObject* berries = GooseChild(mainObject, "Berries");
  // One icon for each berry of a play, named Berry0, Berry1 and so on. Their order in the list is
  // also their order on the plate from left to right.
  for (int i = 0; i < TossTheGooseGameManager::DefaultBerryCount; ++i) {
    main->berrys.emplace_back(GooseChild(berries, "Berry" + std::to_string(i)));
  }
  panels->mainGamePanel = main;

  auto* result = GooseWidget<TossGooseResultPanel>(ui, "Result", false);
  GameObject* resultObject = result->gameObject();
  result->title = GooseWidget<lv::engine::ui::Text>(resultObject, "Title");
  result->textScore = GooseWidget<lv::engine::ui::Text>(resultObject, "Score");
  result->textReward = GooseWidget<lv::engine::ui::Text>(resultObject, "Reward");
  result->textNextButtonLabel = GooseWidget<lv::engine::ui::Text>(resultObject, "NextLabel");
  result->loadingIcon = GooseChild(resultObject, "Loading", false);
  result->window = GooseWidget<ExternalPanel>(resultObject, "Window", false);
  result->closeButton = GooseWidget<lv::engine::ui::Button>(resultObject, "Close");
  result->playAgainButton = GooseWidget<lv::engine::ui::Button>(resultObject, "PlayAgain");
  panels->resultPanel = result;

  auto* alert = GooseWidget<ArcadeAlertPopup>(ui, "Alert", false);
  GameObject* alertObject = alert->gameObject();
  alert->ticketElement = GooseChild(alertObject, "Ticket", false);
  alert->ticketIcon = GooseWidget<lv::engine::ui::Image>(alert->ticketElement.Get(), "Icon");
  alert->title = GooseWidget<lv::engine::ui::Text>(alertObject, "Title");
  alert->message = GooseWidget<lv::engine::ui::Text>(alertObject, "Message");
  alert->confirmButton = GooseWidget<lv::engine::ui::Button>(alertObject, "Confirm");
  alert->cancelButton = GooseWidget<lv::engine::ui::Button>(alertObject, "Cancel");
  alert->closeButton = GooseWidget<lv::engine::ui::Button>(alertObject, "Close");
  panels->alertPopup = alert;
}

// The play's gauges: the berries left at the top left under the information bar, the cannon's
// power gauge under its caption in the bottom left corner, beside the cannon.
void GooseLayOutPlay(TossGooseMainGamePanel& main) {
  namespace layout = arcade_layout;
  // A missing holder or gauge only leaves out its part of the layout.
  if (lv::engine::Transform* berries = main.transform()->Find("Berries")) {
    GameObject* holder = berries->gameObject();
    setting_page::Place(setting_page::RectOf(holder), {0, 1}, {32, layout::kBandTop}, {264, 88});
    holder->AddComponent<lv::engine::ui::Image>()->SetColor(layout::kPlateColor);
    // The icons are 72 wide in steps of 84, at 12, 96 and 180. That leaves gaps of 12, and the
    // last one ends at 252 on a plate 264 wide, so a fourth berry would need a wider plate.
    for (std::size_t i = 0; i < main.berrys.size(); ++i) {
      GameObject* berry = main.berrys[i].Get();
      if (berry == nullptr) continue;
      auto* image = berry->AddComponent<lv::engine::ui::Image>();
      layout::PlacePicture(image, "arcade_berry", {0, 0.5f}, {12 + 84.f * static_cast<float>(i), 0}, {72, 72});
    }
  }
  if (lv::engine::ui::Slider* gauge = main.powerDrainingBar.Get()) {
    // The gauge is 48 high and 40 above the bottom, so it ends at 88; the caption starts at 96 and
    // leaves 8 between them.
    setting_page::PlacePart(gauge, {0, 0}, {40, 40}, {640, 48});
    layout::ShowGauge(*gauge, lv::engine::Color(0.98f, 0.72f, 0.25f));
    layout::Caption(main.gameObject(), "arcade_power", {0, 0}, {40, 96}, {200, 44}, 30,
                    lv::engine::ui::TextAnchor::MiddleLeft);
  }
}

// The field from the side: the cannon's base and barrel, the floor, the goose (its sprite turns as
// it tumbles), the springs, fences, haystacks and berries.
void GooseShowScene(GameObject* root) {
  // The names are those of the built objects. The sizes and offsets of the floor, the end wall and
  // the fence repeat their colliders and must change with them. The barrel is 2 long around 0.8,
  // from -0.2 to 1.8 along the pivot, and so covers the fire point at 1.5.
  const ArcadePicture pictures[] = {
      {"Cannon", "", Vector2(1.4f, 1), lv::engine::Color(0.3f, 0.3f, 0.34f), 2, Vector3(0, 0.5f, 0)},
      {"Pivot", "", Vector2(2, 0.6f), lv::engine::Color(0.2f, 0.2f, 0.24f), 1, Vector3(0.8f, 0, 0)},
      {"Floor", "", Vector2(kFieldEnd + 20.f, 2), lv::engine::Color(0.5f, 0.72f, 0.3f), 0},
      {"FieldEnd", "", Vector2(1, 100), lv::engine::Color(0.55f, 0.45f, 0.36f), 0},
      {"Sprite", "arcade_goose", Vector2(1.2f, 1.2f), lv::engine::Color::white(), 4},
      {"Spring", "arcade_spring", Vector2(1.2f, 1.2f), lv::engine::Color::white(), 3},
      {"Fence", "", Vector2(0.6f, 2.5f), lv::engine::Color(0.6f, 0.42f, 0.25f), 3, Vector3(0, 0.75f, 0)},
      {"Haystack", "arcade_haystack", Vector2(2, 2), lv::engine::Color::white(), 3, Vector3(0, 0.25f, 0)},
      {"Berry", "arcade_berry", Vector2(0.6f, 0.6f), lv::engine::Color::white(), 5},
  };
  auto* camera = root->GetComponentInChildren<lv::engine::Camera>(true);
  // The same position and size as in GooseBuildWorld; keep the two in agreement.
  ArcadeSceneView::SetCamera(root, camera, Vector3(10, 5, -10), 8, lv::engine::Color(0.62f, 0.82f, 0.96f));
  ArcadeSceneView::Dress(root, pictures);
  // The result of this lookup is used directly, so the panels have to be built before this
  // function runs.
  ArcadeSceneView::ShowPanels(root->transform()->Find("ArcadeUI")->gameObject());
  if (lv::engine::Transform* main = root->transform()->Find("ArcadeUI/MainGame")) {
    if (auto* panel = main->gameObject()->GetComponent<TossGooseMainGamePanel>()) GooseLayOutPlay(*panel);
  }
}

}  // namespace

// The order matters. The manager's object is created inactive, so the manager does not start while
// the world's references are still empty. They are filled, the scene is dressed, and only the last
// line lets the manager start, with its panels and its world in place.
void TossTheGooseGameManager::BuildScene() {
  GameObject* root = GameObject::Create("TossTheGoose");
  // The panels first: the manager finds them when it starts.
  GooseBuildPanels(root);
  GameObject* managerObject = GooseChild(root, "TossTheGooseGameManager", false);
  auto* manager = managerObject->AddComponent<TossTheGooseGameManager>();
  GooseBuildWorld(root, *manager);
  GooseShowScene(root);
  managerObject->SetActive(true);
}

// The scene's content is built in code each time the loader runs, so nothing is created at
// registration. The Scene argument is not needed, as BuildScene makes its own root.
void TossTheGooseGameManager::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(ArcadeGameSceneKey::TossTheGoose), [](lv::engine::Scene&) { BuildScene(); });
}

}  // namespace Lumaville

// The scene of Duz Uda Vireva as its content lays it out: an orthographic overlay camera (half
// height 5) over a stage of three rails from x -3 to 3 at heights 2, 0 and -2 (the rows drawn at
// depths 0.3, 0.2 and 0.1), its curtain with the open and close clips, one template a target kind
// (a box collider of 0.8 by 0.8), the tap and hit effects, and the arcade panels with the game's
// main panel over a full-screen touch surface.
#include <string>

#include "data/records/arcade_records.hpp"
#include "engine/animation.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/arcade/hit_the_duck/hit_the_duck_manager.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Vector3;

namespace {

// The rails run 3 to either side of the centre, 6 units in all. The plank's width and offset in
// DuckShowScene are fitted to this length and have to follow it.
constexpr float kDuckRailHalfLength = 3.f;
// One height a rail, 2 units apart. Target boxes are 0.8 high, so boxes on different rails cannot
// overlap and a shot meets targets of one row at most.
constexpr float kDuckRailHeights[] = {2.f, 0.f, -2.f};
// Indexed by target kind, not by rail: the round target takes the first, both ducks the second and
// the goose the third. Since the rail is picked at random, a kind keeps its depth on whichever
// rail it rides.
constexpr float kDuckRowDepths[] = {0.3f, 0.2f, 0.1f};
// Slightly smaller than the 0.9 pictures, so a shot at the outermost 0.05 of a picture's edge
// misses.
constexpr float kDuckTargetSize = 0.8f;

// Used for every object below the root. The parent must not be null, and the starting state is set
// before the caller adds any component.
GameObject* DuckChild(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* object = GameObject::Create(name, parent->transform());
  object->SetActive(active);
  return object;
}

template <class T>
T* DuckWidget(GameObject* parent, const std::string& name, bool active = true) {
  return DuckChild(parent, name, active)->AddComponent<T>();
}

// Makes a template only; the copies shown during play come from the pool that is keyed by this
// name.
EffectPool* DuckEffect(GameObject* templates, const std::string& name, float lifeTime) {
  auto* effect = DuckWidget<EffectPool>(templates, name);
  effect->lifeTime = lifeTime;
  return effect;
}

DuckieObject* DuckTarget(GameObject* templates, const std::string& name, SfxEnum sound, float depth, EffectPool* hitEffect) {
  GameObject* object = DuckChild(templates, name);
  // The collider must share its object with the DuckieObject: the shot takes the collider it met
  // and looks for the target on that same object, not on a parent.
  object->AddComponent<lv::engine::BoxCollider2D>()->size = lv::engine::Vector2(kDuckTargetSize, kDuckTargetSize);
  auto* target = object->AddComponent<DuckieObject>();
  target->hitSound = sound;
  target->depth = depth;
  // May be null, in which case a hit shows no effect. Sound, depth and this reference are what a
  // pooled copy takes over from its template; its score and speed come from the manager's tables
  // at spawn.
  target->hitEffectTemplate = hitEffect;
  return target;
}

// Fills the manager's references as it builds, and reads the curtain clip names from it, so the
// component has to exist already but must not have started.
void DuckBuildWorld(GameObject* root, HitTheDuckGameManager& manager) {
  GameObject* cameraObject = DuckChild(root, "OverlayCamera");
  cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
  auto* camera = cameraObject->AddComponent<lv::engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  // The same camera turns a tap's screen position into the stage position that is tested for a
  // hit.
  manager.overlayCamera = camera;

  GameObject* world = DuckChild(root, "World");
  manager.worldParent = world->transform();
  GameObject* curtain = DuckChild(world, "Curtain");
  auto* animation = curtain->AddComponent<lv::engine::Animation>();
  // The clips are registered under the manager's own name fields, the same ones it plays them by,
  // so a changed name stays in step on both sides.
  animation->AddClip(lv::engine::AnimationClip::Create(manager.curtainOpenClip, 0.5f), manager.curtainOpenClip);
  animation->AddClip(lv::engine::AnimationClip::Create(manager.curtainCloseClip, 0.5f), manager.curtainCloseClip);
  manager.curtainAnimation = animation;

  // The bound has to match the number of rail heights. Row 0 runs from (-3, 2, 0) to (3, 2, 0),
  // row 2 from (-3, -2, 0) to (3, -2, 0).
  for (int row = 0; row < 3; ++row) {
    GameObject* railObject = DuckChild(world, "Rail" + std::to_string(row));
    auto* rail = railObject->AddComponent<Rail>();
    GameObject* from = DuckChild(railObject, "From");
    // Set as world positions, which is also how Rail::Push reads them, so moving the rail's own
    // object beforehand would not shift its ends.
    from->transform()->SetPosition(Vector3(-kDuckRailHalfLength, kDuckRailHeights[row], 0));
    GameObject* to = DuckChild(railObject, "To");
    to->transform()->SetPosition(Vector3(kDuckRailHalfLength, kDuckRailHeights[row], 0));
    rail->from = from->transform();
    rail->to = to->transform();
    manager.railsGroup.emplace_back(rail);
  }

  // The templates stay inactive: their pools hand out the copies.
  GameObject* templates = DuckChild(root, "Templates", false);
  manager.clickEffectTemplate = DuckEffect(templates, "ShotEffect", 0.3f);
  // Made before the targets because it is passed to them; the three kinds that splash share this
  // one template.
  EffectPool* splash = DuckEffect(templates, "HitEffect", 0.5f);
  // Each kind gets a single template, so the pick within a group involves no chance. The names
  // must differ from one another, as the name is the key of the pool a target is drawn from and
  // returned to.
  manager.generalTemplatesGroup.emplace_back(DuckTarget(templates, "DuckTarget", SfxEnum::metalHit, kDuckRowDepths[0], splash));
  manager.yellowDuckTemplatesGroup.emplace_back(DuckTarget(templates, "YellowDuck", SfxEnum::duckHit, kDuckRowDepths[1], splash));
  manager.whiteTemplatesGroup.emplace_back(DuckTarget(templates, "WhiteDuck", SfxEnum::duckHit, kDuckRowDepths[1], splash));
  // The goose has no hit effect, and its sound differs from the ducks' to go with the loss of
  // points.
  manager.gooseTemplatesGroup.emplace_back(DuckTarget(templates, "Goose", SfxEnum::negative_6, kDuckRowDepths[2], nullptr));
}

void DuckBuildPanels(GameObject* root) {
  // DuckShowScene finds this object by its name and uses the result unchecked, so the two names
  // must agree.
  GameObject* ui = DuckChild(root, "ArcadeUI");
  auto* panels = ui->AddComponent<ArcadeExternalUIManager>();

  auto* intro = DuckWidget<ArcadeIntroductionPanel>(ui, "Introduction", false);
  intro->startButton = DuckWidget<lv::engine::ui::Button>(intro->gameObject(), "Start");
  intro->quitButton = DuckWidget<lv::engine::ui::Button>(intro->gameObject(), "Quit");
  panels->introductionPanel = intro;

  // Starts visible, unlike the other panels. This type fills in the game's how-to-play text when
  // it starts.
  auto* info = DuckWidget<HitTheDuckInfoElement>(ui, "Information");
  info->ticketImage = DuckWidget<lv::engine::ui::Image>(info->gameObject(), "Ticket");
  info->ticketText = DuckWidget<lv::engine::ui::Text>(info->gameObject(), "TicketCount");
  info->totalScoreLabel = DuckWidget<lv::engine::ui::Text>(info->gameObject(), "TotalScoreLabel");
  info->rewardLabel = DuckWidget<lv::engine::ui::Text>(info->gameObject(), "RewardLabel");
  info->pointLabel = DuckWidget<lv::engine::ui::Text>(info->gameObject(), "PointLabel");
  info->howToPlayLabel = DuckWidget<lv::engine::ui::Text>(info->gameObject(), "HowToPlayLabel");
  info->totalScoreText = DuckWidget<lv::engine::ui::Text>(info->gameObject(), "TotalScore");
  info->howToPlayInfoText = DuckWidget<lv::engine::ui::Text>(info->gameObject(), "HowToPlay");
  panels->infomationElement = info;

  auto* main = DuckWidget<HitTheDuckMainGamePanel>(ui, "MainGame", false);
  GameObject* mainObject = main->gameObject();
  DuckWidget<lv::engine::ui::Image>(mainObject, "Screen");
  // Added to the object that already carries the screen image. The lookup relies on the line
  // before having created it under this name.
  main->imageScreenTrigger = mainObject->transform()->Find("Screen")->gameObject()->AddComponent<ImageTrigger>();
  main->closeButton = DuckWidget<lv::engine::ui::Button>(mainObject, "Close");
  main->textPlayTime = DuckWidget<lv::engine::ui::Text>(mainObject, "PlayTime");
  main->popupContainer = DuckChild(mainObject, "Popups")->AddComponent<lv::engine::RectTransform>();
  // The two popup templates are hidden and named differently on purpose: the name selects the
  // pool, so gains and losses never draw each other's copies.
  GameObject* positive = DuckChild(mainObject, "ScorePositive", false);
  auto* positivePopup = positive->AddComponent<ArcadeBubblePopup>();
  positivePopup->textDisplay = DuckWidget<lv::engine::ui::Text>(positive, "Text");
  main->scorePositivePopupTemplate = positivePopup;
  GameObject* negative = DuckChild(mainObject, "ScoreNegative", false);
  auto* negativePopup = negative->AddComponent<ArcadeBubblePopup>();
  negativePopup->textDisplay = DuckWidget<lv::engine::ui::Text>(negative, "Text");
  main->scoreNagativePopupTemplate = negativePopup;
  panels->mainGamePanel = main;

  auto* result = DuckWidget<ArcadeGameResultPanel>(ui, "Result", false);
  GameObject* resultObject = result->gameObject();
  result->title = DuckWidget<lv::engine::ui::Text>(resultObject, "Title");
  result->textScore = DuckWidget<lv::engine::ui::Text>(resultObject, "Score");
  result->textReward = DuckWidget<lv::engine::ui::Text>(resultObject, "Reward");
  result->textNextButtonLabel = DuckWidget<lv::engine::ui::Text>(resultObject, "NextLabel");
  // The loading icon and the window start hidden inside a panel that is hidden as well, so
  // activating the panel alone does not reveal them.
  result->loadingIcon = DuckChild(resultObject, "Loading", false);
  result->window = DuckWidget<ExternalPanel>(resultObject, "Window", false);
  result->closeButton = DuckWidget<lv::engine::ui::Button>(resultObject, "Close");
  result->playAgainButton = DuckWidget<lv::engine::ui::Button>(resultObject, "PlayAgain");
  panels->resultPanel = result;

  auto* alert = DuckWidget<ArcadeAlertPopup>(ui, "Alert", false);
  GameObject* alertObject = alert->gameObject();
  alert->ticketElement = DuckChild(alertObject, "Ticket", false);
  // Placed under the ticket element, so the icon appears and disappears along with it.
  alert->ticketIcon = DuckWidget<lv::engine::ui::Image>(alert->ticketElement.Get(), "Icon");
  alert->title = DuckWidget<lv::engine::ui::Text>(alertObject, "Title");
  alert->message = DuckWidget<lv::engine::ui::Text>(alertObject, "Message");
  alert->confirmButton = DuckWidget<lv::engine::ui::Button>(alertObject, "Confirm");
  alert->cancelButton = DuckWidget<lv::engine::ui::Button>(alertObject, "Cancel");
  alert->closeButton = DuckWidget<lv::engine::ui::Button>(alertObject, "Close");
  panels->alertPopup = alert;
}

// The gallery's stage: three rails the targets ride on, the targets and the shots' effects.
void DuckShowScene(GameObject* root) {
  // The plank hangs on each rail's "From" end at x -3, so its offset of 3 brings it to the middle,
  // and its 6.8 width passes both ends by 0.4. Half a unit lower, its top edge is 0.43 below the
  // rail line, about where the 0.9 pictures end at 0.45. Layers rise from plank (1) to targets (3)
  // to effects (5).
  const ArcadePicture pictures[] = {
      {"From", "", lv::engine::Vector2(6.8f, 0.14f), lv::engine::Color(0.45f, 0.3f, 0.2f), 1, Vector3(3, -0.5f, 0)},
      {"DuckTarget", "arcade_target", lv::engine::Vector2(0.9f, 0.9f), lv::engine::Color::white(), 3},
      {"YellowDuck", "arcade_duck", lv::engine::Vector2(0.9f, 0.9f), lv::engine::Color::white(), 3},
      {"WhiteDuck", "arcade_white_duck", lv::engine::Vector2(0.9f, 0.9f), lv::engine::Color::white(), 3},
      {"Goose", "arcade_goose", lv::engine::Vector2(0.9f, 0.9f), lv::engine::Color::white(), 3},
      {"ShotEffect", "arcade_shot", lv::engine::Vector2(0.6f, 0.6f), lv::engine::Color::white(), 5},
      {"HitEffect", "arcade_splash", lv::engine::Vector2(0.7f, 0.7f), lv::engine::Color::white(), 5},
  };
  auto* camera = root->GetComponentInChildren<lv::engine::Camera>(true);
  // Gives the camera the same position and half height as DuckBuildWorld; a change to the view
  // belongs in both.
  ArcadeSceneView::SetCamera(root, camera, Vector3(0, 0, -10), 5, lv::engine::Color(0.55f, 0.12f, 0.16f));
  ArcadeSceneView::Dress(root, pictures);
  ArcadeSceneView::ShowPanels(root->transform()->Find("ArcadeUI")->gameObject());
}

}  // namespace

void HitTheDuckGameManager::BuildScene() {
  GameObject* root = GameObject::Create("HitTheDuck");
  // The panels first: the manager finds them when it starts.
  DuckBuildPanels(root);
  // Inactive until the end of the build, so the manager does not start with an empty rail list or
  // without templates.
  GameObject* managerObject = DuckChild(root, "HitTheDuckGameManager", false);
  auto* manager = managerObject->AddComponent<HitTheDuckGameManager>();
  DuckBuildWorld(root, *manager);
  // The pictures go onto the templates before the manager runs, so that the targets and effects
  // copied during play have them from the start.
  DuckShowScene(root);
  managerObject->SetActive(true);
}

void HitTheDuckGameManager::RegisterScene(lv::engine::SceneManager& scenes) {
  // Only stores the builder; the stage comes into being when the scene manager runs it, with a new
  // root and manager on each run.
  scenes.RegisterScene(std::string(ArcadeGameSceneKey::HitTheDuckie), [](lv::engine::Scene&) { BuildScene(); });
}

}  // namespace Lumaville

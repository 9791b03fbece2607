// The scene of Rivuzoda Vuvazidu as its content lays it out: an orthographic camera (half height 5)
// over a pool 6 wide and 8 high about the origin, the paper scoop (hidden until a dip), one template
// a fish kind, each fish a row of nine small circle colliders tagged "Fish" along its body (0.1 apart,
// so a fish lies in the scoop when seven of them do), and the arcade panels with the game's main
// panel over a full-screen touch surface (score, spare papers, the paper's health and the soak bar).
#include <string>

#include "data/records/arcade_records.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_panel_layout.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/arcade/fish_scooping/fish_scooping_manager.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Vector3;

namespace {

// The count is odd so that one collider sits exactly on the fish's centre. With 9, the integer
// half is 4 and the indices run evenly from -4 to 4; an even count such as 8 would run from -4 to
// 3 and push the body to one side.
constexpr int kFishBodyColliders = 9;
constexpr float kFishBodySpacing = 0.1f;
// Kept well under half the spacing, so neighbouring circles stay apart: centres 0.1 apart less two
// radii of 0.02 leave a gap of 0.06, and each circle covers its own piece of the body.
constexpr float kFishBodyRadius = 0.02f;

// The parent must exist, since its transform is read straight away. The active flag is set before
// the object is handed back, so components added by the caller land on an object already in its
// starting state.
GameObject* FishChild(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* object = GameObject::Create(name, parent->transform());
  object->SetActive(active);
  return object;
}

// Hands back the component, not the object; callers reach the object through gameObject() when
// they need to hang more children under it.
template <class T>
T* FishWidget(GameObject* parent, const std::string& name, bool active = true) {
  return FishChild(parent, name, active)->AddComponent<T>();
}

// Builds one fish kind for copying. The tag goes on the child colliders and not on the fish
// itself, and it is taken from the scooper's own constant, so both sides keep using the same tag.
FishController* FishTemplate(GameObject* templates, const std::string& name, FishType type) {
  GameObject* object = FishChild(templates, name);
  const int tag = lv::engine::Tags::NameToTag(FishScooper::TargetTag);
  for (int i = 0; i < kFishBodyColliders; ++i) {
    GameObject* part = FishChild(object, "Body" + std::to_string(i));
    part->SetTag(tag);
    // Offsets are measured from the middle collider: index 0 gives -0.4, index 4 gives 0 and index
    // 8 gives 0.4, so the body spans 0.8 between its end centres.
    part->transform()->SetLocalPosition(Vector3(kFishBodySpacing * static_cast<float>(i - kFishBodyColliders / 2), 0, 0));
    part->AddComponent<lv::engine::CircleCollider2D>()->radius = kFishBodyRadius;
  }
  // The controller sits on the parent of the colliders, so code that starts from a touched
  // collider has to go up one level to reach its fish.
  auto* fish = object->AddComponent<FishController>();
  fish->type = type;
  return fish;
}

// Besides creating the objects, this fills the manager's references. It has to run while the
// manager's object is still inactive, so that the manager starts with them in place.
void FishBuildWorld(GameObject* root, FishScoopingGameManager& manager) {
  GameObject* cameraObject = FishChild(root, "GameCamera");
  // Ten units back from the pool's plane at z 0. With a half height of 5 the view reaches y -5 to
  // 5, one unit beyond the pool's edges at -4 and 4.
  cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
  auto* camera = cameraObject->AddComponent<lv::engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  manager.gameCamera = camera;

  GameObject* world = FishChild(root, "World");
  manager.worldParent = world->transform();
  GameObject* centre = FishChild(world, "PoolCentre");
  manager.centerSpawnPoint = centre->transform();
  // Half extents, not the full size: 3 and 4 about the centre give the pool of 6 by 8.
  manager.poolArea = lv::engine::Vector2(3, 4);
  manager.scooper = FishWidget<FishScoop>(world, "Scoop", false);

  // The templates stay inactive: their pools hand out the copies.
  GameObject* templates = FishChild(root, "Templates", false);
  // The names given to the templates, the pool's centre and the scoop come back in the picture
  // table of FishShowScene, so a rename has to be made in both places.
  manager.fishTemplates.emplace_back(FishTemplate(templates, "Goldfish", FishType::Goldfish));
  manager.fishTemplates.emplace_back(FishTemplate(templates, "Guppyfish", FishType::Guppyfish));
}

// The names "ArcadeUI" and "MainGame" are looked up again by path in FishShowScene and must stay
// the same there.
void FishBuildPanels(GameObject* root) {
  GameObject* ui = FishChild(root, "ArcadeUI");
  auto* panels = ui->AddComponent<ArcadeExternalUIManager>();

  auto* intro = FishWidget<ArcadeIntroductionPanel>(ui, "Introduction", false);
  intro->startButton = FishWidget<lv::engine::ui::Button>(intro->gameObject(), "Start");
  intro->quitButton = FishWidget<lv::engine::ui::Button>(intro->gameObject(), "Quit");
  panels->introductionPanel = intro;

  // The one panel that starts active; the introduction, main game, result and alert panels are all
  // created hidden.
  auto* info = FishWidget<GoldFishScoopingInfoElement>(ui, "Information");
  info->ticketImage = FishWidget<lv::engine::ui::Image>(info->gameObject(), "Ticket");
  info->ticketText = FishWidget<lv::engine::ui::Text>(info->gameObject(), "TicketCount");
  info->totalScoreLabel = FishWidget<lv::engine::ui::Text>(info->gameObject(), "TotalScoreLabel");
  info->rewardLabel = FishWidget<lv::engine::ui::Text>(info->gameObject(), "RewardLabel");
  info->pointLabel = FishWidget<lv::engine::ui::Text>(info->gameObject(), "PointLabel");
  info->howToPlayLabel = FishWidget<lv::engine::ui::Text>(info->gameObject(), "HowToPlayLabel");
  info->totalScoreText = FishWidget<lv::engine::ui::Text>(info->gameObject(), "TotalScore");
  info->howToPlayInfoText = FishWidget<lv::engine::ui::Text>(info->gameObject(), "HowToPlay");
  panels->infomationElement = info;

  auto* main = FishWidget<GoldfishScoopingMainGamePanel>(ui, "MainGame", false);
  GameObject* mainObject = main->gameObject();
  FishWidget<lv::engine::ui::Image>(mainObject, "Screen");
  // The trigger goes on the same object as the screen image, which is found again by name, so the
  // image has to be created first and directly under the panel.
  main->imageScreenTrigger = mainObject->transform()->Find("Screen")->gameObject()->AddComponent<ImageTrigger>();
  main->closeButton = FishWidget<lv::engine::ui::Button>(mainObject, "Close");
  main->scoreText = FishWidget<lv::engine::ui::Text>(mainObject, "Score");
  main->scooperCountText = FishWidget<lv::engine::ui::Text>(mainObject, "Scoopers");
  main->healthImage = FishWidget<lv::engine::ui::Image>(mainObject, "Health");
  main->interectBar = FishWidget<lv::engine::ui::Slider>(mainObject, "SoakBar", false);
  main->offset = Vector3(0, 1.2f, 0);
  main->popupContainer = FishChild(mainObject, "Popups")->AddComponent<lv::engine::RectTransform>();
  GameObject* popupTemplate = FishChild(mainObject, "ScoreBonus", false);
  auto* popup = popupTemplate->AddComponent<ArcadeBubblePopup>();
  popup->textDisplay = FishWidget<lv::engine::ui::Text>(popupTemplate, "Text");
  main->scoreBonusPopupTemplate = popup;
  panels->mainGamePanel = main;

  auto* result = FishWidget<ArcadeGameResultPanel>(ui, "Result", false);
  GameObject* resultObject = result->gameObject();
  result->title = FishWidget<lv::engine::ui::Text>(resultObject, "Title");
  result->textScore = FishWidget<lv::engine::ui::Text>(resultObject, "Score");
  result->textReward = FishWidget<lv::engine::ui::Text>(resultObject, "Reward");
  result->textNextButtonLabel = FishWidget<lv::engine::ui::Text>(resultObject, "NextLabel");
  result->loadingIcon = FishChild(resultObject, "Loading", false);
  result->window = FishWidget<ExternalPanel>(resultObject, "Window", false);
  result->closeButton = FishWidget<lv::engine::ui::Button>(resultObject, "Close");
  result->playAgainButton = FishWidget<lv::engine::ui::Button>(resultObject, "PlayAgain");
  panels->resultPanel = result;

  auto* alert = FishWidget<ArcadeAlertPopup>(ui, "Alert", false);
  GameObject* alertObject = alert->gameObject();
  alert->ticketElement = FishChild(alertObject, "Ticket", false);
  // The icon hangs under the ticket element rather than the popup, so showing or hiding that
  // element takes the icon with it.
  alert->ticketIcon = FishWidget<lv::engine::ui::Image>(alert->ticketElement.Get(), "Icon");
  alert->title = FishWidget<lv::engine::ui::Text>(alertObject, "Title");
  alert->message = FishWidget<lv::engine::ui::Text>(alertObject, "Message");
  alert->confirmButton = FishWidget<lv::engine::ui::Button>(alertObject, "Confirm");
  alert->cancelButton = FishWidget<lv::engine::ui::Button>(alertObject, "Cancel");
  alert->closeButton = FishWidget<lv::engine::ui::Button>(alertObject, "Close");
  panels->alertPopup = alert;
}

// The scoop paper's strength at the top left under the information bar, under its caption: a bar
// that empties as the paper soaks.
void FishLayOutPlay(GoldfishScoopingMainGamePanel& main) {
  namespace layout = arcade_layout;
  lv::engine::ui::Image* health = main.healthImage.Get();
  // Checked before anything is created, so a panel without a health image does not end up with an
  // empty plate.
  if (health == nullptr) return;
  GameObject* paper = GameObject::Create("Paper", main.transform());
  setting_page::Place(paper->AddComponent<lv::engine::RectTransform>(), {0, 1}, {32, layout::kBandTop}, {420, 104});
  paper->AddComponent<lv::engine::ui::Image>()->SetColor(layout::kPlateColor);
  // The plate's height is used up exactly: 4 above the caption, 36 for it, a gap of 8, 40 for the
  // track and 16 below make 104. The width of 388 is the plate's 420 less 16 on both sides.
  layout::Caption(paper, "arcade_scoop_paper", {0, 1}, {16, -4}, {388, 36}, 24, lv::engine::ui::TextAnchor::MiddleLeft);
  GameObject* track = GameObject::Create("Track", paper->transform());
  setting_page::Place(track->AddComponent<lv::engine::RectTransform>(), {0, 0}, {16, 16}, {388, 40});
  track->AddComponent<lv::engine::ui::Image>()->SetColor(lv::engine::Color(0.05f, 0.07f, 0.12f, 0.9f));
  // The existing image is moved instead of replaced, so the panel's healthImage reference still
  // drives the bar. The move comes before Fill, which stretches the image to its parent; done the
  // other way round it would be fitted to the old parent.
  health->transform()->SetParent(track->transform(), false);
  setting_page::Fill(setting_page::RectOf(health), 4);
  // A filled image shows only a part of itself, so the bar can shorten without its rectangle being
  // resized.
  health->SetType(lv::engine::ui::Image::Type::Filled);
  health->SetFillMethod(lv::engine::ui::Image::FillMethod::Horizontal);
  health->SetColor(lv::engine::Color(0.95f, 0.93f, 0.85f));
}

// The pool from above: its water, the fish swimming in it and the paper scoop.
void FishShowScene(GameObject* root) {
  // The water is drawn 7 by 9, half a unit past the swimming area on every side. The layer numbers
  // rise from water (0) to fish (2) to scoop (4), and the scoop's alpha of 0.8 lets a fish under
  // the paper show through.
  const ArcadePicture pictures[] = {
      {"PoolCentre", "", lv::engine::Vector2(7, 9), lv::engine::Color(0.3f, 0.6f, 0.85f), 0},
      {"Goldfish", "arcade_goldfish", lv::engine::Vector2(1, 1), lv::engine::Color::white(), 2},
      {"Guppyfish", "arcade_guppy", lv::engine::Vector2(0.9f, 0.9f), lv::engine::Color::white(), 2},
      {"Scoop", "arcade_scoop", lv::engine::Vector2(1.6f, 1.6f), lv::engine::Color(1, 1, 1, 0.8f), 4},
  };
  auto* camera = root->GetComponentInChildren<lv::engine::Camera>(true);
  // Position and half height repeat those set in FishBuildWorld; change them together, or the
  // values given here replace the earlier ones.
  ArcadeSceneView::SetCamera(root, camera, Vector3(0, 0, -10), 5, lv::engine::Color(0.2f, 0.32f, 0.5f));
  ArcadeSceneView::Dress(root, pictures);
  ArcadeSceneView::ShowPanels(root->transform()->Find("ArcadeUI")->gameObject());
  // Runs after ShowPanels, so the paper bar is laid out on top of whatever that call has set.
  if (lv::engine::Transform* main = root->transform()->Find("ArcadeUI/MainGame")) {
    if (auto* panel = main->gameObject()->GetComponent<GoldfishScoopingMainGamePanel>()) FishLayOutPlay(*panel);
  }
}

}  // namespace

void FishScoopingGameManager::BuildScene() {
  GameObject* root = GameObject::Create("GoldfishScooping");
  // The panels first: the manager finds them when it starts.
  FishBuildPanels(root);
  // Created inactive to hold back the manager's start until its world references are filled and
  // the scene is dressed; the activation at the end lets it go.
  GameObject* managerObject = FishChild(root, "FishScoopingGameManager", false);
  auto* manager = managerObject->AddComponent<FishScoopingGameManager>();
  FishBuildWorld(root, *manager);
  FishShowScene(root);
  managerObject->SetActive(true);
}

void FishScoopingGameManager::RegisterScene(lv::engine::SceneManager& scenes) {
  // Registering builds nothing. The scene manager calls the lambda when it needs the scene, and
  // each call creates a fresh root with its own manager.
  scenes.RegisterScene(std::string(ArcadeGameSceneKey::GoldfishScooping), [](lv::engine::Scene&) { BuildScene(); });
}

}  // namespace Lumaville

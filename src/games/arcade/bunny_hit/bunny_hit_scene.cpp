// The scene of Vedav Azu as its content lays it out: the wheel (radius 1.5) with five carrot
// points on its rim above the spawn point, the templates of a thrown bunny, a stuck bunny and a
// carrot (circle colliders, the thrown bunny on a body without gravity), and the arcade panels with
// the game's main panel over a full-screen touch surface.
#include <cmath>
#include <string>

#include "data/records/arcade_records.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_panel_layout.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/arcade/bunny_hit/bunny_hit_manager.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Vector3;

namespace {

// The carrot points lie at this same radius, so a carrot's centre sits exactly on the edge of the
// wheel's collider.
constexpr float kWheelRadius = 1.5f;
// A bunny meets the bare wheel when their centres are 1.5 + 0.2 = 1.7 apart. Two bunnies touch at
// 0.4, so on a wheel at rest a stuck one blocks about 13.5 degrees to either side of the point of
// impact.
constexpr float kBunnyRadius = 0.2f;
// A carrot at the bottom of the wheel is centred at height 0.5 and is touched when the bunny
// reaches 0.5 - 0.25 - 0.2 = 0.05. The bare wheel is touched only at 0.3, so the carrot is struck
// first.
constexpr float kCarrotRadius = 0.25f;
// Matches the five carrots of the last level; with fewer points the manager would send the surplus
// back to the pool with a warning.
constexpr int kCarrotPoints = 5;

GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* object = GameObject::Create(name, parent->transform());
  object->SetActive(active);
  return object;
}

template <class T>
T* Widget(GameObject* parent, const std::string& name, bool active = true) {
  // Returns the new component, not its object, so that callers can store it straight in a panel's
  // field.
  return Child(parent, name, active)->AddComponent<T>();
}

lv::engine::CircleCollider2D* Circle(GameObject* object, float radius) {
  auto* collider = object->AddComponent<lv::engine::CircleCollider2D>();
  collider->radius = radius;
  return collider;
}

void BuildWorld(GameObject* root, BunnyHitManager& manager) {
  GameObject* world = Child(root, "World");
  // Arrows and carrots are taken from their pools with this transform as parent.
  manager.worldParent = world->transform();

  GameObject* wheelObject = Child(world, "Wheel");
  // The wheel and the spawn point share x = 0, and the throw has no sideways speed, so a bunny
  // always arrives at the bottom of the wheel.
  wheelObject->transform()->SetPosition(Vector3(0, 2, 0));
  // The arrow tells its targets apart by tag alone; without this one, striking the wheel would
  // count as a miss.
  wheelObject->SetTag(lv::engine::Tags::NameToTag(BunnyArrow::WheelTag));
  Circle(wheelObject, kWheelRadius);
  auto* wheel = wheelObject->AddComponent<WheelController>();
  for (int i = 0; i < kCarrotPoints; ++i) {
    // Starts at the bottom and goes round in fifths of a circle: 270, 342, 414, 486, 558. The step
    // of 72 is 360 / 5 and must change together with kCarrotPoints.
    const float degrees = 270.f + 72.f * static_cast<float>(i);
    const float radians = degrees * lv::engine::Mathf::Deg2Rad;
    GameObject* point = Child(wheelObject, "CarrotPoint" + std::to_string(i));
    // Local to the wheel, so the points turn with it. Point 0 is at (0, -1.5), point 1 at about
    // (1.43, -0.46).
    point->transform()->SetLocalPosition(Vector3(kWheelRadius * std::cos(radians), kWheelRadius * std::sin(radians), 0));
    // The added 90 turns each point's up direction towards the hub: at 270 the sum is a full turn,
    // and up from the bottom of the rim leads to the centre. A seated carrot takes this rotation.
    point->transform()->SetLocalRotation(lv::engine::Quaternion::Euler(0, 0, degrees + 90.f));
    wheel->carrotAttempPoints.emplace_back(point->transform());
  }
  manager.wheelController = wheel;

  GameObject* spawn = Child(world, "Spawn");
  // The bunny's centre rises from -3 to 0.3 before it meets the bare wheel: 3.3 units, or about
  // 0.41 seconds at the default speed of 8.
  spawn->transform()->SetPosition(Vector3(0, -3, 0));
  manager.spawnArrowPoint = spawn->transform();

  // The templates stay inactive: their pools hand out the copies.
  GameObject* templates = Child(root, "Templates", false);
  GameObject* bunny = Child(templates, "BunnyArrow");
  auto* body = bunny->AddComponent<lv::engine::Rigidbody2D>();
  // Without gravity the bunny is not slowed on its way up.
  body->gravityScale = 0;
  Circle(bunny, kBunnyRadius);
  manager.bunnyArrowTemplate = bunny->AddComponent<BunnyArrow>();
  GameObject* stuck = Child(templates, "BunnyObstacle");
  // Neither the wheel's tag nor the carrot's, so an arrow that strikes a stuck bunny takes the
  // failure branch.
  stuck->SetTag(lv::engine::Tags::NameToTag("Bunny"));
  Circle(stuck, kBunnyRadius);
  manager.bunnyObstacleTemplate = stuck;
  GameObject* carrot = Child(templates, "Carrot");
  // The copies need this tag for the arrow to report them as carrots and pass their object on.
  carrot->SetTag(lv::engine::Tags::NameToTag(BunnyArrow::CarrotTag));
  Circle(carrot, kCarrotRadius);
  manager.carrotTemplate = carrot;
}

// Builds the panels and hands their root back through ui, which ShowScene needs later. The fields
// of ArcadeExternalUIManager are filled here, and the manager reaches its main panel through that
// class.
void BuildPanels(GameObject* root, GameObject*& ui) {
  ui = Child(root, "ArcadeUI");
  auto* panels = ui->AddComponent<ArcadeExternalUIManager>();

  auto* intro = Widget<ArcadeIntroductionPanel>(ui, "Introduction", false);
  intro->startButton = Widget<lv::engine::ui::Button>(intro->gameObject(), "Start");
  intro->quitButton = Widget<lv::engine::ui::Button>(intro->gameObject(), "Quit");
  panels->introductionPanel = intro;

  // The one panel created active; the introduction, main game, result and alert start hidden.
  auto* info = Widget<BunnyHitInfomation>(ui, "Information");
  info->ticketImage = Widget<lv::engine::ui::Image>(info->gameObject(), "Ticket");
  info->ticketText = Widget<lv::engine::ui::Text>(info->gameObject(), "TicketCount");
  info->totalScoreLabel = Widget<lv::engine::ui::Text>(info->gameObject(), "TotalScoreLabel");
  info->rewardLabel = Widget<lv::engine::ui::Text>(info->gameObject(), "RewardLabel");
  info->pointLabel = Widget<lv::engine::ui::Text>(info->gameObject(), "PointLabel");
  info->howToPlayLabel = Widget<lv::engine::ui::Text>(info->gameObject(), "HowToPlayLabel");
  info->totalScoreText = Widget<lv::engine::ui::Text>(info->gameObject(), "TotalScore");
  info->howToPlayInfoText = Widget<lv::engine::ui::Text>(info->gameObject(), "HowToPlay");
  panels->infomationElement = info;

  auto* main = Widget<BunnyHitMainGamePanel>(ui, "MainGame", false);
  GameObject* mainObject = main->gameObject();
  // Made before the other children, so the touch surface comes first in sibling order and the
  // close button after it.
  Widget<lv::engine::ui::Image>(mainObject, "Screen");
  // Widget returned the image, so the object is found again by name to put the trigger beside it.
  // The manager opens and closes this trigger to allow or block throws.
  main->imageScreenTrigger = mainObject->transform()->Find("Screen")->gameObject()->AddComponent<ImageTrigger>();
  main->closeButton = Widget<lv::engine::ui::Button>(mainObject, "Close");
  main->textScore = Widget<lv::engine::ui::Text>(mainObject, "Score");
  main->textLevelProgress = Widget<lv::engine::ui::Text>(mainObject, "LevelProgress");
  main->textBunnyHitCount = Widget<lv::engine::ui::Text>(mainObject, "BunnyHits");
  main->textCarrotHitCount = Widget<lv::engine::ui::Text>(mainObject, "CarrotHits");
  main->slotContainer = Child(mainObject, "Slots")->AddComponent<lv::engine::RectTransform>();
  GameObject* slotTemplate = Child(mainObject, "BunnySlot", false);
  auto* slot = slotTemplate->AddComponent<ElementBunnySlot>();
  // The name has to stay "Fill": a copied slot looks for its own fill by it in Awake.
  slot->slotFill = Child(slotTemplate, "Fill");
  main->bunnySlotTemplate = slot;
  main->popupContainer = Child(mainObject, "Popups")->AddComponent<lv::engine::RectTransform>();
  GameObject* popupTemplate = Child(mainObject, "ScoreBonus", false);
  auto* popup = popupTemplate->AddComponent<ArcadeBubblePopup>();
  popup->textDisplay = Widget<lv::engine::ui::Text>(popupTemplate, "Text");
  main->scoreBonusPopupTemplate = popup;
  auto* banner = Widget<ExternalPanel>(mainObject, "LevelInfo", false);
  main->textLevelInfo = Widget<lv::engine::ui::Text>(banner->gameObject(), "Text");
  // The banner's text sits inside this panel, so opening and closing the panel shows and hides
  // both.
  main->levelInfoPanel = banner;
  panels->mainGamePanel = main;

  auto* result = Widget<ArcadeGameResultPanel>(ui, "Result", false);
  GameObject* resultObject = result->gameObject();
  result->title = Widget<lv::engine::ui::Text>(resultObject, "Title");
  result->textScore = Widget<lv::engine::ui::Text>(resultObject, "Score");
  result->textReward = Widget<lv::engine::ui::Text>(resultObject, "Reward");
  result->textNextButtonLabel = Widget<lv::engine::ui::Text>(resultObject, "NextLabel");
  result->loadingIcon = Child(resultObject, "Loading", false);
  result->window = Widget<ExternalPanel>(resultObject, "Window", false);
  result->closeButton = Widget<lv::engine::ui::Button>(resultObject, "Close");
  result->playAgainButton = Widget<lv::engine::ui::Button>(resultObject, "PlayAgain");
  panels->resultPanel = result;

  auto* alert = Widget<ArcadeAlertPopup>(ui, "Alert", false);
  GameObject* alertObject = alert->gameObject();
  alert->ticketElement = Child(alertObject, "Ticket", false);
  // Needs ticketElement from the line above, because the icon becomes its child.
  alert->ticketIcon = Widget<lv::engine::ui::Image>(alert->ticketElement.Get(), "Icon");
  alert->title = Widget<lv::engine::ui::Text>(alertObject, "Title");
  alert->message = Widget<lv::engine::ui::Text>(alertObject, "Message");
  alert->confirmButton = Widget<lv::engine::ui::Button>(alertObject, "Confirm");
  alert->cancelButton = Widget<lv::engine::ui::Button>(alertObject, "Cancel");
  alert->closeButton = Widget<lv::engine::ui::Button>(alertObject, "Close");
  panels->alertPopup = alert;
}

// The bunnies left to throw in a row in the bottom left corner, each slot a bunny while it is
// still to come and an empty plate once thrown, and the level's banner under the wheel.
void BunnyLayOutPlay(BunnyHitMainGamePanel& main) {
  namespace layout = arcade_layout;
  // Sets the size of the slots and of the plate behind them. The plate's height is 72 + 16 = 88,
  // one slot with the row's padding of 8 above and below.
  constexpr float kSlot = 72;
  if (lv::engine::Transform* slots = main.slotContainer.Get()) {
    setting_page::Place(setting_page::RectOf(slots->gameObject()), {0, 0}, {32, 32},
                        {8 * (kSlot + 8) + 16, kSlot + 16});
    slots->gameObject()->AddComponent<lv::engine::ui::Image>()->SetColor(layout::kPlateColor);
    auto* row = slots->gameObject()->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
    row->SetSpacing(8);
    row->SetPadding(lv::engine::ui::RectOffset{8, 8, 8, 8});
    row->SetChildAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
    // The row only places the slots: with control and expansion off, they keep the kSlot size
    // given to the template below.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
  }
  if (ElementBunnySlot* slot = main.bunnySlotTemplate.Get()) {
    setting_page::Place(setting_page::RectOf(slot->gameObject()), {0, 0}, {0, 0}, {kSlot, kSlot});
    slot->gameObject()->AddComponent<lv::engine::ui::Image>()->SetColor(lv::engine::Color(0.3f, 0.34f, 0.44f, 0.8f));
    // The bunny's picture goes on the child and the plate's colour on the slot itself, so hiding
    // the fill leaves the plate in view.
    if (GameObject* fill = slot->slotFill.Get()) {
      setting_page::Fill(setting_page::RectOf(fill));
      fill->AddComponent<lv::engine::ui::Image>()->SetSprite("arcade_bunny");
    }
  }
  if (ExternalPanel* banner = main.levelInfoPanel.Get()) {
    setting_page::PlacePart(banner, {0.5f, 0.5f}, {0, -40}, {560, 120});
    banner->gameObject()->AddComponent<lv::engine::ui::Image>()->SetColor(layout::kPlateColor);
    if (lv::engine::ui::Text* text = main.textLevelInfo.Get()) {
      setting_page::Fill(setting_page::RectOf(text), 8);
      text->SetFontSize(60);
      text->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
    }
  }
}

// The wheel in the upper middle, the bunnies thrown up from below it.
void ShowScene(GameObject* root, GameObject* ui) {
  // The names are those BuildWorld gave its objects and must change with them. The templates are
  // listed along with the wheel and the spawn point.
  const ArcadePicture pictures[] = {
      {"Wheel", "arcade_wheel", lv::engine::Vector2(3.2f, 3.2f), lv::engine::Color::white(), 1},
      {"BunnyArrow", "arcade_bunny", lv::engine::Vector2(0.7f, 0.7f), lv::engine::Color::white(), 3},
      {"BunnyObstacle", "arcade_bunny", lv::engine::Vector2(0.7f, 0.7f), lv::engine::Color::white(), 2},
      {"Carrot", "arcade_carrot", lv::engine::Vector2(0.7f, 0.7f), lv::engine::Color::white(), 2},
      {"Spawn", "", lv::engine::Vector2(1.2f, 0.15f), lv::engine::Color(0.55f, 0.4f, 0.3f), 1, Vector3(0, -0.4f, 0)},
  };
  ArcadeSceneView::SetCamera(root, nullptr, Vector3(0, 0, -10), 5, lv::engine::Color(0.78f, 0.9f, 0.7f));
  ArcadeSceneView::Dress(root, pictures);
  ArcadeSceneView::ShowPanels(ui);
  // Found by the name BuildPanels gave it. The panel is still inactive here; its layout is set
  // before it is ever opened.
  if (auto* main = ui->transform()->Find("MainGame")->gameObject()->GetComponent<BunnyHitMainGamePanel>())
    BunnyLayOutPlay(*main);
}

}  // namespace

void BunnyHitManager::BuildScene() {
  GameObject* root = GameObject::Create("BunnyHit");
  // The panels first: the manager finds them when it starts.
  GameObject* ui = nullptr;
  BuildPanels(root, ui);
  // Created inactive and switched on last, so the manager does not start before BuildWorld has
  // filled its references and the panels have been laid out.
  GameObject* managerObject = Child(root, "BunnyHitManager", false);
  auto* manager = managerObject->AddComponent<BunnyHitManager>();
  BuildWorld(root, *manager);
  // Comes after BuildPanels and BuildWorld, since it dresses objects that both of them create.
  ShowScene(root, ui);
  managerObject->SetActive(true);
}

// Registered under the same key that SceneKey returns, so the two must stay in step. The objects
// are built when the scene manager calls the function, not at registration.
void BunnyHitManager::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(ArcadeGameSceneKey::BunnyHit), [](lv::engine::Scene&) { BuildScene(); });
}

}  // namespace Lumaville

// The scene of Dazida Duv Eva as its content lays it out: the ground "BG - Ground" (layer 9, its top
// at y -3.62) from x -20 to x 260; Zav Izi (a box of 0.8 by 1.6, mass 1.2) at the start, his foot at
// his bottom; the start-point trigger at x -7 and the end-point trigger at x 238; the podium
// ("CircusWin") at x 240, beyond the longest track (23 far gaps and their growth end by x 237); the
// 23 slots, each with its hoop anchor (y -1.5), flower anchor (y -3.2) and a tall "Reward" trigger
// 1.8 behind; six tall coin triggers; the templates of a flower (0.6 by 0.8), a single hoop (a fire
// pot of 0.5 by 0.6 under the ring) and a double hoop (two pots 1.6 apart), every solid part tagged
// "CircusObstacle"; the camera that follows him; and the arcade panels with the game's main panel
// (meter, start text, score popups). A jump (600 over one fixed step, 10 units a second up, at 2.5
// times gravity) lasts 0.82 s, about 4.9 units, and clears any of them when it starts 1.9 to 3
// units before its middle; he lands in time for the next one 6 units on.
#include <memory>
#include <string>
#include <vector>

#include "data/records/arcade_records.hpp"
#include "engine/animator.hpp"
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
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/arcade/circus_tao_kai/circus_tao_kai_manager.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Vector2;
using lv::engine::Vector3;

namespace {

constexpr int kGroundLayer = 9;
constexpr float kGroundTop = -3.62f;

GameObject* CircusChild(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* object = GameObject::Create(name, parent->transform());
  object->SetActive(active);
  return object;
}

template <class T>
T* CircusWidget(GameObject* parent, const std::string& name, bool active = true) {
  return CircusChild(parent, name, active)->AddComponent<T>();
}

lv::engine::BoxCollider2D* CircusBox(GameObject* object, Vector2 size, bool trigger = false) {
  auto* box = object->AddComponent<lv::engine::BoxCollider2D>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

GameObject* CircusTagged(GameObject* parent, const std::string& name, const char* tag, Vector3 at, Vector2 size,
                         bool trigger = false) {
  GameObject* object = CircusChild(parent, name);
  object->SetTag(lv::engine::Tags::NameToTag(tag));
  object->transform()->SetLocalPosition(at);
  CircusBox(object, size, trigger);
  return object;
}

void CircusBuildWorld(GameObject* root, CircusTaoKaiGameManager& manager) {
  GameObject* cameraObject = CircusChild(root, "GameCamera");
  cameraObject->transform()->SetPosition(Vector3(0, 1, -10));
  auto* camera = cameraObject->AddComponent<lv::engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  auto* follow = CircusChild(root, "CameraManager")->AddComponent<CircusTaoKaiCameraManager>();
  follow->gameCamera = cameraObject->transform();
  follow->offset = Vector3(4, 0, -10);

  GameObject* world = CircusChild(root, "World");
  GameObject* ground = CircusChild(world, CircusGameConfig::Ground);
  ground->SetLayer(kGroundLayer);
  ground->transform()->SetPosition(Vector3(120, kGroundTop - 0.5f, 0));
  CircusBox(ground, Vector2(280, 1));
  CircusTagged(world, "StartPoint", CircusGameConfig::StartPointTag, Vector3(-7, 0, 0), Vector2(0.5f, 12), true);
  CircusTagged(world, "EndPoint", CircusGameConfig::EndPointTag, Vector3(238, 0, 0), Vector2(0.5f, 12), true);
  GameObject* podium = CircusTagged(world, "Podium", CircusGameConfig::FinishLineTag, Vector3(240, kGroundTop + 1.5f, 0),
                                    Vector2(2, 3));
  manager.podium = podium->transform();

  GameObject* runner = CircusChild(world, "ZavIzi");
  runner->transform()->SetPosition(CircusGameConfig::ToakaiStartPosition);
  auto* body = runner->AddComponent<lv::engine::Rigidbody2D>();
  body->gravityScale = 0;
  body->SetMass(1.2f);
  CircusBox(runner, Vector2(0.8f, 1.6f));
  auto animation = std::make_shared<lv::engine::AnimatorController>("ZavIzi");
  animation->AddState("Idle", 1.f, true).AddState("Run", 0.5f, true).AddState("JumpUp", 0.8f, false).AddState("Win", 1.f, true);
  auto* animator = runner->AddComponent<lv::engine::Animator>();
  animator->SetRuntimeAnimatorController(std::move(animation));
  auto* taoKai = runner->AddComponent<TaoKaiController>();
  taoKai->gameRigidbody = body;
  taoKai->animator = animator;
  taoKai->arcadeLayer = 1u << kGroundLayer;
  taoKai->bodyPoint = CircusChild(runner, "Body")->transform();
  GameObject* foot = CircusChild(runner, "Foot");
  foot->transform()->SetLocalPosition(Vector3(0, -0.8f, 0));
  taoKai->footPoint = foot->transform();
  manager.taoKai = taoKai;

  GameObject* track = CircusChild(world, "Track");
  for (int i = 0; i < CircusGameConfig::ObstaclesCount; ++i) {
    GameObject* slotObject = CircusChild(track, "Slot" + std::to_string(i));
    slotObject->transform()->SetPosition(Vector3(1000.f + 10.f * static_cast<float>(i), 0, 0));
    auto* slot = slotObject->AddComponent<CircusObstacle>();
    GameObject* hoop = CircusChild(slotObject, "HoopAnchor");
    hoop->transform()->SetLocalPosition(Vector3(0, -1.5f, 0));
    slot->hoopPosition = hoop->transform();
    GameObject* flower = CircusChild(slotObject, "FlowerAnchor");
    flower->transform()->SetLocalPosition(Vector3(0, -3.2f, 0));
    slot->flowerPosition = flower->transform();
    GameObject* reward = CircusChild(slotObject, CircusGameConfig::RewardTag);
    reward->transform()->SetLocalPosition(Vector3(1.8f, 0, 0));
    CircusBox(reward, Vector2(0.3f, 12), true);
    manager.obstacles.emplace_back(slot);
  }
  for (int i = 0; i < CircusGameConfig::CoinMaxCount; ++i) {
    manager.coins.emplace_back(CircusTagged(world, "Coin" + std::to_string(i), CircusGameConfig::CoinTag,
                                            Vector3(-100.f - static_cast<float>(i), 20, 0), Vector2(0.6f, 3), true));
  }

  // The templates stay inactive: their pools hand out the copies.
  GameObject* templates = CircusChild(root, "Templates", false);
  GameObject* flowerTemplate = CircusChild(templates, "Flower");
  flowerTemplate->SetTag(lv::engine::Tags::NameToTag(CircusGameConfig::ObstacleTag));
  CircusBox(flowerTemplate, Vector2(0.6f, 0.8f));
  manager.flowerTemplate = flowerTemplate;
  GameObject* single = CircusChild(templates, "SingleHoop");
  CircusTagged(single, "Pot", CircusGameConfig::ObstacleTag, Vector3(0, -1.8f, 0), Vector2(0.5f, 0.6f));
  manager.singleHoopTemplate = single;
  GameObject* twin = CircusChild(templates, "DoubleHoop");
  CircusTagged(twin, "PotA", CircusGameConfig::ObstacleTag, Vector3(-0.8f, -1.8f, 0), Vector2(0.5f, 0.6f));
  CircusTagged(twin, "PotB", CircusGameConfig::ObstacleTag, Vector3(0.8f, -1.8f, 0), Vector2(0.5f, 0.6f));
  manager.doubleHoopTemplate = twin;
  manager.coinTemplate = CircusChild(templates, "CoinSpark");
}

void CircusBuildPanels(GameObject* root) {
  GameObject* ui = CircusChild(root, "ArcadeUI");
  auto* panels = ui->AddComponent<ArcadeExternalUIManager>();

  auto* intro = CircusWidget<ArcadeIntroductionPanel>(ui, "Introduction", false);
  intro->startButton = CircusWidget<lv::engine::ui::Button>(intro->gameObject(), "Start");
  intro->quitButton = CircusWidget<lv::engine::ui::Button>(intro->gameObject(), "Quit");
  panels->introductionPanel = intro;

  auto* info = CircusWidget<CircusToaKaiInfoElement>(ui, "Information");
  info->ticketImage = CircusWidget<lv::engine::ui::Image>(info->gameObject(), "Ticket");
  info->ticketText = CircusWidget<lv::engine::ui::Text>(info->gameObject(), "TicketCount");
  info->totalScoreLabel = CircusWidget<lv::engine::ui::Text>(info->gameObject(), "TotalScoreLabel");
  info->rewardLabel = CircusWidget<lv::engine::ui::Text>(info->gameObject(), "RewardLabel");
  info->pointLabel = CircusWidget<lv::engine::ui::Text>(info->gameObject(), "PointLabel");
  info->howToPlayLabel = CircusWidget<lv::engine::ui::Text>(info->gameObject(), "HowToPlayLabel");
  info->totalScoreText = CircusWidget<lv::engine::ui::Text>(info->gameObject(), "TotalScore");
  info->howToPlayInfoText = CircusWidget<lv::engine::ui::Text>(info->gameObject(), "HowToPlay");
  panels->infomationElement = info;

  auto* main = CircusWidget<CircusToaKaiMainGamePanel>(ui, "MainGame", false);
  GameObject* mainObject = main->gameObject();
  main->closeButton = CircusWidget<lv::engine::ui::Button>(mainObject, "Close");
  main->meterText = CircusWidget<lv::engine::ui::Text>(mainObject, "Meter");
  main->startText = CircusWidget<lv::engine::ui::Text>(mainObject, "StartText");
  main->popupContainer = CircusChild(mainObject, "Popups")->AddComponent<lv::engine::RectTransform>();
  GameObject* popupTemplate = CircusChild(mainObject, "ScoreBonus", false);
  auto* popup = popupTemplate->AddComponent<ArcadeBubblePopup>();
  popup->textDisplay = CircusWidget<lv::engine::ui::Text>(popupTemplate, "Text");
  main->scoreBonusPopupTemplate = popup;
  panels->mainGamePanel = main;

  auto* result = CircusWidget<CircusToaKaiResultPanel>(ui, "Result", false);
  GameObject* resultObject = result->gameObject();
  result->title = CircusWidget<lv::engine::ui::Text>(resultObject, "Title");
  result->textScore = CircusWidget<lv::engine::ui::Text>(resultObject, "Score");
  result->textReward = CircusWidget<lv::engine::ui::Text>(resultObject, "Reward");
  result->textNextButtonLabel = CircusWidget<lv::engine::ui::Text>(resultObject, "NextLabel");
  result->loadingIcon = CircusChild(resultObject, "Loading", false);
  result->window = CircusWidget<ExternalPanel>(resultObject, "Window", false);
  result->closeButton = CircusWidget<lv::engine::ui::Button>(resultObject, "Close");
  result->playAgainButton = CircusWidget<lv::engine::ui::Button>(resultObject, "PlayAgain");
  panels->resultPanel = result;

  auto* alert = CircusWidget<ArcadeAlertPopup>(ui, "Alert", false);
  GameObject* alertObject = alert->gameObject();
  alert->ticketElement = CircusChild(alertObject, "Ticket", false);
  alert->ticketIcon = CircusWidget<lv::engine::ui::Image>(alert->ticketElement.Get(), "Icon");
  alert->title = CircusWidget<lv::engine::ui::Text>(alertObject, "Title");
  alert->message = CircusWidget<lv::engine::ui::Text>(alertObject, "Message");
  alert->confirmButton = CircusWidget<lv::engine::ui::Button>(alertObject, "Confirm");
  alert->cancelButton = CircusWidget<lv::engine::ui::Button>(alertObject, "Cancel");
  alert->closeButton = CircusWidget<lv::engine::ui::Button>(alertObject, "Close");
  panels->alertPopup = alert;
}

// The ring seen from the side as the camera follows Zav Izi: the sand, the hoops over their fire
// pots, the flowers, the coins and the podium.
void CircusShowScene(GameObject* root) {
  const ArcadePicture pictures[] = {
      {"ZavIzi", "arcade_runner", Vector2(1.7f, 1.7f), lv::engine::Color::white(), 4},
      {CircusGameConfig::Ground, "", Vector2(280, 1), lv::engine::Color(0.86f, 0.72f, 0.5f), 1},
      {"Podium", "arcade_podium", Vector2(2.6f, 2.6f), lv::engine::Color::white(), 2},
      {"Flower", "arcade_flower", Vector2(0.8f, 0.8f), lv::engine::Color::white(), 3},
      {"Pot*", "arcade_fire", Vector2(0.7f, 0.7f), lv::engine::Color::white(), 3},
      {"SingleHoop", "arcade_hoop", Vector2(1.4f, 1.4f), lv::engine::Color::white(), 2},
      {"DoubleHoop", "arcade_hoop", Vector2(1.4f, 1.4f), lv::engine::Color::white(), 2},
      {"Coin*", "arcade_coin", Vector2(0.6f, 0.6f), lv::engine::Color::white(), 3},
  };
  auto* camera = root->GetComponentInChildren<lv::engine::Camera>(true);
  ArcadeSceneView::SetCamera(root, camera, Vector3(0, 1, -10), 5, lv::engine::Color(0.36f, 0.16f, 0.3f));
  ArcadeSceneView::Dress(root, pictures);
  ArcadeSceneView::ShowPanels(root->transform()->Find("ArcadeUI")->gameObject());
}

}  // namespace

void CircusTaoKaiGameManager::BuildScene() {
  GameObject* root = GameObject::Create("CircusTaoKai");
  // The panels first: the manager finds them when it starts.
  CircusBuildPanels(root);
  GameObject* managerObject = CircusChild(root, "CircusTaoKaiGameManager", false);
  auto* manager = managerObject->AddComponent<CircusTaoKaiGameManager>();
  CircusBuildWorld(root, *manager);
  CircusShowScene(root);
  managerObject->SetActive(true);
}

void CircusTaoKaiGameManager::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(ArcadeGameSceneKey::CircusTaoKai), [](lv::engine::Scene&) { BuildScene(); });
}

}  // namespace Lumaville

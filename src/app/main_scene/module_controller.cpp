/*
 * Makes the main scene's modules and brings them up one after another, each later one receiving
 * pointers to the earlier ones it uses. The constructor makes the modules that live as long as the
 * controller, while Initialize makes the chat and match modules, so both stay null until it runs.
 * InitializeAllMainModule expects Initialize and CreateMainGameUi to have run: without them it
 * still goes through, but leaves out the chat, the match and the HUD steps. The follow camera
 * comes from a callback given to the character manager. After the start-up, ReceiveMessage passes
 * each change of message to the level and the HUD.
 */
#include "app/main_scene/module_controller.hpp"

#include <utility>

#include "app/client_town.hpp"
#include "app/hud/chat_ui_main_game.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/setting_manager.hpp"
#include "app/main_scene/handle_on_pause.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/main_scene/main_scene_match.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "content/addressable_helper.hpp"
#include "event/leaderboard/leaderboard_manager.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "dialog/cutscene/cutscene_manager.hpp"
#include "dialog/dialog_manager.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/quest_manager.hpp"
#include "social/chat/chat_panel.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "town/town.hpp"
#include "ui/navigation/node.hpp"
#include "world/camera_follow.hpp"
#include "world/characters/character_control.hpp"
#include "world/input/raycast_controller.hpp"
#include "world/level/level_controller.hpp"
#include "world/main_game_character_manager.hpp"
#include "room/room_manager.hpp"

namespace Lumaville {

using lv::engine::Task;
using Step = MainGameController::eProcessStep;

ModuleController::ModuleController()
    : characterManager_(std::make_unique<MainGameCharacterManager>()),
      levelController_(std::make_unique<::Lumaville::LevelController>(&RoomManager::MakeLevelRoom)),
      couplePrivilegeManager_(std::make_unique<CouplePrivilegeManager>()),
      cutsceneManager_(std::make_unique<::Lumaville::CutsceneManager>()) {
  // The match module is not part of this hand-over because it does not exist yet; Initialize hands
  // it over on its own.
  HandClientScene({.level = levelController_.get(), .characters = characterManager_.get()});
}

ModuleController::~ModuleController() {
  // The client scene is given plain pointers, so they are taken back here, in the destructor's
  // body, while the unique_ptr members still hold the modules. The match pointer is null when
  // Initialize never ran.
  TakeBackClientScene(
      {.level = levelController_.get(), .match = mainGameMatchManager_.get(), .characters = characterManager_.get()});
}

void ModuleController::Initialize() {
  mainGameChatManager_ = std::make_unique<MainGameChatManager>();
  // Zone lines show in the bubble over their sender's character.
  mainGameChatManager_->SetBubbleFinder(&CharacterControl::FindBubbleOfUser);
  // On a second call the assignment below destroys the old match module, so its pointer is taken
  // back from the client scene first.
  if (mainGameMatchManager_) TakeBackClientScene({.match = mainGameMatchManager_.get()});
  mainGameMatchManager_ = std::make_unique<MainGameMatchManager>();
  HandClientScene({.match = mainGameMatchManager_.get()});
  FillMatchModule(*mainGameMatchManager_);
  // The match module gets a pointer it does not own, which is why the chat module is made before
  // it.
  mainGameMatchManager_->SetChat(mainGameChatManager_.get());
}

Task<void> ModuleController::CreateMainThreadExecutor(lv::engine::GameObject* parent) {
  (void)parent;
  // The co_return makes this function a coroutine; without it, the body would have to build and
  // return a Task itself.
  co_return;
}

Task<void> ModuleController::CreateMainGameUi(lv::engine::GameObject* parent) {
  // An existing HUD is kept, whatever its parent. A null parent creates the HUD with no parent
  // transform, and then no tap controller is added either.
  if (UiMainGame::Current() == nullptr) UiMainGame::Create(parent != nullptr ? parent->transform() : nullptr);
  // The main scene's one tap controller, measuring touches against the HUD's canvas.
  if (parent != nullptr && parent->GetComponent<RaycastController>() == nullptr) {
    // The component check above keeps a second call from adding a second controller, which would
    // handle the same touches twice. The canvas is set only on a new controller, so the HUD has to
    // be created before this point.
    auto* taps = parent->AddComponent<RaycastController>();
    if (UiMainGame* hud = UiMainGame::Current()) taps->RootCanvas = hud->uiMainGameCanvas;
  }
  co_return;
}

// A null controller is accepted: the modules are still initialised, but the cutscenes get an empty
// scene, the couple privileges get null pointers, and no follow camera callback is set.
Task<void> ModuleController::InitializeAllMainModule(MainGameController* mainGameController) {
  // The chat module comes first.
  if (mainGameChatManager_) {
    // The HUD's chat: its host with the chat panel, and the compact chat fed by the module.
    UiMainGame* hud = UiMainGame::Current();
    ChatUiMainGame* host = hud != nullptr ? hud->chatUiMainGame.get() : nullptr;
    if (hud != nullptr) hud->uiMainGameSmallChat->ConnectChatModule();
    // Without a HUD the chat module is still initialised, with a null host and a null panel.
    co_await mainGameChatManager_->InitializeModule(host, host != nullptr ? host->ChatPanelOf() : nullptr,
                                                    SettingManager::Instance().SettingData().announcementNotices);
  }
  co_await MainGameController::SetInitializePercent(Step::InitializeModulesAndManagers_2);
  // The personal, server-wide and event achievements.
  co_await AchievementManager::Instance().Initialize();
  co_await AchievementManager::Server().Initialize();
  co_await AchievementManager::Event().Initialize();
  co_await MainGameController::SetInitializePercent(Step::InitializeModulesAndManagers_3);
  // The leaderboards, the dialogs, the quests and the cutscenes: the quests are awaited.
  LeaderboardManager::Instance().Initialize();
  DialogManager::Instance().Initialize();
  co_await QuestManager::Instance().Initialize();
  // What the cutscenes use of the main scene: its object, the level, the characters, the camera.
  CutsceneMainScene cutsceneScene;
  if (mainGameController != nullptr) {
    cutsceneScene.host = mainGameController->gameObject();
    cutsceneScene.level = levelController_.get();
    cutsceneScene.characters = characterManager_.get();
    // The cutscenes get a getter and not the camera itself, because SetupCamera normally makes the
    // camera later, once the characters are up. A pointer copied here would stay null.
    cutsceneScene.followCamera = [modules = this] { return modules->GetCameraFollow(); };
  }
  co_await cutsceneManager_->InitializeModule(std::move(cutsceneScene));
  co_await MainGameController::SetInitializePercent(Step::InitializeModulesAndManagers_4);
  // The couple privileges.
  {
    HandleJoinLeaveMatch* joinLeave = nullptr;
    RoomManager* rooms = nullptr;
    if (mainGameController != nullptr) {
      // The join and leave handler belongs to the match module's player manager, so it stays null
      // when there is no match module.
      if (mainGameMatchManager_) joinLeave = &mainGameMatchManager_->MatchPlayerManager().JoinLeaveMatch();
      rooms = &levelController_->RoomManager;
    }
    co_await couplePrivilegeManager_->InitializeModule(joinLeave, rooms);
  }
  co_await MainGameController::SetInitializePercent(Step::InitializeModulesAndManagers_5);
  // The HUD.
  if (UiMainGame* hud = UiMainGame::Current()) hud->InitializeModule();
  co_await MainGameController::SetInitializePercent(Step::InitializeModulesAndManagers_6);
  // The characters: their templates and pools; the follow camera on the local character in the
  // current segment after each of its initialisations.
  if (mainGameController != nullptr) {
    // Set before the characters are initialised, so that the first initialisation of the local
    // character already finds it. The segment is read when the callback runs, so a travel to
    // another segment binds the camera to the new one.
    characterManager_->SetFollowCamera([this, owner = mainGameController->gameObject()](Character* localCharacter) {
      SetupCamera(owner, localCharacter, levelController_->CurrentSegment());
    });
  }
  co_await characterManager_->InitializeModule();
  // The HUD is told directly because ReceiveMessage drops a repeat of the current message and
  // would pass nothing on. InitializeLevel does the same for the level.
  if (UiMainGame* hud = UiMainGame::Current()) hud->OnMessageReceived(MainGameMessageState::CurrentMessage());
  co_await MainGameController::SetInitializePercent(Step::InitializeModulesAndManagers_7);
  // The level, then the realtime match, whose initialisation makes the first travel.
  InitializeLevel(mainGameController);
  if (mainGameMatchManager_) co_await mainGameMatchManager_->InitializeModule(*characterManager_);
}

void ModuleController::InitializeLevel(MainGameController* mainGameController) {
  // The characters' play area and the segment area, under the main scene's root.
  lv::engine::Transform* root = mainGameController != nullptr ? mainGameController->transform() : nullptr;
  // Uses the root's child of that name when there is one and otherwise creates it under the root.
  // With a null root nothing is searched, and the area is created without a parent.
  auto area = [root](const char* name) {
    lv::engine::Transform* found = root != nullptr ? root->Find(name) : nullptr;
    return found != nullptr ? found->gameObject() : lv::engine::GameObject::Create(name, root);
  };
  levelController_->SetSceneAreas(area("PlayArea"), area("SegmentArea"));
  // The retry popup of a travel waits while the game pauses or comes back from a pause.
  LevelDoors doors;
  doors.sceneRoot = root;
  if (mainGameController != nullptr) {
    // Evaluated when the level asks, not now. Each state but Idle counts as pausing, and a missing
    // pause handler counts as not pausing.
    doors.pausing = [mainGameController] {
      HandleOnPause* pause = mainGameController->GetHandleOnPause();
      return pause != nullptr && pause->GetPauseHandle().State() != PauseHandle::PauseState::Idle;
    };
  }
  levelController_->InitializeModule(std::move(doors), mainGameMatchManager_.get());
  levelController_->OnMessageReceived(MainGameMessageState::CurrentMessage());
}

void ModuleController::SetupCamera(lv::engine::GameObject* controllerObject, Character* mainCharacter, Segment* segment) {
  // The camera is made on the first call and only bound again on later ones. If the template gave
  // no camera, the pointer stays null and the next call tries again.
  if (cameraFollow_ == nullptr && controllerObject != nullptr) {
    lv::engine::Transform* parent = controllerObject->transform();
    lv::engine::GameObject* camera = AddressableHelper::InstantiateTemplate(CameraFollow::kTemplatePath, parent);
    cameraFollow_ = camera != nullptr ? camera->GetComponent<CameraFollow>() : nullptr;
  }
  if (cameraFollow_ == nullptr) return;
  cameraFollow_->Init(mainCharacter, segment);
  // The HUD renders with the follow camera's UI camera.
  UiMainGame* hud = UiMainGame::Current();
  lv::engine::ui::Canvas* canvas = hud != nullptr ? hud->uiMainGameCanvas.Get() : nullptr;
  // Without a HUD the camera is still bound to the character; only the canvas settings are left
  // out.
  if (canvas == nullptr) return;
  canvas->SetRenderMode(lv::engine::ui::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(lv::engine::Ref<lv::engine::Camera>(cameraFollow_->UICamera));
  canvas->SetPlaneDistance(kHudPlaneDistance);
  canvas->SetSortingLayerName(std::string(kUiSortingLayer));
}

void ModuleController::ReceiveMessage(MainGameMessage message) {
  if (message == MainGameMessageState::CurrentMessage()) return;
  // The message becomes current before the modules hear of it, so a module that reads the current
  // message while reacting sees the new one, and one that sends the same message again is stopped
  // by the check above. For example, Panel sent twice in a row reaches the level and the HUD once.
  MainGameMessageState::SetCurrentMessage(message);
  levelController_->OnMessageReceived(message);
  if (UiMainGame* hud = UiMainGame::Current()) hud->OnMessageReceived(message);
}

}  // namespace Lumaville

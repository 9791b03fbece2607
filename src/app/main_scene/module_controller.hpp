#pragma once
// ModuleController: creates, holds and initialises the main scene's modules in their fixed order,
// and delivers each main-game message: a repeat of the current one is dropped, a new one becomes
// current (core's MainGameMessageState keeps it) and reaches the modules that react to it.
#include <memory>

#include "core/main_game_message.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class CameraFollow;
class Character;
class CouplePrivilegeManager;
class CutsceneManager;
class Segment;
class MainGameChatManager;
class MainGameCharacterManager;
class MainGameController;
class LevelController;
class MainGameMatchManager;

class ModuleController {
 public:
  ModuleController();
  ~ModuleController();
  ModuleController(const ModuleController&) = delete;
  ModuleController& operator=(const ModuleController&) = delete;

  // Creates the match module (the modules made before the start-up steps). Called when the
  // controller starts.
  void Initialize();
  // The main-thread dispatcher: the engine's frame loop runs the work posted to the main thread,
  // so there is no object to make; completes at once.
  lv::engine::Task<void> CreateMainThreadExecutor(lv::engine::GameObject* parent);
  // The HUD under parent, when there is none yet, and the scene's tap controller on parent;
  // completes at once.
  lv::engine::Task<void> CreateMainGameUi(lv::engine::GameObject* parent);
  // The modules in their order, the loading steps 8 to 13 between them. An exception ends it and
  // goes to the caller.
  lv::engine::Task<void> InitializeAllMainModule(MainGameController* mainGameController);
  // The HUD's canvas distance from the UI camera it renders with.
  static constexpr float kHudPlaneDistance = 10;
  // The follow camera under the controller's object (made once), bound to the main character on
  // the segment; the HUD's canvas renders with its UI camera.
  void SetupCamera(lv::engine::GameObject* controllerObject, Character* mainCharacter, Segment* segment);
  CameraFollow* GetCameraFollow() const { return cameraFollow_; }
  // The scene's characters (made with the controller) and the match module (null before Initialize).
  MainGameCharacterManager& CharacterManager() { return *characterManager_; }
  MainGameMatchManager* GetMainGameMatchManager() const { return mainGameMatchManager_.get(); }
  // The world's level (made with the controller).
  ::Lumaville::LevelController& LevelController() { return *levelController_; }

  // The level's scene areas and module initialisation, then the current message.
  void InitializeLevel(MainGameController* mainGameController);
  // The chat module (null before Initialize); its host is the HUD's chat (UiMainGame::chatUiMainGame).
  MainGameChatManager* GetMainGameChatManager() const { return mainGameChatManager_.get(); }

  // The couple lines (made with the controller).
  CouplePrivilegeManager& CouplePrivilege() { return *couplePrivilegeManager_; }
  // The cutscene module (made with the controller, initialised after the quests).
  ::Lumaville::CutsceneManager& CutsceneManager() { return *cutsceneManager_; }

  // Drops a repeat; otherwise makes the message current and tells the modules.
  void ReceiveMessage(MainGameMessage message);

 private:
  CameraFollow* cameraFollow_ = nullptr;
  std::unique_ptr<MainGameCharacterManager> characterManager_;
  std::unique_ptr<MainGameMatchManager> mainGameMatchManager_;
  std::unique_ptr<::Lumaville::LevelController> levelController_;
  std::unique_ptr<MainGameChatManager> mainGameChatManager_;
  std::unique_ptr<CouplePrivilegeManager> couplePrivilegeManager_;
  std::unique_ptr<::Lumaville::CutsceneManager> cutsceneManager_;
};

}  // namespace Lumaville

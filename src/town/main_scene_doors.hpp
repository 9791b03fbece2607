#pragma once
// MainSceneDoors: the doors of the main scene a feature uses, without knowing the HUD behind them:
// the HUD's main-game panels, the chat panel's slot, the side buttons and the HUD's own panels.
// The application implements them over the running HUD; every door does nothing (or answers
// "none") while no HUD runs, so a feature calls them at any time. Main thread.
#include <string>
#include <string_view>

#include "ui/navigation/node.hpp"

namespace lv::engine {
class GameObject;
}  // namespace lv::engine

namespace Lumaville {

class CameraFollow;
class CharacterControlPanel;
class ChatPanel;

class MainSceneDoors {
 public:
  virtual ~MainSceneDoors() = default;

  // Whether a main scene runs with its modules initialised; whether a HUD runs.
  virtual bool MainSceneStarted() const = 0;
  virtual bool HasHud() const = 0;
  // The main scene's follow camera (none outside the main scene).
  virtual CameraFollow* FollowCamera() const = 0;
  // The HUD's main-game panels shown (back in the town) or hidden (a cutscene, a game over the town).
  virtual void ShowMainGameUi(bool shown) = 0;
  // The HUD over an external game's scene: its main-game panels hidden, the chat panel in the
  // game's slot, the HUD itself active.
  virtual void LendHudToExternalGame(int chatSlot) = 0;
  // The HUD's main-game panels shown again, the chat panel back in its own slot each time the HUD is
  // enabled from now on (the way back from a party game's area).
  virtual void ReturnHudFromExternalGame() = 0;

  // The chat panel's slot: the chat closed, whether it is open, a private channel left, the panel.
  virtual void CloseChat() = 0;
  virtual bool IsChatOpen() const = 0;
  virtual void LeavePrivateChat(const std::string& channelId) = 0;
  virtual ChatPanel* ChatPanelOf() const = 0;

  // The side buttons: all locked while the player uses a piece of furniture, unlocked again; the
  // effect on the buttons that open a node; the store's recommendation button refreshed.
  virtual void LockSideButtons() = 0;
  virtual void UnlockSideButtons() = 0;
  virtual void SetNodeButtonsVfx(Node node, std::string_view vfxPath, bool active) = 0;
  virtual void RefreshIapRecommendButton() = 0;

  // The HUD's panels: the quest tracker hidden and restored around the interaction panels, shown with
  // the slide-in menu closed (out of the photo mode); the local character's interaction panel; the
  // character select button's object; the name over the character info (empty for the player's
  // own); a waiting confirmation row withdrawn by its id (whether one was).
  virtual void HideQuestFloat() = 0;
  virtual void RestoreQuestFloat() = 0;
  virtual void ShowQuestFloatClosingMenu() = 0;
  virtual CharacterControlPanel* InteractionPanel() const = 0;
  virtual lv::engine::GameObject* CharacterSelect() const = 0;
  virtual void OverridePlayerName(const std::string& name) = 0;
  virtual bool RejectConfirmation(const std::string& id) = 0;
};

}  // namespace Lumaville

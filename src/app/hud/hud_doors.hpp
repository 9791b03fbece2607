#pragma once
// HudDoors: the main scene's doors (town/main_scene_doors.hpp) over the running HUD, UiMainGame,
// and the main scene's controller. Each door finds them when it is called, and does nothing while
// none runs. The composition root makes the one instance and hands it to the town. Main thread.
#include <string>
#include <string_view>

#include "town/main_scene_doors.hpp"

namespace Lumaville {

class HudDoors final : public MainSceneDoors {
 public:
  bool MainSceneStarted() const override;
  bool HasHud() const override;
  CameraFollow* FollowCamera() const override;
  void ShowMainGameUi(bool shown) override;
  void LendHudToExternalGame(int chatSlot) override;
  void ReturnHudFromExternalGame() override;

  void CloseChat() override;
  bool IsChatOpen() const override;
  void LeavePrivateChat(const std::string& channelId) override;
  ChatPanel* ChatPanelOf() const override;

  void LockSideButtons() override;
  void UnlockSideButtons() override;
  void SetNodeButtonsVfx(Node node, std::string_view vfxPath, bool active) override;
  void RefreshIapRecommendButton() override;

  void HideQuestFloat() override;
  void RestoreQuestFloat() override;
  void ShowQuestFloatClosingMenu() override;
  CharacterControlPanel* InteractionPanel() const override;
  lv::engine::GameObject* CharacterSelect() const override;
  void OverridePlayerName(const std::string& name) override;
  bool RejectConfirmation(const std::string& id) override;
};

}  // namespace Lumaville

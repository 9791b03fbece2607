#pragma once
// Two small panels of the party-game scenes. SettingLobbyPanel lets the host of a VuduvAdido match
// change its ghost and difficulty while it waits: the edit goes to the server (615), the other
// players hear of it by a lobby peer message, and "Save_Setting_Success" confirms it.
// VoiceChatGUIController keeps the lobby's and the play's microphone and speaker switches in step
// and drives the voice layer's microphone input and speaker output.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/records/party_game/party_game_records.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "games/party/labelled_widgets.hpp"
#include "games/party/party_game_character_control.hpp"
#include "ui/panels/external_panel.hpp"

namespace lv::engine::ui {
class Button;
class Dropdown;
}  // namespace lv::engine::ui

namespace Lumaville {

class ExternalGameRoot;

class SettingLobbyPanel : public lv::engine::Cloneable<SettingLobbyPanel, ExternalPanel> {
 public:
  TMPTextElement headerLabel;
  TMPTextElement nameRoomLabel;
  TMPTextElement gameLabel;
  TMPTextElement ghostLabel;
  TMPTextElement difficaltyLabel;
  TMPTextElement memberLabel;
  TMPTextElement nameRoomText;
  TMPTextElement gameText;
  TMPTextElement memberText;
  TMPTextElement applyButtonLabel;
  TMPTextElement cancelButtonLabel;
  lv::engine::Ref<lv::engine::ui::Dropdown> difficultyDropdown;
  lv::engine::Ref<lv::engine::ui::Dropdown> ghostDropdown;
  lv::engine::Ref<lv::engine::ui::Button> applyButton;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  // The game root whose match record the panel edits.
  lv::engine::Ref<ExternalGameRoot> root;
  // After an accepted edit, with the stored record (the game's HUD shows the new ghost).
  std::function<void(const PartyGameMatchData&)> onSettingSaved;

  // A panel with its captions, drop-downs (six difficulties) and buttons under `parent`, hidden.
  static SettingLobbyPanel* Build(lv::engine::Transform* parent);

  void Initialize();
  void SetDisplay();
  void EditDifficulty(int index);
  void EditGhost(int index);
  void OnApplaySetting();
  // The chosen ghost; for the first (random) entry a real ghost drawn from the rest of the list.
  std::string GetGhostType() const;
  void Active(bool active);
  static PartyGameMessage CreateClientGameMessage(std::int64_t code, std::optional<MatchValue> message);

  int ghostIndex() const { return ghostIndex_; }
  const std::string& ghostId() const { return ghostId_; }
  const std::vector<std::string>& ghostOptionList() const { return ghostOptionList_; }

 private:
  static lv::engine::Task<void> SendEditMatch(lv::engine::Ref<SettingLobbyPanel> panel, PartyGameMatchData matchData);
  void SetApplyInteractable(bool value);

  int ghostIndex_ = 0;
  std::string ghostId_;
  std::vector<std::string> ghostOptionList_;
};

class VoiceChatGUIController : public lv::engine::Cloneable<VoiceChatGUIController> {
 public:
  lv::engine::Ref<SwitchButton> lobbyMicrophoneButton;
  lv::engine::Ref<SwitchButton> lobbySpeakerButton;
  lv::engine::Ref<SwitchButton> gamePlayMicrophoneButton;
  lv::engine::Ref<SwitchButton> gamePlaySpeakerButton;

  // The four switches under `parent`.
  static VoiceChatGUIController* Build(lv::engine::Transform* parent);

  void Initialize();
  // Speaker on, microphone off, on the switches and in the voice layer.
  void SetDefault();
  void OnEnableMicrophone();
  void OnDisableMicrophone();
  void OnEnableSpeacker();
  void OnDisableSpeacker();
  void Active(bool active);
  // The switches' looks from the voice layer's state.
  void UpdateStatus();
};

}  // namespace Lumaville

/*
 * Builds and drives two pieces of lobby interface: the host's room settings and the voice chat
 * switches. Settings are read from the root's match record into the widgets, and Apply writes them
 * back to that record, sends them to the server and then to the other players. Build must come
 * before Initialize, which attaches the listeners and fills in the current values. The voice part
 * keeps a lobby switch and a game-play switch in step for each of microphone and speaker, with
 * VoiceChatManager holding the real state.
 */
#include "games/party/party_game_lobby_settings.hpp"

#include <stdexcept>
#include <utility>

#include "games/party/party_game_town.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/match/party_game_match_manager.hpp"
#include "base/json/json.hpp"
#include "data/kkr_game_config.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/random.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
// The drop-down needs its item's widgets complete.
#include "engine/ui/dropdown.hpp"
#include "engine/ui/text.hpp"
#include "games/party/external_game_root.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/party_game_codes.hpp"
#include "social/chat/voice_chat_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::GameObject;
using lv::engine::Task;
namespace ui = lv::engine::ui;
using VoiceChat::VoiceChatManager;

namespace {

std::string SettingsText(std::string_view key) { return LocalizationSystem::GetPartyGameLocalized(key); }

// An index outside the ghost table gives an empty string instead of reading past the table.
std::string SettingsGhostAt(int index) {
  const auto& ghosts = KKRGameConfig::ghostTypes;
  if (index < 0 || static_cast<std::size_t>(index) >= ghosts.size()) return std::string();
  return std::string(ghosts[static_cast<std::size_t>(index)]);
}

// The root's match record; none (logged) while the root has no match.
std::optional<PartyGameMatchData> SettingsRecordOf(ExternalGameRoot* root) {
  if (root == nullptr) return std::nullopt;
  try {
    // The caller gets a copy, so edits to it do not reach the root until SetMatchData is called.
    return root->MatchData();
  } catch (const std::logic_error& e) {
    Debug::LogError(e.what());
    return std::nullopt;
  }
}

}  // namespace

// ---- settings

SettingLobbyPanel* SettingLobbyPanel::Build(lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage("SettingLobbyPanel", parent);
  lv::engine::Transform* at = object->transform();
  auto* panel = object->AddComponent<SettingLobbyPanel>();
  for (auto [element, name] : {std::pair{&panel->headerLabel, "Header"}, {&panel->nameRoomLabel, "RoomNameLabel"},
                               {&panel->gameLabel, "GameLabel"}, {&panel->ghostLabel, "GhostLabel"},
                               {&panel->difficaltyLabel, "DifficultyLabel"}, {&panel->memberLabel, "MemberLabel"},
                               {&panel->nameRoomText, "RoomName"}, {&panel->gameText, "Game"},
                               {&panel->memberText, "Member"}, {&panel->applyButtonLabel, "ApplyLabel"},
                               {&panel->cancelButtonLabel, "CancelLabel"}}) {
    element->tmpText = setting_page::MakeText(name, at);
  }
  GameObject* difficulty = setting_page::MakePage("Difficulty", at);
  difficulty->SetActive(true);
  panel->difficultyDropdown = difficulty->AddComponent<ui::Dropdown>();
  // Six blank options reserve the places that SetDisplay later fills with the difficulty names; it
  // refuses to fill a drop-down with fewer options than there are names.
  std::vector<std::string> six(6, std::string());
  panel->difficultyDropdown->AddOptions(six);
  GameObject* ghost = setting_page::MakePage("Ghost", at);
  ghost->SetActive(true);
  panel->ghostDropdown = ghost->AddComponent<ui::Dropdown>();
  panel->applyButton = setting_page::MakeButton("Apply", at);
  panel->closeButton = setting_page::MakeButton("Close", at);
  panel->cancelButton = setting_page::MakeButton("Cancel", at);
  object->SetActive(false);
  return panel;
}

// Runs each time the host opens the settings, so every widget's old listeners are removed before
// new ones are added; otherwise one press of Apply would send the edit once for every time the
// page had been opened. The listeners hold a Ref and look the panel up when they fire, so one that
// outlives the panel does nothing.
void SettingLobbyPanel::Initialize() {
  if (const std::optional<PartyGameMatchData> record = SettingsRecordOf(root.Get())) ghostId_ = record->meta.ghostType;
  lv::engine::Ref<SettingLobbyPanel> self(this);
  if (ui::Button* apply = applyButton.Get()) {
    apply->onClick.RemoveAllListeners();
    apply->onClick.AddListener([self] {
      if (SettingLobbyPanel* panel = self.Get()) panel->OnApplaySetting();
    });
  }
  for (const lv::engine::Ref<ui::Button>& hide : {closeButton, cancelButton}) {
    if (ui::Button* button = hide.Get()) {
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([self] {
        if (SettingLobbyPanel* panel = self.Get()) panel->Active(false);
      });
    }
  }
  if (ui::Dropdown* difficulty = difficultyDropdown.Get()) {
    difficulty->onValueChanged.RemoveAllListeners();
    difficulty->onValueChanged.AddListener([self](int index) {
      if (SettingLobbyPanel* panel = self.Get()) panel->EditDifficulty(index);
    });
  }
  if (ui::Dropdown* ghost = ghostDropdown.Get()) {
    ghost->onValueChanged.RemoveAllListeners();
    ghost->onValueChanged.AddListener([self](int index) {
      if (SettingLobbyPanel* panel = self.Get()) panel->EditGhost(index);
    });
  }
  SetDisplay();
}

// The fixed labels are set first and need no match. Without a record the method stops after them,
// and the values and drop-downs stay as they were.
void SettingLobbyPanel::SetDisplay() {
  headerLabel.SetText(SettingsText(PartyGameLocalizeKey::OptionHeader));
  nameRoomLabel.SetText(SettingsText(PartyGameLocalizeKey::RoomNameLabel));
  gameLabel.SetText(SettingsText(PartyGameLocalizeKey::GameTypeLabel));
  ghostLabel.SetText(SettingsText(PartyGameLocalizeKey::Boss));
  difficaltyLabel.SetText(SettingsText(PartyGameLocalizeKey::DifficultyLabel));
  memberLabel.SetText(SettingsText(PartyGameLocalizeKey::PlayerCountLabel));
  applyButtonLabel.SetText(SettingsText(PartyGameLocalizeKey::OK));
  cancelButtonLabel.SetText(SettingsText(PartyGameLocalizeKey::Cancel));
  gameText.SetText(SettingsText(PartyGameLocalizeKey::KKRGameTitle));
  const std::optional<PartyGameMatchData> record = SettingsRecordOf(root.Get());
  if (!record) return;
  const PartyGameMatchMeta& meta = record->meta;
  nameRoomText.SetText(meta.matchName);
  memberText.SetText(std::to_string(meta.maxPlayer));
  // The record counts difficulty from 1 and the drop-down from 0, so a stored 3 becomes index 2,
  // and a stored 0 or less also becomes 0.
  const int index = meta.difficulty - 1 < 0 ? 0 : meta.difficulty - 1;
  if (ui::Dropdown* difficulty = difficultyDropdown.Get()) {
    std::vector<ui::Dropdown::OptionData> options = difficulty->options();
    // The loop below writes one option for every difficulty name, so a shorter list has to be
    // caught here to keep it within bounds.
    if (options.size() < PartyGameLocalizeKey::difficultyKey.size()) {
      Debug::LogError("The difficulty drop-down offers fewer than six options");
    } else {
      for (std::size_t i = 0; i < PartyGameLocalizeKey::difficultyKey.size(); ++i) {
        options[i].text = SettingsText(PartyGameLocalizeKey::difficultyKey[i]);
      }
      difficulty->SetOptions(std::move(options));
      // A stored difficulty beyond the list shows the last entry: 9 gives index 8, shown as 5.
      const int shown = index < 6 ? index : 5;
      // Filling the page is not an edit by the host, so the value is set without calling the
      // listener. The EditDifficulty call at the end of the method settles the Apply button once
      // instead.
      difficulty->SetValueWithoutNotify(shown);
      if (ui::Text* caption = difficulty->captionText()) {
        caption->SetText(SettingsText(PartyGameLocalizeKey::difficultyKey[static_cast<std::size_t>(shown)]));
      }
    }
  }
  ghostOptionList_.clear();
  // A stored ghost type that the table does not contain leaves the selection on the first entry.
  int position = 0;
  for (std::size_t i = 0; i < KKRGameConfig::ghostTypes.size(); ++i) {
    ghostOptionList_.push_back(LocalizationSystem::GetKKRLocalized(KKRGameConfig::ghostTypes[i]));
    if (KKRGameConfig::ghostTypes[i] == meta.ghostType) position = static_cast<int>(i);
  }
  if (ui::Dropdown* ghost = ghostDropdown.Get()) {
    ghost->ClearOptions();
    ghost->AddOptions(ghostOptionList_);
    ghost->SetValueWithoutNotify(position);
  }
  // This passes the unclamped index, so the comparison is made with the stored difficulty itself.
  // For a stored 3 the index is 2, 2 + 1 equals 3, and Apply starts out disabled.
  EditDifficulty(index);
}

void SettingLobbyPanel::SetApplyInteractable(bool value) {
  if (ui::Button* apply = applyButton.Get()) apply->SetInteractable(value);
}

// Apply is enabled only when the chosen difficulty differs from the record: with 3 stored, index 2
// disables it and index 4 enables it. Without a record it stays disabled.
void SettingLobbyPanel::EditDifficulty(int index) {
  SetApplyInteractable(false);
  const std::optional<PartyGameMatchData> record = SettingsRecordOf(root.Get());
  SetApplyInteractable(record && record->meta.difficulty != index + 1);
}

// Compares the chosen table entry with the ghost type last read from the record or last applied,
// and remembers the index for GetGhostType.
void SettingLobbyPanel::EditGhost(int index) {
  ghostIndex_ = index;
  SetApplyInteractable(false);
  SetApplyInteractable(ghostId_ != SettingsGhostAt(index));
}

// Index 0 is the random choice: the draw starts at 1, so the first entry itself is not drawn.
// Another index gives its own table entry. Because two calls can give different results, the
// caller stores the result and does not ask again.
std::string SettingLobbyPanel::GetGhostType() const {
  if (ghostIndex_ == 0) {
    const auto count = static_cast<std::int32_t>(KKRGameConfig::ghostTypes.size());
    return SettingsGhostAt(lv::engine::Random::Range(1, count));
  }
  return SettingsGhostAt(ghostIndex_);
}

// Works on a copy of the record and does nothing without one. The ghost is settled once here, so
// the local record, the server and the other players all get the same type even when it was drawn
// at random.
void SettingLobbyPanel::OnApplaySetting() {
  ExternalGameRoot* game = root.Get();
  std::optional<PartyGameMatchData> record = SettingsRecordOf(game);
  if (!record) return;
  record->meta.matchName = nameRoomText.text();
  record->meta.ghostType = GetGhostType();
  const ui::Dropdown* difficulty = difficultyDropdown.Get();
  // Back to counting from 1: index 2 is stored as 3, and a missing drop-down counts as index 0 and
  // stores 1.
  record->meta.difficulty = (difficulty != nullptr ? difficulty->value() : 0) + 1;
  game->SetMatchData(*record);
  ghostId_ = record->meta.ghostType;
  SendEditMatch(lv::engine::Ref<SettingLobbyPanel>(this), std::move(*record)).Forget();
}

// The panel comes as a Ref and the record by value, because both are needed after the wait, when
// the panel may already be destroyed and the caller has long returned.
Task<void> SettingLobbyPanel::SendEditMatch(lv::engine::Ref<SettingLobbyPanel> panel, PartyGameMatchData matchData) {
  const std::string payload = lv::json::WriteText(matchData);
  const bool sent = co_await NetworkService::SendMatchMessageState(
      OpCodeType::ClientRequest, static_cast<std::int64_t>(PartyGameLobbyOpCode::EditMatch), payload, std::string());
  // If the send fails, the match manager, the other players and the page are left alone, and no
  // success alert appears.
  if (!sent) co_return;
  if (MainGameMatchManager* matches = PartyGameTown::Match()) {
    matches->PartyGameMatchManager().UpdateMatch(matchData.matchId, matchData);
  }
  // The other players get the same text that went to the server, wrapped as a lobby message. This
  // and the match manager's update come before the panel test, so they happen even when the page
  // is gone.
  PartyGameMessage message = CreateClientGameMessage(static_cast<std::int64_t>(PartyGameLobbyOpCode::EditMatch),
                                                     MatchValue::FromJson(payload));
  NetworkService::SendMatchMessageStateData(MatchOperationCode::PartyGameMsg, std::move(message), std::string(), std::string())
      .Forget();
  SettingLobbyPanel* self = panel.Get();
  if (self == nullptr) co_return;
  // The root's record already holds the applied values, so this refresh finds no difference in
  // difficulty and disables Apply again.
  self->SetDisplay();
  if (self->onSettingSaved) self->onSettingSaved(matchData);
  UIAlertPopupData alert;
  alert.message = SettingsText(PartyGameLocalizeKey::SaveSettingSuccess);
  alert.confirm = SettingsText(PartyGameLocalizeKey::OK);
  NavigatorState::ShowAlertPopup(std::move(alert));
  self->Active(false);
}

void SettingLobbyPanel::Active(bool active) { gameObject()->SetActive(active); }

PartyGameMessage SettingLobbyPanel::CreateClientGameMessage(std::int64_t code, std::optional<MatchValue> message) {
  return CreatePartyGameMessage(PartyGameOpCodeState::Lobby, code, std::move(message));
}

// ---- voice

namespace {

// A switch is two buttons, one for on and one for off, under a page of its own.
SwitchButton* SettingsMakeSwitch(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage(name, parent);
  object->SetActive(true);
  auto* button = object->AddComponent<SwitchButton>();
  button->enableButton = setting_page::MakeButton("On", object->transform());
  button->disableButton = setting_page::MakeButton("Off", object->transform());
  return button;
}

}  // namespace

VoiceChatGUIController* VoiceChatGUIController::Build(lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage("VoiceChat", parent);
  object->SetActive(true);
  auto* controller = object->AddComponent<VoiceChatGUIController>();
  controller->lobbyMicrophoneButton = SettingsMakeSwitch("LobbyMicrophone", object->transform());
  controller->lobbySpeakerButton = SettingsMakeSwitch("LobbySpeaker", object->transform());
  controller->gamePlayMicrophoneButton = SettingsMakeSwitch("GamePlayMicrophone", object->transform());
  controller->gamePlaySpeakerButton = SettingsMakeSwitch("GamePlaySpeaker", object->transform());
  return controller;
}

// Links the switches first, then binds their actions, and sets the starting state last.
void VoiceChatGUIController::Initialize() {
  // The link is made in both directions, so the lobby switch and its game-play twin can each
  // update the other. If either is missing, neither is linked.
  auto pair = [](const lv::engine::Ref<SwitchButton>& a, const lv::engine::Ref<SwitchButton>& b) {
    if (a && b) {
      a->AddSyncMember(b.Get());
      b->AddSyncMember(a.Get());
    }
  };
  pair(lobbyMicrophoneButton, gamePlayMicrophoneButton);
  pair(lobbySpeakerButton, gamePlaySpeakerButton);
  lv::engine::Ref<VoiceChatGUIController> self(this);
  // Each callback copies the Ref instead of using the local one, which ends with this method, and
  // does nothing once the controller is gone.
  auto bind = [&self](const lv::engine::Ref<SwitchButton>& button, void (VoiceChatGUIController::*on)(),
                      void (VoiceChatGUIController::*off)()) {
    SwitchButton* b = button.Get();
    if (b == nullptr) return;
    b->onEnable = [self, on] {
      if (VoiceChatGUIController* c = self.Get()) (c->*on)();
    };
    b->onDisable = [self, off] {
      if (VoiceChatGUIController* c = self.Get()) (c->*off)();
    };
  };
  for (const auto& microphone : {lobbyMicrophoneButton, gamePlayMicrophoneButton}) {
    bind(microphone, &VoiceChatGUIController::OnEnableMicrophone, &VoiceChatGUIController::OnDisableMicrophone);
  }
  for (const auto& speaker : {lobbySpeakerButton, gamePlaySpeakerButton}) {
    bind(speaker, &VoiceChatGUIController::OnEnableSpeacker, &VoiceChatGUIController::OnDisableSpeacker);
  }
  SetDefault();
}

// Voice starts with the microphone off and the speaker on, so nobody is heard before switching the
// microphone on. The looks and the actual audio are set separately and must agree: the speaker
// switches show their off button, the microphone switches their on button.
void VoiceChatGUIController::SetDefault() {
  // A switch's on look shows the button that switches its function off.
  for (const auto& speaker : {lobbySpeakerButton, gamePlaySpeakerButton}) {
    if (SwitchButton* s = speaker.Get()) s->DisableButton(false);
  }
  for (const auto& microphone : {lobbyMicrophoneButton, gamePlayMicrophoneButton}) {
    if (SwitchButton* m = microphone.Get()) m->EnableButton(false);
  }
  VoiceChatManager::SetActiveMicrophoneAudioInput(false);
  VoiceChatManager::SetActiveSpeakerAudioOutput(true);
}

void VoiceChatGUIController::OnEnableMicrophone() { VoiceChatManager::SetActiveMicrophoneAudioInput(true); }
void VoiceChatGUIController::OnDisableMicrophone() { VoiceChatManager::SetActiveMicrophoneAudioInput(false); }
void VoiceChatGUIController::OnEnableSpeacker() { VoiceChatManager::SetActiveSpeakerAudioOutput(true); }
void VoiceChatGUIController::OnDisableSpeacker() { VoiceChatManager::SetActiveSpeakerAudioOutput(false); }

// Covers both the lobby and the game-play switches, whichever stage the game is in.
void VoiceChatGUIController::Active(bool active) {
  for (const auto& button : {lobbyMicrophoneButton, lobbySpeakerButton, gamePlayMicrophoneButton, gamePlaySpeakerButton}) {
    if (SwitchButton* b = button.Get()) b->Active(active);
  }
}

// Brings the looks back in line with VoiceChatManager, for use after the audio state has changed
// by some way other than these switches. An active function shows its off button, an inactive one
// its on button, as in SetDefault.
void VoiceChatGUIController::UpdateStatus() {
  const bool speaker = VoiceChatManager::IsSpeakerActive();
  const bool microphone = VoiceChatManager::IsMicrophoneActive();
  for (const auto& button : {lobbySpeakerButton, gamePlaySpeakerButton}) {
    if (SwitchButton* b = button.Get()) speaker ? b->DisableButton(false) : b->EnableButton(false);
  }
  for (const auto& button : {lobbyMicrophoneButton, gamePlayMicrophoneButton}) {
    if (SwitchButton* b = button.Get()) microphone ? b->DisableButton(false) : b->EnableButton(false);
  }
}

}  // namespace Lumaville

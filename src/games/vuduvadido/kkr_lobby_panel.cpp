#include "games/vuduvadido/kkr_lobby_panel.hpp"

#include <utility>

#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_lobby_panel.hpp"
#include "localization/localization_system.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Transform;

namespace {

GameObject* KKRLobbyGroup(const std::string& name, Transform* parent, bool active) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(active);
  return object;
}

void KKRLobbyActive(GameObject* object, bool value) {
  if (object != nullptr && object->activeSelf() != value) object->SetActive(value);
}

std::string KKRLobbyText(std::string_view key) { return LocalizationSystem::GetPartyGameLocalized(key); }

void KKRLobbyBind(const lv::engine::Ref<lv::engine::ui::Button>& button, std::function<void()> action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

}  // namespace

KKRLobbyPanel* KKRLobbyPanel::Build(Transform* parent) {
  GameObject* root = KKRLobbyGroup("KKRLobbyPanel", parent, false);
  auto* panel = root->AddComponent<KKRLobbyPanel>();
  Transform* at = root->transform();
  panel->roomText = setting_page::MakeText("Room", at);
  for (std::size_t i = 0; i < kRows; ++i) {
    GameObject* line = KKRLobbyGroup("Player " + std::to_string(i + 1), at, false);
    auto* row = line->AddComponent<KKRLobbyPlayerRow>();
    row->nameText = setting_page::MakeText("Name", line->transform());
    row->readyText = setting_page::MakeText("Ready", line->transform());
    row->hostIcon = KKRLobbyGroup("Host", line->transform(), false);
    panel->rows.emplace_back(row);
  }
  panel->leaveButton = setting_page::MakeButton("Leave", at);
  panel->readyButton = setting_page::MakeButton("Ready", at);
  panel->startButton = setting_page::MakeButton("Start", at);
  panel->settingButton = setting_page::MakeButton("Settings", at);
  return panel;
}

void KKRLobbyPanel::Initialize() {
  lv::engine::Ref<KKRLobbyPanel> self(this);
  KKRLobbyBind(leaveButton, [self] {
    if (KKRLobbyPanel* panel = self.Get()) panel->OnLeaveTrigger();
  });
  KKRLobbyBind(readyButton, [self] {
    KKRLobbyPanel* panel = self.Get();
    if (PartyGameLobbyPanel* frame = panel != nullptr ? panel->lobby.Get() : nullptr) frame->OnReadyTrigger();
  });
  KKRLobbyBind(startButton, [self] {
    KKRLobbyPanel* panel = self.Get();
    PartyGameLobbyPanel* frame = panel != nullptr ? panel->lobby.Get() : nullptr;
    if (frame == nullptr) return;
    // Everybody ready first; the start sequence is the game's.
    if (!frame->IsAllPlayerAreaReady()) return panel->AlertPopup("Player_Is_Not_Ready_Yet", false, {});
    frame->OnRequestStartGame();
  });
  KKRLobbyBind(settingButton, [self] {
    KKRLobbyPanel* panel = self.Get();
    if (PartyGameLobbyPanel* frame = panel != nullptr ? panel->lobby.Get() : nullptr) frame->OnSettingTrigger();
  });
  shown_.clear();
}

void KKRLobbyPanel::AlertPopup(const std::string& key, bool cancelable, std::function<void()> onAccept,
                               std::function<void()> onCancel) {
  UIAlertPopupData data;
  data.message = KKRLobbyText(key);
  data.confirm = KKRLobbyText("OK");
  if (cancelable) data.cancel = KKRLobbyText("Cancel");
  data.OnConfirm = std::move(onAccept);
  data.OnCancel = std::move(onCancel);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX("cancel");
  if (showAlert) {
    showAlert(std::move(data));
  } else {
    lv::engine::Debug::LogWarning("VuduvAdido lobby: no alert popup for \"" + key + "\"");
  }
}

void KKRLobbyPanel::OnLeaveTrigger() {
  lv::engine::Ref<KKRLobbyPanel> self(this);
  AlertPopup("Want_To_Leave", true, [self] {
    KKRLobbyPanel* panel = self.Get();
    if (panel == nullptr) return;
    if (panel->onLeave) {
      panel->onLeave();
    } else if (PartyGameLobbyPanel* frame = panel->lobby.Get()) {
      frame->OnLeaveTrigger();
    }
  });
}

void KKRLobbyPanel::Refresh() {
  PartyGameLobbyPanel* frame = lobby.Get();
  if (frame == nullptr) return;
  // Redrawn when a row, the room line or who hosts changes.
  const bool host = frame->IsLocalIsHost();
  const std::string line = Describe() + (host ? " / host" : " / guest");
  if (line == shown_) return;
  shown_ = line;
  if (roomText) roomText->SetText(frame->RoomLine());
  const std::vector<PartyGamePlayerLobbyInfo> players = frame->Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    KKRLobbyPlayerRow* row = rows[i].Get();
    if (row == nullptr) continue;
    KKRLobbyActive(row->gameObject(), i < players.size());
    if (i >= players.size()) continue;
    const PartyGamePlayerLobbyInfo& player = players[i];
    if (row->nameText) row->nameText->SetText(player.name);
    if (row->readyText) {
      row->readyText->SetText(KKRLobbyText(player.isHost ? "Host" : player.isReady ? "Lobby_Ready" : "Lobby_NotReady"));
    }
    KKRLobbyActive(row->hostIcon.Get(), player.isHost);
  }
  if (startButton) KKRLobbyActive(startButton->gameObject(), host);
  if (settingButton) KKRLobbyActive(settingButton->gameObject(), host);
  if (readyButton) KKRLobbyActive(readyButton->gameObject(), !host);
}

std::string KKRLobbyPanel::Describe() const {
  PartyGameLobbyPanel* frame = lobby.Get();
  if (frame == nullptr) return "Lobby: none";
  std::string line = "Lobby: " + frame->RoomLine();
  for (const PartyGamePlayerLobbyInfo& player : frame->Rows()) {
    line += "; " + player.name + " " + (player.isHost ? "Host" : player.isReady ? "Ready" : "Not ready");
  }
  return line;
}

void KKRLobbyPanel::Update() { Refresh(); }

}  // namespace Lumaville

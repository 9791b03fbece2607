#include "games/vuduvadido/kkr_lobby_panel.hpp"

#include <utility>

#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_lobby_panel.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "games/party/party_game_lobby_sub_info_panel.hpp"
#include "games/party/party_game_popup_panel.hpp"
#include "games/party/party_game_sound.hpp"
#include "localization/localization_system.hpp"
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

// A label over the whole of the button.
lv::engine::ui::Text* KKRLobbyLabel(lv::engine::ui::Button* button) {
  lv::engine::ui::Text* label = setting_page::MakeText("Label", button->transform());
  setting_page::Fill(label->GetComponent<lv::engine::RectTransform>(), 6);
  label->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  return label;
}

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
  panel->showMoreGUI = PartyGameLobbySubInfoPanel::Build("ShowMore", at);
  panel->showLessGUI = PartyGameLobbySubInfoPanel::Build("ShowLess", at);
  for (std::size_t i = 0; i < kRows; ++i) {
    GameObject* line = KKRLobbyGroup("Player " + std::to_string(i + 1), at, false);
    auto* row = line->AddComponent<KKRLobbyPlayerRow>();
    row->nameText = setting_page::MakeText("Name", line->transform());
    row->readyText = setting_page::MakeText("Ready", line->transform());
    row->hostIcon = KKRLobbyGroup("Host", line->transform(), false);
    row->kickButton = setting_page::MakeButton("Kick", line->transform());
    row->kickButton->gameObject()->SetActive(false);
    panel->rows.emplace_back(row);
  }
  panel->leaveButton = setting_page::MakeButton("Leave", at);
  panel->readyButton = setting_page::MakeButton("Ready", at);
  GameObject* mask = GameObject::Create("ReadyMask", panel->readyButton->transform());
  auto* maskRect = mask->AddComponent<lv::engine::RectTransform>();
  maskRect->SetAnchorMin({0, 0});
  maskRect->SetAnchorMax({1, 1});
  maskRect->SetSizeDelta({0, 0});
  auto* maskImage = mask->AddComponent<lv::engine::ui::Image>();
  maskImage->SetColor({0, 0, 0, 0.5f});
  maskImage->SetType(lv::engine::ui::Image::Type::Filled);
  maskImage->SetFillMethod(lv::engine::ui::Image::FillMethod::Radial360);
  maskImage->SetFillAmount(0);
  maskImage->SetRaycastTarget(false);
  panel->readyMask = maskImage;
  panel->startButton = setting_page::MakeButton("Start", at);
  panel->leaveLabel = KKRLobbyLabel(panel->leaveButton.Get());
  panel->readyLabel = KKRLobbyLabel(panel->readyButton.Get());
  panel->startLabel = KKRLobbyLabel(panel->startButton.Get());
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
    // Everybody ready and a play to spend first (the frame's checks); the start sequence is the game's.
    if (frame != nullptr) frame->OnRequestStartGame();
  });
  KKRLobbyBind(settingButton, [self] {
    KKRLobbyPanel* panel = self.Get();
    if (PartyGameLobbyPanel* frame = panel != nullptr ? panel->lobby.Get() : nullptr) frame->OnSettingTrigger();
  });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    KKRLobbyPlayerRow* row = rows[i].Get();
    if (row == nullptr) continue;
    KKRLobbyBind(row->kickButton, [self, i] {
      if (KKRLobbyPanel* panel = self.Get()) panel->OnKickTrigger(i);
    });
  }
  if (showMoreGUI && showLessGUI) {
    showMoreGUI->Initialize(showLessGUI.Get());
    showLessGUI->Initialize(showMoreGUI.Get());
    showMoreGUI->Open();
    showLessGUI->Close();
  }
  if (leaveLabel) leaveLabel->SetText(KKRLobbyText("Leave"));
  if (startLabel) startLabel->SetText(KKRLobbyText("Start"));
  if (readyLabel) readyLabel->SetText(KKRLobbyText(PartyGameLocalizeKey::Ready));
  shown_.clear();
}

void KKRLobbyPanel::OnKickTrigger(std::size_t index) {
  KKRLobbyPlayerRow* row = index < rows.size() ? rows[index].Get() : nullptr;
  PartyGameLobbyPanel* frame = lobby.Get();
  if (row == nullptr || frame == nullptr || row->userId.empty()) return;
  if (row->kickButton) row->kickButton->SetInteractable(false);
  frame->TryKickPlayer(row->userId);
}

void KKRLobbyPanel::AlertPopup(const std::string& key, bool cancelable, std::function<void()> onAccept,
                               std::function<void()> onCancel) {
  // Cancelable alerts have their cancel button even without a cancel action.
  if (cancelable && !onCancel) onCancel = [] {};
  UIAlertPopupData data =
      PartyGamePopupPanel::BuildAlert(key, std::move(onAccept), cancelable ? std::move(onCancel) : nullptr);
  PlayPartyGameSound("cancel");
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
  if (readyMask) readyMask->SetFillAmount(frame->ReadyMaskFill());
  // Redrawn when a row, the room line or who hosts changes.
  const bool host = frame->IsLocalIsHost();
  const std::string line = Describe() + (host ? " / host" : " / guest") + " / " + std::string(frame->ReadyButtonKey());
  if (line == shown_) return;
  shown_ = line;
  const std::vector<PartyGamePlayerLobbyInfo> players = frame->Rows();
  const PartyGameMatchData& match = frame->GetMatchData();
  for (PartyGameLobbySubInfoPanel* form : {showMoreGUI.Get(), showLessGUI.Get()}) {
    if (form != nullptr) form->SetDisplay(match, static_cast<std::int32_t>(players.size()));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    KKRLobbyPlayerRow* row = rows[i].Get();
    if (row == nullptr) continue;
    KKRLobbyActive(row->gameObject(), i < players.size());
    if (i >= players.size()) {
      row->userId.clear();
      continue;
    }
    const PartyGamePlayerLobbyInfo& player = players[i];
    if (row->userId != player.id && row->kickButton) row->kickButton->SetInteractable(true);
    row->userId = player.id;
    if (row->nameText) row->nameText->SetText(player.name);
    if (row->readyText) {
      row->readyText->SetText(KKRLobbyText(player.isHost ? "Host" : player.isReady ? "Lobby_Ready" : "Lobby_NotReady"));
    }
    KKRLobbyActive(row->hostIcon.Get(), player.isHost);
    // The host kicks any other player.
    if (row->kickButton) KKRLobbyActive(row->kickButton->gameObject(), host && !player.isHost);
  }
  if (startButton) KKRLobbyActive(startButton->gameObject(), host);
  if (settingButton) KKRLobbyActive(settingButton->gameObject(), host);
  if (readyButton) KKRLobbyActive(readyButton->gameObject(), !host);
  if (readyLabel) readyLabel->SetText(KKRLobbyText(frame->ReadyButtonKey()));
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

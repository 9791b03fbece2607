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
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Transform;

namespace {

// The lobby's column at the right of the 1920 x 1080 canvas, and its distance from the edges.
constexpr float kLobbyWidth = 640;
constexpr float kLobbyInset = 40;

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
  label->SetFontSize(28);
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
  // Down the right of the screen, clear of the game's HUD at the left: the room line at the top,
  // the players' rows under it, and the buttons at the bottom (Ready and Start share their place:
  // the host starts, a guest marks himself ready).
  panel->showMoreGUI = PartyGameLobbySubInfoPanel::Build("ShowMore", at, true);
  panel->showLessGUI = PartyGameLobbySubInfoPanel::Build("ShowLess", at, false);
  for (PartyGameLobbySubInfoPanel* form : {panel->showMoreGUI.Get(), panel->showLessGUI.Get()}) {
    setting_page::PlacePart(form, {1, 1}, {-kLobbyInset, -kLobbyInset}, {kLobbyWidth, 100});
  }
  for (std::size_t i = 0; i < kRows; ++i) {
    GameObject* line = KKRLobbyGroup("Player " + std::to_string(i + 1), at, false);
    setting_page::Place(setting_page::RectOf(line), {1, 1},
                        {-kLobbyInset, -kLobbyInset - 120 - static_cast<float>(i) * 90}, {kLobbyWidth, 80});
    auto* row = line->AddComponent<KKRLobbyPlayerRow>();
    row->nameText = setting_page::MakeText("Name", line->transform());
    row->nameText->SetFontSize(28);
    setting_page::PlacePart(row->nameText.Get(), {0, 0.5f}, {16, 0}, {300, 50});
    row->readyText = setting_page::MakeText("Ready", line->transform());
    row->readyText->SetFontSize(26);
    setting_page::PlacePart(row->readyText.Get(), {1, 0.5f}, {-110, 0}, {170, 50});
    row->hostIcon = KKRLobbyGroup("Host", line->transform(), false);
    // The kick shows the content's cross (the object names its icon).
    row->kickButton = setting_page::MakeButton("Cancel", line->transform());
    setting_page::PlacePart(row->kickButton.Get(), {1, 0.5f}, {-12, 0}, {80, 60});
    row->kickButton->gameObject()->SetActive(false);
    panel->rows.emplace_back(row);
  }
  panel->leaveButton = setting_page::MakeButton("Leave", at);
  panel->readyButton = setting_page::MakeButton("Ready", at);
  const lv::engine::Vector2 buttonSize{kLobbyWidth / 3 - 16, 100};
  setting_page::PlacePart(panel->leaveButton.Get(), {1, 0}, {-kLobbyInset - 2 * (buttonSize.x + 24), kLobbyInset},
                          buttonSize);
  setting_page::PlacePart(panel->readyButton.Get(), {1, 0}, {-kLobbyInset - (buttonSize.x + 24), kLobbyInset},
                          buttonSize);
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
  setting_page::PlacePart(panel->startButton.Get(), {1, 0}, {-kLobbyInset - (buttonSize.x + 24), kLobbyInset},
                          buttonSize);
  panel->leaveLabel = KKRLobbyLabel(panel->leaveButton.Get());
  panel->readyLabel = KKRLobbyLabel(panel->readyButton.Get());
  panel->startLabel = KKRLobbyLabel(panel->startButton.Get());
  panel->settingButton = setting_page::MakeButton("Settings", at);
  setting_page::PlacePart(panel->settingButton.Get(), {1, 0}, {-kLobbyInset, kLobbyInset}, buttonSize);
  // It opens the room's settings: the settings panel's own title.
  panel->settingLabel = KKRLobbyLabel(panel->settingButton.Get());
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
  if (settingLabel) settingLabel->SetText(KKRLobbyText(PartyGameLocalizeKey::OptionHeader));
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

#include "games/party/party_game_lobby_view.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_lobby_panel.hpp"
#include "games/party/party_game_lobby_sub_info_panel.hpp"
#include "games/party/party_game_localize_key.hpp"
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
// The rows begin under the room line and end over the buttons; a row is at most 80 high with 10
// between two rows, and never less than 30 with 4 between.
constexpr float kRowsTop = kLobbyInset + 120;
constexpr float kRowsSpan = 1080 - kRowsTop - (kLobbyInset + 100 + 20);
constexpr float kRowPitch = 90;
constexpr float kRowHeight = 80;
constexpr float kButtonHeight = 100;
constexpr float kButtonGap = 24;

GameObject* LobbyGroup(const std::string& name, Transform* parent, bool active) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(active);
  return object;
}

void LobbyActive(GameObject* object, bool value) {
  if (object != nullptr && object->activeSelf() != value) object->SetActive(value);
}

std::string LobbyText(std::string_view key) { return LocalizationSystem::GetPartyGameLocalized(key); }

// A label over the whole of the button.
lv::engine::ui::Text* LobbyLabel(lv::engine::ui::Button* button) {
  lv::engine::ui::Text* label = setting_page::MakeText("Label", button->transform());
  setting_page::Fill(label->GetComponent<lv::engine::RectTransform>(), 6);
  label->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  label->SetFontSize(28);
  return label;
}

void LobbyBind(const lv::engine::Ref<lv::engine::ui::Button>& button, std::function<void()> action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

// The bottom row's slot `slot` (0 to 2, from the left) of the three the column holds.
void PlaceButton(lv::engine::ui::Button* button, int slot) {
  const lv::engine::Vector2 size{kLobbyWidth / 3 - 16, kButtonHeight};
  setting_page::PlacePart(button, {1, 0},
                          {-kLobbyInset - static_cast<float>(2 - slot) * (size.x + kButtonGap), kLobbyInset}, size);
}

}  // namespace

PartyGameLobbyView* PartyGameLobbyView::Build(const std::string& name, Transform* parent, std::size_t rowCount,
                                              bool withSettings) {
  GameObject* root = LobbyGroup(name, parent, false);
  auto* view = root->AddComponent<PartyGameLobbyView>();
  view->Lay(rowCount, withSettings);
  return view;
}

void PartyGameLobbyView::Lay(std::size_t rowCount, bool withSettings) {
  Transform* at = transform();
  // Over the whole of its canvas, its parts anchored to the screen's edges.
  setting_page::Fill(setting_page::RectOf(this));
  // Down the right of the screen, clear of the game's HUD at the left: the room line at the top,
  // the players' rows under it, and the buttons at the bottom (Ready and Start share their place:
  // the host starts, a guest marks himself ready).
  showMoreGUI = PartyGameLobbySubInfoPanel::Build("ShowMore", at, true);
  showLessGUI = PartyGameLobbySubInfoPanel::Build("ShowLess", at, false);
  for (PartyGameLobbySubInfoPanel* form : {showMoreGUI.Get(), showLessGUI.Get()}) {
    setting_page::PlacePart(form, {1, 1}, {-kLobbyInset, -kLobbyInset}, {kLobbyWidth, 100});
  }
  rows.clear();
  for (std::size_t i = 0; i < rowCount; ++i) {
    GameObject* line = LobbyGroup("Player " + std::to_string(i + 1), at, false);
    auto* row = line->AddComponent<PartyGameLobbyPlayerElement>();
    row->nameText = setting_page::MakeText("Name", line->transform());
    row->readyText = setting_page::MakeText("Ready", line->transform());
    row->hostIcon = LobbyGroup("Host", line->transform(), false);
    // The kick shows the content's cross (the object names its icon).
    row->kickButton = setting_page::MakeButton("Cancel", line->transform());
    row->kickButton->gameObject()->SetActive(false);
    rows.emplace_back(row);
  }
  ArrangeRows(rowCount);
  // With the room settings the buttons take the three places, Leave at the left; without them
  // Leave and Ready or Start keep to the right.
  const int first = withSettings ? 0 : 1;
  leaveButton = setting_page::MakeButton("Leave", at);
  readyButton = setting_page::MakeButton("Ready", at);
  PlaceButton(leaveButton.Get(), first);
  PlaceButton(readyButton.Get(), first + 1);
  GameObject* mask = GameObject::Create("ReadyMask", readyButton->transform());
  // Over the whole button (its place reset: a new rectangle keeps where its object stood).
  setting_page::Fill(mask->AddComponent<lv::engine::RectTransform>());
  auto* maskImage = mask->AddComponent<lv::engine::ui::Image>();
  maskImage->SetColor({0, 0, 0, 0.5f});
  maskImage->SetType(lv::engine::ui::Image::Type::Filled);
  maskImage->SetFillMethod(lv::engine::ui::Image::FillMethod::Radial360);
  maskImage->SetFillAmount(0);
  maskImage->SetRaycastTarget(false);
  readyMask = maskImage;
  startButton = setting_page::MakeButton("Start", at);
  PlaceButton(startButton.Get(), first + 1);
  leaveLabel = LobbyLabel(leaveButton.Get());
  readyLabel = LobbyLabel(readyButton.Get());
  startLabel = LobbyLabel(startButton.Get());
  if (withSettings) {
    settingButton = setting_page::MakeButton("Settings", at);
    PlaceButton(settingButton.Get(), 2);
    // It opens the room's settings: the settings panel's own title.
    settingLabel = LobbyLabel(settingButton.Get());
  }
}

void PartyGameLobbyView::ArrangeRows(std::size_t count) {
  count = std::clamp<std::size_t>(count, 1, std::max<std::size_t>(rows.size(), 1));
  arranged_ = count;
  const float pitch = std::min(kRowPitch, kRowsSpan / static_cast<float>(count));
  const float height = pitch >= kRowPitch ? kRowHeight : std::max(30.0f, pitch - 4);
  // The texts as large as the row lets them be.
  const float nameSize = std::min(28.0f, height - 10);
  const float readySize = std::min(26.0f, height - 10);
  const float textHeight = std::min(50.0f, height);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    PartyGameLobbyPlayerElement* row = rows[i].Get();
    if (row == nullptr) continue;
    setting_page::Place(setting_page::RectOf(row), {1, 1}, {-kLobbyInset, -kRowsTop - static_cast<float>(i) * pitch},
                        {kLobbyWidth, height});
    if (row->nameText) {
      row->nameText->SetFontSize(nameSize);
      setting_page::PlacePart(row->nameText.Get(), {0, 0.5f}, {16, 0}, {300, textHeight});
    }
    if (row->readyText) {
      row->readyText->SetFontSize(readySize);
      setting_page::PlacePart(row->readyText.Get(), {1, 0.5f}, {-110, 0}, {170, textHeight});
    }
    if (row->kickButton)
      setting_page::PlacePart(row->kickButton.Get(), {1, 0.5f}, {-12, 0}, {80, std::min(60.0f, height)});
  }
}

void PartyGameLobbyView::Initialize() {
  lv::engine::Ref<PartyGameLobbyView> self(this);
  LobbyBind(leaveButton, [self] {
    if (PartyGameLobbyView* view = self.Get()) view->OnLeaveTrigger();
  });
  LobbyBind(readyButton, [self] {
    PartyGameLobbyView* view = self.Get();
    if (PartyGameLobbyPanel* frame = view != nullptr ? view->lobby.Get() : nullptr) frame->OnReadyTrigger();
  });
  LobbyBind(startButton, [self] {
    PartyGameLobbyView* view = self.Get();
    PartyGameLobbyPanel* frame = view != nullptr ? view->lobby.Get() : nullptr;
    // Everybody ready and a play to spend first (the lobby's checks); the start sequence is the game's.
    if (frame != nullptr) frame->OnRequestStartGame();
  });
  LobbyBind(settingButton, [self] {
    PartyGameLobbyView* view = self.Get();
    if (PartyGameLobbyPanel* frame = view != nullptr ? view->lobby.Get() : nullptr) frame->OnSettingTrigger();
  });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    PartyGameLobbyPlayerElement* row = rows[i].Get();
    if (row == nullptr) continue;
    LobbyBind(row->kickButton, [self, i] {
      if (PartyGameLobbyView* view = self.Get()) view->OnKickTrigger(i);
    });
  }
  if (showMoreGUI && showLessGUI) {
    showMoreGUI->Initialize(showLessGUI.Get());
    showLessGUI->Initialize(showMoreGUI.Get());
    showMoreGUI->Open();
    showLessGUI->Close();
  }
  if (leaveLabel) leaveLabel->SetText(LobbyText("Leave"));
  if (startLabel) startLabel->SetText(LobbyText("Start"));
  if (readyLabel) readyLabel->SetText(LobbyText(PartyGameLocalizeKey::Ready));
  if (settingLabel) settingLabel->SetText(LobbyText(PartyGameLocalizeKey::OptionHeader));
  shown_.clear();
}

void PartyGameLobbyView::OnKickTrigger(std::size_t index) {
  PartyGameLobbyPlayerElement* row = index < rows.size() ? rows[index].Get() : nullptr;
  PartyGameLobbyPanel* frame = lobby.Get();
  if (row == nullptr || frame == nullptr || row->userId.empty()) return;
  if (row->kickButton) row->kickButton->SetInteractable(false);
  frame->TryKickPlayer(row->userId);
}

void PartyGameLobbyView::OnLeaveTrigger() {
  if (PartyGameLobbyPanel* frame = lobby.Get()) frame->OnLeaveTrigger();
}

void PartyGameLobbyView::Refresh() {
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
  // The rows share the column by the room's limit (every row built before the limit is known).
  const std::size_t limit = match.meta.maxPlayer > 0 ? static_cast<std::size_t>(match.meta.maxPlayer) : rows.size();
  if (std::clamp<std::size_t>(limit, 1, std::max<std::size_t>(rows.size(), 1)) != arranged_) ArrangeRows(limit);
  for (PartyGameLobbySubInfoPanel* form : {showMoreGUI.Get(), showLessGUI.Get()}) {
    if (form != nullptr) form->SetDisplay(match, static_cast<std::int32_t>(players.size()));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    PartyGameLobbyPlayerElement* row = rows[i].Get();
    if (row == nullptr) continue;
    LobbyActive(row->gameObject(), i < players.size());
    if (i >= players.size()) {
      row->userId.clear();
      continue;
    }
    const PartyGamePlayerLobbyInfo& player = players[i];
    if (row->userId != player.id && row->kickButton) row->kickButton->SetInteractable(true);
    row->userId = player.id;
    if (row->nameText) row->nameText->SetText(player.name);
    if (row->readyText) {
      row->readyText->SetText(LobbyText(player.isHost ? "Host" : player.isReady ? "Lobby_Ready" : "Lobby_NotReady"));
    }
    LobbyActive(row->hostIcon.Get(), player.isHost);
    // The host kicks any other player.
    if (row->kickButton) LobbyActive(row->kickButton->gameObject(), host && !player.isHost);
  }
  if (startButton) LobbyActive(startButton->gameObject(), host);
  if (settingButton) LobbyActive(settingButton->gameObject(), host);
  if (readyButton) LobbyActive(readyButton->gameObject(), !host);
  if (readyLabel) readyLabel->SetText(LobbyText(frame->ReadyButtonKey()));
}

std::string PartyGameLobbyView::Describe() const {
  PartyGameLobbyPanel* frame = lobby.Get();
  if (frame == nullptr) return "Lobby: none";
  std::string line = "Lobby: " + frame->RoomLine();
  for (const PartyGamePlayerLobbyInfo& player : frame->Rows()) {
    line += "; " + player.name + " " + (player.isHost ? "Host" : player.isReady ? "Ready" : "Not ready");
  }
  return line;
}

void PartyGameLobbyView::Update() { Refresh(); }

}  // namespace Lumaville

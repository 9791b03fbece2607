/*
 * Drives the lobby's buttons and builds its widgets. Start binds the clicks after the frame's own
 * Start; Ready and Unready share one handler, which flips isReady, redraws, updates the player's
 * card on the main panel and last tells OnReadyChanged. Which of the two buttons shows follows
 * from isReady, so the flag is changed before RefleshDisplay runs. The logo and the lobby
 * alternate: opening one closes the other.
 */
#include "games/board/spyfall/spyfall_lobby_panel.hpp"

#include <string>

#include "core/firebase_analytics_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_main_panel.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "games/board/spyfall/spyfall_player_panel.hpp"
#include "games/board/spyfall/spyfall_text_mode.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::Ref;
using spyfall_parts::PlaySfx;
using spyfall_parts::Show;
using spyfall_parts::Write;
using spyfall_parts::PanelObject;
using spyfall_parts::At;
using spyfall_parts::Over;
using spyfall_parts::Label;
using spyfall_parts::kMargin;
using spyfall_parts::kCardGap;
using spyfall_parts::kSideWidth;

}  // namespace

void SpyfallLobbyPanel::Start() {
  BoardGameLobbyPanel::Start();
  AddListener();
}

void SpyfallLobbyPanel::AddListener() {
  // Removing first lets AddListener run again, from Initialize and from Start, without one click
  // firing twice. That matters for readiness, where two flips would cancel out.
  for (lv::engine::ui::Button* button : {inviteButton.Get(), readyButton.Get(), unreadyButton.Get()}) {
    if (button != nullptr) button->onClick.RemoveAllListeners();
  }
  // The listeners hold a Ref and test it, so a click that arrives after the panel is destroyed
  // does nothing.
  const Ref<SpyfallLobbyPanel> self(this);
  if (inviteButton) inviteButton->onClick.AddListener([self] {
    if (self) self->OnInvite();
  });
  if (readyButton) readyButton->onClick.AddListener([self] {
    if (self) self->OnReady();
  });
  if (unreadyButton) unreadyButton->onClick.AddListener([self] {
    if (self) self->OnReady();
  });
  if (startButton) {
    startButton->onClick.RemoveAllListeners();
    startButton->onClick.AddListener([self] {
      if (self) self->OnStart();
    });
  }
}

void SpyfallLobbyPanel::Open() {
  RefleshDisplay();
  // The logo is closed only while it is active, so opening the lobby twice does not close it
  // twice.
  if (logo && logo->gameObject()->activeSelf()) logo->Close();
  BoardGameLobbyPanel::Open();
}

void SpyfallLobbyPanel::Close() {
  if (logo) logo->Open();
  BoardGameLobbyPanel::Close();
}

void SpyfallLobbyPanel::RefleshDisplay() {
  Show(startButton, false);
  Show(readyButton, false);
  Show(unreadyButton, false);
  Show(isReady ? unreadyButton : readyButton, true);
  Write(readyTextLabel, LocalizationSystem::GetSpyfallLocalized("Ready"));
  Write(unreadyTextLabel, LocalizationSystem::GetSpyfallLocalized("Unready"));
  Write(quitTextLabel, LocalizationSystem::GetSpyfallLocalized("Quit"));
}

// Sets the readiness from outside. OnReadyChanged is not called, so a value coming from the
// manager is not sent back to it as a click.
void SpyfallLobbyPanel::SetReadyDispaly(bool ready) {
  isReady = ready;
  RefleshDisplay();
}

SpyfallMainPanel* SpyfallLobbyPanel::MainPanel() {
  BoardGameExternalUIManager* ui = BoardGameExternalUIManager::Instance();
  // The cast gives null when the main panel belongs to another game, and callers must check for
  // that.
  return ui != nullptr && ui->mainPanel ? dynamic_cast<SpyfallMainPanel*>(ui->mainPanel.Get()) : nullptr;
}

void SpyfallLobbyPanel::OnReady() {
  // The sound goes by the readiness before the flip: leaving ready plays cancel, becoming ready
  // plays confirm.
  PlaySfx(isReady ? SfxEnum::cancel : SfxEnum::confirm);
  isReady = !isReady;
  RefleshDisplay();
  // The own card shows the change at once (none before the lobby data gave the player a card).
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->PlayerPanel) {
    if (main->PlayerPanel->initedPlayerSlot.count(PlayerData::UserId)) main->PlayerPanel->SetReadyStatus(PlayerData::UserId, isReady);
  }
  // Told last, so the listener finds the buttons and the card already showing the new state.
  if (OnReadyChanged) OnReadyChanged(isReady);
}

void SpyfallLobbyPanel::RequestQuit() {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                     FirebaseAnalyticsManager::EventCountType::LeaveSpyfall);
  PlaySfx(SfxEnum::cancel);
  BoardGameLobbyPanel::RequestQuit();
}

void SpyfallLobbyPanel::OnStart() {
  SpyfallGameManagerTextMode* manager = SpyfallGameManagerTextMode::Current();
  if (manager != nullptr && manager->IsCanStart()) manager->StartGame();
}

SpyfallLobbyPanel* SpyfallLobbyPanel::Build(lv::engine::Transform* parent) {
  // The logo beside the lobby, shown while the lobby is closed.
  auto* logo = PanelObject<ExternalPanel>("Logo", parent);
  ui::Text* logoTitle = setting_page::MakeText("Title", logo->gameObject()->transform());
  logoTitle->SetText("Spyfall");
  lv::engine::GameObject* object = lv::engine::GameObject::Create("Lobby", parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(false);
  auto* panel = object->AddComponent<SpyfallLobbyPanel>();
  panel->logo = logo;
  // Makes a button and, if a place for it is given, a label inside it. The start button passes
  // null and has no label.
  const auto button = [&](const std::string& name, lv::engine::Ref<lv::engine::ui::Text>* label) {
    lv::engine::ui::Button* made = setting_page::MakeButton(name, object->transform());
    if (label != nullptr) *label = setting_page::MakeText(name + "Label", made->gameObject()->transform());
    return made;
  };
  panel->readyButton = button("Ready", &panel->readyTextLabel);
  panel->unreadyButton = button("Unready", &panel->unreadyTextLabel);
  panel->quitButton = button("Quit", &panel->quitTextLabel);
  panel->inviteButton = button("Invite", &panel->inviteTextLabel);
  panel->startButton = button("Start", nullptr);
  // The logo in the bottom band's left corner; the lobby's buttons in a row across the bottom band (Ready and
  // Unready take turns in the first place).
  At(logo, {0, 0}, {kMargin, kMargin}, {kSideWidth, 120});
  Over(Label(logoTitle, 56));
  Over(object);
  const lv::engine::Vector2 buttonSize{260, 72};
  const float step = buttonSize.x + kCardGap;
  lv::engine::ui::Button* row[] = {panel->readyButton.Get(), panel->startButton.Get(), panel->inviteButton.Get(),
                                   panel->quitButton.Get()};
  // Subtracting 1.5 centres four places on the middle: the factors are -1.5, -0.5, 0.5 and 1.5,
  // each times the button's 260 plus one gap. Start keeps the second place even while hidden, so
  // the others do not move.
  for (int i = 0; i < 4; ++i) At(row[i], {0.5f, 0}, {(i - 1.5f) * step, kMargin}, buttonSize);
  // Same factor as index 0, which puts Unready exactly on Ready's place.
  At(panel->unreadyButton.Get(), {0.5f, 0}, {-1.5f * step, kMargin}, buttonSize);
  for (auto* label : {panel->readyTextLabel.Get(), panel->unreadyTextLabel.Get(), panel->quitTextLabel.Get(),
                      panel->inviteTextLabel.Get()}) {
    if (label != nullptr) Over(Label(label, 28));
  }
  return panel;
}

}  // namespace Lumaville

/*
 * Builds one form of the lobby's room line, binds its button and fills its two texts. A new form
 * is inactive and its button has no action, so one of the two Initialize calls must follow Build;
 * two forms become a pair when each is given the other. SetDisplay writes only to the form it is
 * called on, so a caller that holds a pair has to update both.
 */
#include "games/party/party_game_lobby_sub_info_panel.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "protocol/party_game_records.hpp"
#include "social/chat/profanity_checker.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

PartyGameLobbySubInfoPanel* PartyGameLobbySubInfoPanel::Build(const std::string& name, lv::engine::Transform* parent,
                                                              bool expanded) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  auto* panel = object->AddComponent<PartyGameLobbySubInfoPanel>();
  panel->titleText = setting_page::MakeText("Title", object->transform());
  panel->titleText->SetFontSize(26);
  setting_page::PlacePart(panel->titleText.Get(), {0, 1}, {16, -8}, {440, 36});
  panel->roomNameText = setting_page::MakeText("RoomName", object->transform());
  panel->roomNameText->SetFontSize(30);
  setting_page::PlacePart(panel->roomNameText.Get(), {0, 0}, {16, 8}, {440, 40});
  // The button's object names its icon.
  panel->nagativeViewButton = setting_page::MakeButton(expanded ? "HidePanel" : "ShowPanel", object->transform());
  setting_page::PlacePart(panel->nagativeViewButton.Get(), {1, 0.5f}, {-12, 0}, {72, 72});
  object->SetActive(false);
  return panel;
}

void PartyGameLobbySubInfoPanel::Initialize(PartyGameLobbySubInfoPanel* variant) {
  m_variant = variant;
  // The listener holds a Ref and tests it at each click, so a panel that no longer resolves is
  // skipped.
  lv::engine::Ref<PartyGameLobbySubInfoPanel> self(this);
  Initialize([self] {
    if (PartyGameLobbySubInfoPanel* panel = self.Get()) panel->OnTriggerNagativeView();
  });
}

void PartyGameLobbySubInfoPanel::Initialize(std::function<void()> action) {
  if (!nagativeViewButton) return;
  // Cleared first so that a second Initialize replaces the action; otherwise one click would run
  // both.
  nagativeViewButton->onClick.RemoveAllListeners();
  nagativeViewButton->onClick.AddListener(std::move(action));
}

void PartyGameLobbySubInfoPanel::OnTriggerNagativeView() {
  PartyGameLobbySubInfoPanel* variant = m_variant.Get();
  // Without a partner the form stays open, as closing it would leave no form on screen.
  if (variant == nullptr) return;
  variant->Open();
  Close();
}

std::string PartyGameLobbySubInfoPanel::RoomLine(const std::string& matchName, std::int32_t playerCount,
                                                 std::int32_t maxPlayer) {
  // Only the name is filtered; the numbers are printed unchecked, so a limit of 0 gives
  // "Room-(1/0)".
  return ProfanityChecker::Censoring(matchName) + "-(" + std::to_string(playerCount) + "/" + std::to_string(maxPlayer) +
         ")";
}

void PartyGameLobbySubInfoPanel::SetDisplay(const PartyGameMatchData& matchData, std::int32_t playerCount) {
  const std::string title = LocalizationSystem::GetPartyGameLocalized("Lobby");
  if (titleText) titleText->SetText(title);
  if (roomNameText) roomNameText->SetText(RoomLine(matchData.meta.matchName, playerCount, matchData.meta.maxPlayer));
  lv::engine::Debug::Log("Update display <" + gameObject()->name() + "> titleText <" + title + ">");
}

}  // namespace Lumaville

/*
 * Builds and fills the end screen of a round. Build makes the object tree, including the card
 * template from which AddPlayerSlot takes pooled cards. Each card taken binds its own children,
 * shows its player and starts an avatar load. createdSlots holds the cards in use, so
 * ClearWinnerPlayerSlot must run before another round's players are added, or the old cards stay
 * beside the new ones.
 */
#include "games/board/spyfall/spyfall_result_panel.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"
#include "social/chat/profanity_checker.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::Ref;
using spyfall_parts::Show;
using spyfall_parts::Write;
using spyfall_parts::Holder;
using spyfall_parts::PanelObject;
using spyfall_parts::MakeImage;
using spyfall_parts::MakeRawImage;
using spyfall_parts::At;
using spyfall_parts::Over;
using spyfall_parts::Label;
using spyfall_parts::kMargin;
using spyfall_parts::PartOf;
using spyfall_parts::ObjectPartOf;
using spyfall_parts::TakeCard;
using spyfall_parts::ReturnCard;

}  // namespace

// ---- result

void SpyfallPlayerGameResultSlot::BindParts() {
  textName = PartOf<ui::Text>(this, "Name");
  imageFrame = PartOf<ui::Image>(this, "Color");
  loadingMask = ObjectPartOf(this, "Loading");
  playerAvatarUi = PartOf<ui::RawImage>(this, "Avatar");
}

// The parts are bound first because the writes below go through them, and playerInfo is stored
// before the load, which reads its id.
void SpyfallPlayerGameResultSlot::SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor) {
  BindParts();
  playerInfo = shown;
  Write(textName, Spyfall::ResultName(shown));
  if (imageFrame) imageFrame->SetColor(playerColor);
  // A card that still has a load cancels it, so that the picture of its previous player does not
  // arrive late; a card without one creates it.
  if (loadAction) {
    loadAction.Cancel();
  } else {
    loadAction.Create();
  }
  LoadAvatarDisplay().Forget();
}

// Puts the mask up at once and hands the loader's task back to the caller. The callback takes the
// mask down, but tests self first, as the card may be gone by the time the picture is there.
lv::engine::Task<void> SpyfallPlayerGameResultSlot::LoadAvatarDisplay() {
  Show(loadingMask, true);
  const Ref<SpyfallPlayerGameResultSlot> self(this);
  std::function<void()> loaded = [self] {
    if (self) Show(self->loadingMask, false);
  };
  return LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo.id, playerAvatarUi,
                               std::move(loaded));
}

void SpyfallResultPanel::Open() {
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Game_Result"));
  Write(villagerWinnerLabel, LocalizationSystem::GetSpyfallLocalized("Villager_Win"));
  Write(SpyWinnerLabel, LocalizationSystem::GetSpyfallLocalized("Spy_Win"));
  Write(villagerTeamLabel, LocalizationSystem::GetSpyfallLocalized("Villager"));
  Write(spyTeamLabel, LocalizationSystem::GetSpyfallLocalized("Spy"));
  BoardGameResultPanel::Open();
}

lv::engine::GameObject* SpyfallResultPanel::GetWindow(SpyfallPlayerRole role) const {
  if (role == SpyfallPlayerRole::Spy) return spyWindow.Get();
  if (role == SpyfallPlayerRole::villager) return villangerWindow.Get();
  return nullptr;
}

lv::engine::GameObject* SpyfallResultPanel::GetContainer(SpyfallPlayerRole role) const {
  if (role == SpyfallPlayerRole::Spy) return spyContainer.Get();
  if (role == SpyfallPlayerRole::villager) return villangerContainer.Get();
  return nullptr;
}

// Both banners are hidden before one is shown, so a second call with the other role does not leave
// two visible. A role without a window leaves both hidden.
void SpyfallResultPanel::ShowWinnerRole(SpyfallPlayerRole winnerRole) {
  Show(villangerWindow, false);
  Show(spyWindow, false);
  if (GameObject* window = GetWindow(winnerRole)) window->SetActive(true);
}

void SpyfallResultPanel::SetKeywordRoleDisplay(const std::string& villageKeyword, const std::string& spyKeyword) {
  Write(villageKey, villageKeyword);
  Write(spyKey, spyKeyword);
}

void SpyfallResultPanel::AddPlayerSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor) {
  GameObject* column = GetContainer(playerInfo.role);
  // A player whose role has no column is left out before a card is taken, so no card has to go
  // back.
  if (column == nullptr) return;
  SpyfallPlayerGameResultSlot* slot = TakeCard(slotTemplate, Ref<GameObject>(column));
  if (slot == nullptr) return;
  lv::engine::Transform* at = slot->gameObject()->transform();
  // A pooled card can carry the transform of an earlier use, so the scale comes from the template
  // and the rotation is reset.
  at->SetLocalScale(slotTemplate->gameObject()->transform()->localScale());
  at->SetLocalRotation(lv::engine::Quaternion::identity());
  slot->SetInfo(playerInfo, playerColor);
  createdSlots.emplace_back(slot);
}

// Returns the cards of both teams, under the template they were taken with. Emptying the list
// keeps a second call from returning a card twice.
void SpyfallResultPanel::ClearWinnerPlayerSlot() {
  for (const Ref<SpyfallPlayerGameResultSlot>& slot : createdSlots) ReturnCard(slotTemplate, slot.Get());
  createdSlots.clear();
}

// The child names tie this to BindParts and to the Find calls below, which look the parts up by
// the same strings: rename a child in all of these places.
SpyfallResultPanel* SpyfallResultPanel::Build(lv::engine::Transform* parent) {
  auto* panel = PanelObject<SpyfallResultPanel>("Result", parent);
  lv::engine::Transform* at = panel->gameObject()->transform();
  panel->headerLabel = setting_page::MakeText("Header", at);
  panel->villangerWindow = Holder("VillagerWin", at, false);
  panel->villagerWinnerLabel = setting_page::MakeText("Label", panel->villangerWindow->transform());
  panel->spyWindow = Holder("SpyWin", at, false);
  panel->SpyWinnerLabel = setting_page::MakeText("Label", panel->spyWindow->transform());
  GameObject* villagers = Holder("Villagers", at);
  panel->villagerTeamLabel = setting_page::MakeText("Team", villagers->transform());
  panel->villageKey = setting_page::MakeText("Word", villagers->transform());
  panel->villangerContainer = Holder("Players", villagers->transform());
  GameObject* spies = Holder("Spies", at);
  panel->spyTeamLabel = setting_page::MakeText("Team", spies->transform());
  panel->spyKey = setting_page::MakeText("Word", spies->transform());
  panel->spyContainer = Holder("Players", spies->transform());
  GameObject* card = Holder("SpyfallPlayerGameResultSlot", at, false);
  auto* slot = card->AddComponent<SpyfallPlayerGameResultSlot>();
  MakeImage("Color", card->transform());
  MakeRawImage("Avatar", card->transform());
  Holder("Loading", card->transform(), false);
  setting_page::MakeText("Name", card->transform());
  // Has to follow the making of the children, because it finds them by name.
  slot->BindParts();
  panel->slotTemplate = slot;
  // Over the screen: the header and the winners' banner at the top, each team's players in its
  // half below, each card with its avatar's picture large over its name.
  Over(panel);
  panel->gameObject()->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
  panel->gameObject()->AddComponent<setting_page::ArrangeLater>();
  At(Label(panel->headerLabel.Get(), 40), {0.5f, 1}, {0, -16}, {1000, 60});
  // Both banners share one rectangle, as ShowWinnerRole shows one at a time. The header ends at 16
  // + 60 = 76, the banner runs from 84 to 144, and the team halves start at 168.
  for (GameObject* banner : {panel->villangerWindow.Get(), panel->spyWindow.Get()}) At(banner, {0.5f, 1}, {0, -84}, {1000, 60});
  Over(Label(panel->villagerWinnerLabel.Get(), 36));
  Over(Label(panel->SpyWinnerLabel.Get(), 36));
  const lv::engine::Vector2 half{900, 860};
  At(villagers, {0, 1}, {kMargin + 36, -168}, half);
  At(spies, {1, 1}, {-kMargin - 36, -168}, half);
  for (GameObject* team : {villagers, spies}) {
    lv::engine::Transform* t = team->transform();
    At(Label(t->Find("Team")->gameObject()->GetComponent<ui::Text>(), 32), {0.5f, 1}, {0, 0}, {half.x, 48});
    At(Label(t->Find("Word")->gameObject()->GetComponent<ui::Text>(), 28), {0.5f, 1}, {0, -52}, {half.x, 44});
    // The column gets what the two labels leave of the half: the word ends at 52 + 44 = 96, the
    // players start at 108 and have 860 - 108 = 752 of height.
    At(t->Find("Players")->gameObject(), {0.5f, 1}, {0, -108}, {half.x, half.y - 108});
  }
  At(card, {0.5f, 0.5f}, {0, 0}, {200, 250});
  Over(card->transform()->Find("Color")->gameObject());
  At(card->transform()->Find("Avatar")->gameObject(), {0.5f, 1}, {0, -10}, {180, 180});
  // The same rectangle as the avatar, so the mask lies on the picture. Both end 190 down the card,
  // and the name starts at 250 - 8 - 44 = 198.
  At(card->transform()->Find("Loading")->gameObject(), {0.5f, 1}, {0, -10}, {180, 180});
  At(Label(card->transform()->Find("Name")->gameObject()->GetComponent<ui::Text>(), 24), {0.5f, 0}, {0, 8}, {190, 44});
  return panel;
}

}  // namespace Lumaville

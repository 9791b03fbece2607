/*
 * Fills and drives one row of the wedding lobby's list. A row is a pooled copy of the template
 * built here: the lobby gives it a record, the record's own texts are written at once, and the
 * couple's line follows after two name lookups. Because the row may serve another match by then,
 * the late text is checked against the id in Data. Clicks toggle the row and are reported to the
 * lobby, which holds the real selection.
 */
#include "social/marriage/wedding_match.hpp"

#include <utility>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "social/marriage/wedding_lobby.hpp"
#include "social/marriage/wedding_lobby_browse_panel.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

// A row's colour, and the light laid over the chosen one.
constexpr lv::engine::Color kRowColor{0.24f, 0.29f, 0.42f, 1};
constexpr lv::engine::Color kSelectedColor{1, 0.85f, 0.35f, 0.3f};

// The anchor names the corner of the row the label hangs from, so the signs of the offset follow
// it: negative x at a right corner, negative y at a top one.
lv::engine::ui::Text* RowLabel(const std::string& name, lv::engine::Transform* parent, lv::engine::Vector2 anchor,
                               lv::engine::Vector2 offset, lv::engine::Vector2 size, float fontSize,
                               lv::engine::ui::TextAnchor alignment) {
  lv::engine::ui::Text* text = setting_page::MakeText(name, parent);
  setting_page::Place(text->GetComponent<lv::engine::RectTransform>(), anchor, offset, size);
  text->SetFontSize(fontSize);
  text->SetAlignment(alignment);
  return text;
}

void SetRowText(const lv::engine::Ref<lv::engine::ui::Text>& text, const std::string& shown) {
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(shown);
}

}  // namespace

// Called each time the row is taken from the pool, hence the clearing of old listeners. Data must
// be set before SetDisplay starts, which compares against it. The selected mark is not reset here;
// the lobby clears it when the row is given back.
void WeddingMatch::InitializeWeddingMatch(WeddingMatchInfo info) {
  Data = std::move(info);
  if (lv::engine::ui::Button* button = selectButton.Get()) {
    button->onClick.RemoveAllListeners();
    lv::engine::Ref<WeddingMatch> self(this);
    button->onClick.AddListener([self] {
      if (WeddingMatch* row = self.Get()) row->OnSelect();
    });
  }
  SetDisplay(lv::engine::Ref<WeddingMatch>(this), Data).Forget();
}

void WeddingMatch::SetSelect(bool selected) {
  isSelected = selected;
  if (lv::engine::GameObject* light = selectImage.Get()) light->SetActive(selected);
}

void WeddingMatch::OnSelect() {
  // Read before the lobby is called, because OnSelectMatch unselects the rows, this one included;
  // read afterwards, a second click on a chosen row could not turn it off.
  const bool selected = !isSelected;
  if (WeddingLobbyBrowsePanel* lobby = Lobby.Get()) {
    if (selected) {
      lobby->OnSelectMatch(Data);
    } else {
      lobby->OnSelectMatch(std::nullopt);
    }
  }
  SetSelect(selected);
}

// The two kinds of match differ only in the text key, chosen by zone id: "zone_wedding02" takes
// the party wording, any other zone the wedding wording.
std::string WeddingMatch::PlayerLine(const WeddingMatchInfo& info, const std::string& first,
                                     const std::string& second) {
  const std::string_view key = info.zoneId == WeddingLobby::PartyMatchZoneId
                                   ? "marriage_wedding_party_lobby_default_name"
                                   : "marriage_wedding_create_lobby_default_name";
  return LocalizationSystem::GetTextFormat(key, first, second);
}

std::string WeddingMatch::MemberLine(const WeddingMatchInfo& info) {
  return std::to_string(info.population) + "/" + std::to_string(WeddingLobby::MaxPlayer);
}

// A missing owner gives an empty name without asking the server. The record is taken by value so
// that its owner ids outlive the wait.
lv::engine::Task<std::string> WeddingMatch::GetDisplayName(WeddingMatchInfo info, std::size_t index) {
  if (index >= info.owners.size()) co_return std::string();
  std::string name = co_await NetworkService::GetUserDisplayNameFromUserId(info.owners[index]);
  co_return name;
}

lv::engine::Task<void> WeddingMatch::SetDisplay(lv::engine::Ref<WeddingMatch> row, WeddingMatchInfo info) {
  // The record's own texts at once; the couple's line once both names are known.
  if (WeddingMatch* shown = row.Get()) {
    SetRowText(shown->roomIdText, info.id);
    SetRowText(shown->roomNameText, info.matchName);
    SetRowText(shown->memberText, MemberLine(info));
  }
  // The names are asked for one after the other, so the line appears only when both are in.
  const std::string first = co_await GetDisplayName(info, 0);
  const std::string second = co_await GetDisplayName(info, 1);
  WeddingMatch* shown = row.Get();
  // A row taken again for another record meanwhile keeps that record's names.
  if (shown == nullptr || shown->Data.id != info.id) co_return;
  SetRowText(shown->playerText, PlayerLine(info, first, second));
}

// The row: its button over the whole of it, the couple's line and the wedding's name along its
// top, the wedding's id and the players along its bottom; the light over a chosen row.
WeddingMatch* WeddingMatch::BuildTemplate(lv::engine::Transform* parent, float width) {
  namespace ui = lv::engine::ui;
  // The two lines take 8 + 52 + 44 + 6 = 110 of the row's height. Across, the labels use 0.62 and
  // 0.32 of the width: at 1160 that is 719.2 and 371.2, which with the 20 margins leaves 29.6
  // between them.
  lv::engine::GameObject* object = lv::engine::GameObject::Create("WeddingMatch", parent);
  object->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({width, kHeight});
  auto* row = object->AddComponent<WeddingMatch>();
  ui::Button* button = setting_page::MakeButton("Select", object->transform());
  setting_page::Fill(button->GetComponent<lv::engine::RectTransform>());
  button->GetComponent<ui::Image>()->SetColor(kRowColor);
  row->selectButton = button;
  lv::engine::Transform* at = button->transform();
  row->playerText = RowLabel("Couple", at, {0, 1}, {20, -8}, {width * 0.62f, 52}, 30, ui::TextAnchor::MiddleLeft);
  row->roomNameText = RowLabel("Name", at, {1, 1}, {-20, -8}, {width * 0.32f, 52}, 26, ui::TextAnchor::MiddleRight);
  row->roomIdText = RowLabel("Id", at, {0, 0}, {20, 6}, {width * 0.62f, 44}, 22, ui::TextAnchor::MiddleLeft);
  row->memberText = RowLabel("Players", at, {1, 0}, {-20, 6}, {width * 0.32f, 44}, 26, ui::TextAnchor::MiddleRight);
  lv::engine::GameObject* light = setting_page::MakePage("Selected", object->transform());
  setting_page::Fill(light->GetComponent<lv::engine::RectTransform>());
  auto* glow = light->AddComponent<ui::Image>();
  glow->SetColor(kSelectedColor);
  // The light covers the whole row above the button, so it must let clicks through or a chosen row
  // could not be unselected.
  glow->SetRaycastTarget(false);
  light->SetActive(false);
  row->selectImage = light;
  // The template stays inactive; the lobby activates each copy when it places it.
  object->SetActive(false);
  return row;
}

// Points a copied row's references at its own children; without it the copy would write to the
// template's labels. A new field that refers to a child must be added here. Lobby is left out
// because it lies outside the row and is set at each use.
void WeddingMatch::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  roomNameText = remap(roomNameText);
  roomIdText = remap(roomIdText);
  playerText = remap(playerText);
  memberText = remap(memberText);
  selectButton = remap(selectButton);
  selectImage = lv::engine::Ref<lv::engine::GameObject>(remap.Map(selectImage.Get()));
}

}  // namespace Lumaville

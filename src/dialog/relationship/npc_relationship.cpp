/*
 * Builds the NPC list and its row of page buttons on opening, then shows one NPC at a time. Page
 * taps and the first showing both go through SetupPage, which writes the texts and then settles
 * the portrait. Names and points are read at each change of NPC, while portrait data is worked out
 * once per opening and kept in the NPC's entry. The snap buttons only change a normalised scroll
 * position, which ShowPageScroll turns into button positions.
 */
#include "dialog/relationship/npc_relationship.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/format.hpp"
#include "data/character_spine_data.hpp"
#include "data/game_database.hpp"
#include "data/npc_data_container.hpp"
#include "data/records/npc_records.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/dialog_town.hpp"
#include "dialog/relationship/relationship.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

void SetTextOf(lv::engine::ui::Text* text, const std::string& value) {
  if (text != nullptr) text->SetText(value);
}

// Rounded to two decimals, halves to even (as the scroll's position is compared).
double RoundTwoDecimals(double value) { return std::nearbyint(value * 100.0) / 100.0; }

}  // namespace

// pageIds_ and pages_ run in parallel, so the index found in one is used in the other; add to and
// clear both together. The pointer returned is good only until InitNpcData or WhenClose changes
// the lists.
const NPCRelationship::NpcDefineData* NPCRelationship::Find(const std::string& npcId) const {
  const auto it = std::find(pageIds_.begin(), pageIds_.end(), npcId);
  return it == pageIds_.end() ? nullptr : &pages_[static_cast<std::size_t>(it - pageIds_.begin())];
}

// The data must come first, since InitPageView makes its buttons from pageIds_ and shows the first
// of them.
void NPCRelationship::WhenOpen() {
  NavigationNode::WhenOpen();
  InitNpcData();
  InitPageView();
}

void NPCRelationship::WhenClose() {
  portraitSprite_.clear();
  avatarShown_ = false;
  pageIds_.clear();
  pages_.clear();
  currentPageId_.clear();
  NavigationNode::WhenClose();
}

void NPCRelationship::InitNpcData() {
  pageIds_.clear();
  pages_.clear();
  // SetupPage returns early for the id held here, so a leftover id equal to the first NPC's would
  // keep the new opening from filling the screen.
  currentPageId_.clear();
  displayDataLoads_ = 0;
  const NpcDataContainer& npcs = DialogTown::Database().NpcDataContainer();
  for (const auto& npc : npcs.NpcDatas()) {
    if (!npc || !npc->isShowInRelation) continue;
    // Only the first entry of a repeated id is kept; lookups stop at the first match, so a second
    // could not be reached.
    if (std::find(pageIds_.begin(), pageIds_.end(), npc->id) != pageIds_.end()) continue;
    NpcDefineData entry;
    entry.npcData = npc;
    entry.maxRelationshipPoint = npcs.GetMaxRelationShipPoint(npc->relationshipId);
    pageIds_.push_back(npc->id);
    pages_.push_back(std::move(entry));
  }
}

void NPCRelationship::InitPageView() {
  if (pageIds_.empty()) {
    lv::engine::Debug::LogWarning("There is no npc data");
    return;
  }
  // The division is cut down to whole buttons: 480 / 120 gives 4, and the template's 1620 / 240 =
  // 6.75 gives 6. A cell width of 0 gives 0, which makes both snap buttons do nothing.
  maxDisplayPageItem_ = pageCellWidth > 0 ? static_cast<std::int32_t>(pageListWidth / pageCellWidth) : 0;
  scrollPosition_ = 0;
  if (pageContent) {
    // The old buttons are gathered before any is destroyed, so the walk by index does not depend
    // on how Destroy changes the child list.
    std::vector<lv::engine::GameObject*> old;
    for (int i = 0; i < pageContent->childCount(); ++i) old.push_back(pageContent->GetChild(i)->gameObject());
    for (lv::engine::GameObject* child : old) lv::engine::Object::Destroy(child);
    for (std::size_t page = 0; page < pageIds_.size(); ++page) {
      lv::engine::ui::Button* button = setting_page::MakeButton("Page" + std::to_string(page + 1), pageContent.Get());
      // The listener outlives this loop, so it holds its own copy of the id and a Ref that turns
      // null once the screen is gone.
      lv::engine::Ref<NPCRelationship> self(this);
      const std::string npcId = pageIds_[page];
      // Each page's button reads its character's name.
      setting_page::Place(button->GetComponent<lv::engine::RectTransform>(), {0, 0.5f}, {0, 0},
                          {pageCellWidth - 10, 80});
      lv::engine::ui::Text* label = setting_page::MakeText("Label", button->transform());
      setting_page::Fill(label->GetComponent<lv::engine::RectTransform>(), 6);
      label->SetFontSize(24);
      label->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
      label->SetText(LocalizationSystem::GetNpcName(npcId));
      button->onClick.AddListener([self, npcId] {
        if (self) self->SetupPage(npcId);
      });
    }
  }
  // Every button was placed at x 0 above; this call spreads them one cell apart.
  ShowPageScroll();
  SetupPage(pageIds_.front());
  lv::engine::Ref<NPCRelationship> self(this);
  // This method runs at each opening, and without the removal a tap after the second opening would
  // scroll twice.
  if (snapLeft) snapLeft->onClick.RemoveAllListeners();
  if (snapRight) snapRight->onClick.RemoveAllListeners();
  if (snapLeft) snapLeft->onClick.AddListener([self] {
    if (self) self->SnapLeft();
  });
  if (snapRight) snapRight->onClick.AddListener([self] {
    if (self) self->SnapRight();
  });
}

void NPCRelationship::SetupPage(const std::string& npcId) {
  // Tapping the page already shown does no work, which also means that points gained meanwhile
  // appear only after another page has been shown or the screen reopened.
  if (npcId == currentPageId_) return;
  currentPageId_ = npcId;
  DisplayTextData(npcId);
  DisplayNpcData(npcId);
}

void NPCRelationship::DisplayTextData(const std::string& npcId) {
  const NpcDefineData* entry = Find(npcId);
  if (entry == nullptr || !entry->npcData) return;
  SetTextOf(npcName.Get(), LocalizationSystem::GetNpcName(npcId));
  const std::int32_t max = entry->maxRelationshipPoint;
  // Points beyond the ladder's top are capped, so 130 points on a ladder of 100 read "100/100"
  // with a full bar.
  const std::int32_t points = std::min(max, Relationship::GetRelationshipPoint(entry->npcData->relationshipId));
  // A ladder without points above 0 shows "0/0" with an empty bar.
  if (relationshipPointFill) {
    relationshipPointFill->SetFillAmount(max > 0 ? static_cast<float>(points) / static_cast<float>(max) : 0.0f);
  }
  SetTextOf(relationshipPointText.Get(), lv::Format(MaxPointDisplayFormat, points, max));
  SetTextOf(npcDesc.Get(), LocalizationSystem::GetNpcDescription(npcId));
  SetTextOf(likeDesc.Get(), LocalizationSystem::GetNpcLike(npcId));
  SetTextOf(dislikeDesc.Get(), LocalizationSystem::GetNpcDislike(npcId));
  SetTextOf(infoDesc.Get(), lv::Format(TextColorFormatRecord, LocalizationSystem::GetNpcPersonalRecord(npcId)) + "\n\n" +
                                lv::Format(TextColorFormatPosition, LocalizationSystem::GetNpcPosition(npcId)));
}

void NPCRelationship::DisplayNpcData(const std::string& npcId) {
  const auto it = std::find(pageIds_.begin(), pageIds_.end(), npcId);
  if (it == pageIds_.end()) return;
  NpcDefineData& entry = pages_[static_cast<std::size_t>(it - pageIds_.begin())];
  // The skin depends on finished quests, but the result is kept until the lists are rebuilt. A
  // quest finished while the screen is open does not change a portrait already worked out.
  if (!entry.isInit) {
    ++displayDataLoads_;
    std::string skinId;
    const auto finished = [](std::string_view questId) {
      return DialogManager::Instance().IsQuestFinished(std::string(questId));
    };
    std::shared_ptr<const CharacterSpineData> spine;
    entry.hasAvatar = DialogTown::Database().NpcDataContainer().TryGetCharacterAvatarData(npcId, entry.avatarData,
                                                                                          spine, skinId, finished);
    if (entry.hasAvatar) {
      entry.spineData = spine;
    } else if (!skinId.empty()) {
      // The lookup can name a skin without yielding an avatar; that skin's picture then serves as
      // the portrait.
      entry.sprite = "npc/" + skinId + ".png";
    }
    entry.isInit = true;
  }
  // The avatar when the NPC has one, else its picture, else the default avatar.
  avatarShown_ = entry.hasAvatar || entry.sprite.empty();
  portraitSprite_ = entry.hasAvatar ? std::string() : entry.sprite;
}

void NPCRelationship::SnapLeft() {
  const auto count = static_cast<std::int32_t>(pageIds_.size());
  // Besides skipping a list that fits, this keeps the divisor below above zero.
  if (maxDisplayPageItem_ <= 0 || count <= maxDisplayPageItem_) return;
  // Position 1 stands for count - max cells of travel, so one screen of max cells is this fraction
  // of it. With 20 pages and 4 visible the step is 4 / 16 = 0.25; at a cell width of 120 the
  // overflow is 2400 - 480 = 1920, and a quarter of that is 480, the list's width.
  const double step = static_cast<double>(maxDisplayPageItem_) / static_cast<double>(count - maxDisplayPageItem_);
  // Rounding lets a position such as 0.004 count as the left end, so a tap there does nothing.
  if (RoundTwoDecimals(scrollPosition_) <= 0) return;
  scrollPosition_ = scrollPosition_ - step < 0 ? 0 : scrollPosition_ - step;
  ShowPageScroll();
}

void NPCRelationship::SnapRight() {
  const auto count = static_cast<std::int32_t>(pageIds_.size());
  if (maxDisplayPageItem_ <= 0 || count <= maxDisplayPageItem_) return;
  const double step = static_cast<double>(maxDisplayPageItem_) / static_cast<double>(count - maxDisplayPageItem_);
  // The mirror of the test in SnapLeft: 0.996 rounds to 1 and counts as the right end.
  if (RoundTwoDecimals(scrollPosition_) >= 1) return;
  // The last step is cut short at the end. With 9 pages and 4 visible the step is 0.8, so two taps
  // go from 0 to 0.8 and then to 1 instead of 1.6.
  scrollPosition_ = scrollPosition_ + step > 1 ? 1 : scrollPosition_ + step;
  ShowPageScroll();
}

void NPCRelationship::ShowPageScroll() {
  if (!pageContent) return;
  // The row of pages slides by the part of it the list cannot show, as far as the position says.
  const float overflow = std::max(0.0f, pageCellWidth * static_cast<float>(pageContent->childCount()) - pageListWidth);
  // With 10 cells of 240 in a list of 1620 the overflow is 780; at position 0.5 the shift is 390,
  // so the first button stands at -390 and the fourth at 330. When all buttons fit, the overflow
  // is 0 and the row stays put.
  const float shift = overflow * static_cast<float>(scrollPosition_);
  for (int i = 0; i < pageContent->childCount(); ++i) {
    if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(pageContent->GetChild(i))) {
      rect->SetAnchoredPosition({pageCellWidth * static_cast<float>(i) - shift, 0});
    }
  }
}

namespace {

// On the 1920 x 1080 canvas: the character's name at the top left and the close button at the
// top right; under the name the relationship's points and bar, the description and the info; at
// the right what the character likes and dislikes; the characters' pages in a row at the bottom
// between the arrows that slide it.
void LayOutRelationship(NPCRelationship& panel, lv::engine::GameObject* bar) {
  using lv::engine::ui::TextAnchor;
  const auto text = [](lv::engine::ui::Text* t, lv::engine::Vector2 anchor, lv::engine::Vector2 at,
                       lv::engine::Vector2 size, float font, TextAnchor align) {
    if (t == nullptr) return;
    setting_page::Place(t->GetComponent<lv::engine::RectTransform>(), anchor, at, size);
    t->SetFontSize(font);
    t->SetAlignment(align);
  };
  text(panel.npcName.Get(), {0, 1}, {60, -36}, {900, 70}, 44, TextAnchor::MiddleLeft);
  setting_page::Place(panel.closeButton->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-40, -30}, {90, 90});
  text(panel.relationshipPointText.Get(), {0, 1}, {60, -130}, {800, 50}, 28, TextAnchor::MiddleLeft);
  setting_page::Place(bar->GetComponent<lv::engine::RectTransform>(), {0, 1}, {60, -190}, {800, 36});
  text(panel.npcDesc.Get(), {0, 1}, {60, -250}, {800, 300}, 26, TextAnchor::UpperLeft);
  text(panel.infoDesc.Get(), {0, 1}, {60, -570}, {800, 250}, 24, TextAnchor::UpperLeft);
  text(panel.likeDesc.Get(), {1, 1}, {-60, -150}, {760, 320}, 26, TextAnchor::UpperLeft);
  text(panel.dislikeDesc.Get(), {1, 1}, {-60, -500}, {760, 320}, 26, TextAnchor::UpperLeft);
  setting_page::Place(panel.snapLeft->GetComponent<lv::engine::RectTransform>(), {0, 0}, {40, 40}, {90, 90});
  setting_page::Place(panel.snapRight->GetComponent<lv::engine::RectTransform>(), {1, 0}, {-40, 40}, {90, 90});
  panel.pageCellWidth = 240;
  // Leaves 150 on each side of the canvas, enough for the snap buttons, which take 40 + 90 = 130.
  // The result, 1620, replaces the field's default and is what InitPageView divides by the cell
  // width.
  panel.pageListWidth = 1920 - 2 * 150;
  setting_page::Place(panel.pageContent->gameObject()->GetComponent<lv::engine::RectTransform>(), {0, 0}, {150, 45},
                      {panel.pageListWidth, 80});
}

}  // namespace

// Makes the root, the panel component and then each child, storing every child in the panel's
// field as it goes. The page buttons and the snap listeners are left to InitPageView, since they
// depend on the NPC data at opening.
lv::engine::GameObject* NPCRelationship::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::NPCRelationship)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  // Anchors from 0 to 1 tie the root to its parent's full area.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<NPCRelationship>();
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  panel->npcName = setting_page::MakeText("Name", at);
  panel->relationshipPointText = setting_page::MakeText("Points", at);
  GameObject* bar = GameObject::Create("PointsBar", at);
  bar->AddComponent<lv::engine::RectTransform>();
  auto* fill = bar->AddComponent<lv::engine::ui::Image>();
  fill->SetColor({0.95f, 0.45f, 0.6f, 1});
  // DisplayTextData drives the bar through the fill amount alone, so the image is made a
  // horizontally filled one.
  fill->SetType(lv::engine::ui::Image::Type::Filled);
  fill->SetFillMethod(lv::engine::ui::Image::FillMethod::Horizontal);
  panel->relationshipPointFill = fill;
  panel->npcDesc = setting_page::MakeText("Description", at);
  panel->infoDesc = setting_page::MakeText("Info", at);
  panel->likeDesc = setting_page::MakeText("Likes", at);
  panel->dislikeDesc = setting_page::MakeText("Dislikes", at);
  GameObject* pages = GameObject::Create("Pages", at);
  pages->AddComponent<lv::engine::RectTransform>();
  // Clips the buttons that ShowPageScroll slides past either end of the list.
  pages->AddComponent<lv::engine::ui::RectMask2D>();
  panel->pageContent = pages->transform();
  panel->snapLeft = setting_page::MakeButton("PreviousPage", at);
  panel->snapRight = setting_page::MakeButton("NextPage", at);
  panel->closeButton = setting_page::MakeButton("Close", at);
  // The layout comes last because it uses the bar, the close and snap buttons and pageContent
  // without a null check; only texts may be absent.
  LayOutRelationship(*panel, bar);
  return root;
}

void NPCRelationship::RegisterTemplate() {
  // Hands over the builder function, not a built object, under the node's panel address.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::NPCRelationship), &NPCRelationship::BuildTemplate);
}

}  // namespace Lumaville

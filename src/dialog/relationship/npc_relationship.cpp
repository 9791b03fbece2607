#include "dialog/relationship/npc_relationship.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/format.hpp"
#include "data/character_spine_data.hpp"
#include "data/game_database.hpp"
#include "data/npc_data_container.hpp"
#include "data/records/npc_records.hpp"
#include "dialog/relationship/relationship.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "quest/quest_manager.hpp"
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

const NPCRelationship::NpcDefineData* NPCRelationship::Find(const std::string& npcId) const {
  const auto it = std::find(pageIds_.begin(), pageIds_.end(), npcId);
  return it == pageIds_.end() ? nullptr : &pages_[static_cast<std::size_t>(it - pageIds_.begin())];
}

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
  currentPageId_.clear();
  displayDataLoads_ = 0;
  const NpcDataContainer& npcs = GameDatabase::Instance().NpcDataContainer();
  for (const auto& npc : npcs.NpcDatas()) {
    if (!npc || !npc->isShowInRelation) continue;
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
  maxDisplayPageItem_ = pageCellWidth > 0 ? static_cast<std::int32_t>(pageListWidth / pageCellWidth) : 0;
  scrollPosition_ = 0;
  if (pageContent) {
    std::vector<lv::engine::GameObject*> old;
    for (int i = 0; i < pageContent->childCount(); ++i) old.push_back(pageContent->GetChild(i)->gameObject());
    for (lv::engine::GameObject* child : old) lv::engine::Object::Destroy(child);
    for (std::size_t page = 0; page < pageIds_.size(); ++page) {
      lv::engine::ui::Button* button = setting_page::MakeButton("Page" + std::to_string(page + 1), pageContent.Get());
      lv::engine::Ref<NPCRelationship> self(this);
      const std::string npcId = pageIds_[page];
      button->onClick.AddListener([self, npcId] {
        if (self) self->SetupPage(npcId);
      });
    }
  }
  SetupPage(pageIds_.front());
  lv::engine::Ref<NPCRelationship> self(this);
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
  if (!entry.isInit) {
    ++displayDataLoads_;
    std::string skinId;
    const auto finished = [](std::string_view questId) { return QuestManager::Instance().IsFinished(std::string(questId)); };
    std::shared_ptr<const CharacterSpineData> spine;
    entry.hasAvatar = GameDatabase::Instance().NpcDataContainer().TryGetCharacterAvatarData(npcId, entry.avatarData, spine,
                                                                                             skinId, finished);
    if (entry.hasAvatar) {
      entry.spineData = spine;
    } else if (!skinId.empty()) {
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
  if (maxDisplayPageItem_ <= 0 || count <= maxDisplayPageItem_) return;
  const double step = static_cast<double>(maxDisplayPageItem_) / static_cast<double>(count - maxDisplayPageItem_);
  if (RoundTwoDecimals(scrollPosition_) <= 0) return;
  scrollPosition_ = scrollPosition_ - step < 0 ? 0 : scrollPosition_ - step;
}

void NPCRelationship::SnapRight() {
  const auto count = static_cast<std::int32_t>(pageIds_.size());
  if (maxDisplayPageItem_ <= 0 || count <= maxDisplayPageItem_) return;
  const double step = static_cast<double>(maxDisplayPageItem_) / static_cast<double>(count - maxDisplayPageItem_);
  if (RoundTwoDecimals(scrollPosition_) >= 1) return;
  scrollPosition_ = scrollPosition_ + step > 1 ? 1 : scrollPosition_ + step;
}

lv::engine::GameObject* NPCRelationship::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::NPCRelationship)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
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
  fill->SetType(lv::engine::ui::Image::Type::Filled);
  fill->SetFillMethod(lv::engine::ui::Image::FillMethod::Horizontal);
  panel->relationshipPointFill = fill;
  panel->npcDesc = setting_page::MakeText("Description", at);
  panel->infoDesc = setting_page::MakeText("Info", at);
  panel->likeDesc = setting_page::MakeText("Likes", at);
  panel->dislikeDesc = setting_page::MakeText("Dislikes", at);
  GameObject* pages = GameObject::Create("Pages", at);
  pages->AddComponent<lv::engine::RectTransform>();
  panel->pageContent = pages->transform();
  panel->snapLeft = setting_page::MakeButton("SnapLeft", at);
  panel->snapRight = setting_page::MakeButton("SnapRight", at);
  panel->closeButton = setting_page::MakeButton("Close", at);
  return root;
}

void NPCRelationship::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::NPCRelationship), &NPCRelationship::BuildTemplate);
}

}  // namespace Lumaville

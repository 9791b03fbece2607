/*
 * Keeps a list of pooled rows, one per player id, in a view that slides between two x positions.
 * GeneratePlayersDisplaySlotGroup refreshes the rows that exist, adds missing ones one per frame
 * and places them all once more at the end; later changes go through UpdatePlayerSlotDisplay. A
 * row sets its sibling index from the player's rank, and the panel then stacks the rows again. The
 * mark calls find their row in m_createdSlots and do nothing for an unknown id. The counter build_
 * lets a newer build or a clear stop an older one.
 */
#include "games/rudirudivove/mtf_player_ranking_panel.hpp"

#include <algorithm>
#include <utility>

#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_ui_manager.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::Color;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Task;
using lv::engine::Transform;

namespace {

using mtf_ui::kMtfWhite;
using mtf_ui::kMtfShade;
using mtf_ui::kMtfGold;
using mtf_ui::MtfText;
using mtf_ui::MtfObjectOf;

// The tween of a ranking view, killed before the next slide (by its target).
void MtfKillSlides(Transform* view) {
  if (view != nullptr) lv::engine::Tweens::Kill(static_cast<const lv::engine::Object*>(view));
}

}  // namespace

// ---- ranking

void MTFPlayerRankingSkillSlot::Initialize(const MTFPlayerSkillInfo* skill) {
  // Null means the player has no skill for this slot: the id is emptied and the mask hidden, which
  // wipes what a reused row showed before.
  SkillId = skill != nullptr ? skill->id : std::string();
  UpdateDisplay(skill != nullptr && skill->isReady);
}

void MTFPlayerRankingSkillSlot::UpdateDisplay(bool isReady) { mtf_ui::Active(MtfObjectOf(usableMask), isReady); }

MTFPlayerRankingSlot* MTFPlayerRankingSlot::Build(Transform* parent) {
  GameObject* object = mtf_ui::Box("MTFPlayerRankingSlot", parent, {0, 0, 1, 0.1f}, true);
  auto* row = object->AddComponent<MTFPlayerRankingSlot>();
  row->BindParts();
  return row;
}

void MTFPlayerRankingSlot::BindParts() {
  Transform* at = transform();
  // Only a row without widgets is built; a copy that already has them goes straight on to binding
  // its own.
  if (at->Find("Rank") == nullptr) {
    mtf_ui::Fill("Back", at, {0, 0, 1, 1}, kMtfShade);
    mtf_ui::Label("Rank", at, {0, 0, 0.16f, 1}, 22, kMtfGold, ui::TextAnchor::MiddleCenter);
    mtf_ui::Take<MTFPlayerDisplaySlot>(MTFTemplates::kPlayerTile,
                                       mtf_ui::Box("Tile", at, {0.17f, 0.05f, 0.66f, 0.95f}, true)->transform());
    mtf_ui::Label("Score", at, {0.67f, 0, 0.8f, 1}, 22, kMtfWhite, ui::TextAnchor::MiddleCenter);
    for (int i = 0; i < 3; ++i) {
      // The three left edges are 0.81, 0.873 and 0.936; the last slot ends at 0.991, just inside
      // the row.
      const float x = 0.81f + 0.063f * static_cast<float>(i);
      GameObject* skill = mtf_ui::Box("Skill " + std::to_string(i + 1), at, {x, 0.25f, x + 0.055f, 0.75f}, true);
      skill->AddComponent<MTFPlayerRankingSkillSlot>();
      mtf_ui::Fill("Usable", skill->transform(), {0, 0, 1, 1}, Color(0.4f, 0.8f, 1, 1));
    }
  }
  // Found by path, so the "Tile" box above and the object name of the tile inside it must keep
  // matching this string, or the row has no tile to mark.
  playerDispaly = mtf_ui::Find<MTFPlayerDisplaySlot>(at, "Tile/PlayerTile");
  if (MTFPlayerDisplaySlot* tile = playerDispaly.Get()) tile->BindParts();
  textScore = mtf_ui::Find<ui::Text>(at, "Score");
  textRank = mtf_ui::Find<ui::Text>(at, "Rank");
  // Emptied first because BindParts can run several times on one row, and each run would otherwise
  // add the same slots again.
  skillSlots.clear();
  for (int i = 0; i < 3; ++i) {
    auto* skill = mtf_ui::Find<MTFPlayerRankingSkillSlot>(at, "Skill " + std::to_string(i + 1));
    if (skill == nullptr) continue;
    Transform* usable = skill->transform()->Find("Usable");
    skill->usableMask = usable != nullptr ? usable->gameObject() : nullptr;
    skillSlots.emplace_back(skill);
  }
}

void MTFPlayerRankingSlot::UpdateDisplay(const MTFPlayerRuntimeInfo& info) {
  if (textScore) textScore->SetText(std::to_string(info.score));
  // Before the first scores every player shares the first rank.
  const std::int32_t rank = std::max(1, info.rank);
  if (textRank) textRank->SetText(RankWithSuffix(rank));
  if (Transform* parent = transform()->parent()) {
    const int last = parent->childCount() - 1;
    // Rank 1 goes to index 0. The index is held to the last child, so rank 5 in a container with
    // only three children lands at index 2 until more rows exist.
    transform()->SetSiblingIndex(std::clamp(rank - 1, 0, std::max(0, last)));
  }
  for (std::size_t k = 0; k < skillSlots.size(); ++k) {
    MTFPlayerRankingSkillSlot* slot = skillSlots[k].Get();
    if (slot == nullptr) continue;
    // A player may have fewer skills than the row has slots: with two skills, the third slot gets
    // null and is blanked.
    const MTFPlayerSkillInfo* skill = k < info.skills.size() ? info.skills[k].get() : nullptr;
    slot->Initialize(skill);
  }
  if (MTFPlayerDisplaySlot* tile = playerDispaly.Get()) {
    tile->MarkDisconnected(info.isDisconnected);
    tile->UpdateRoleBG(info);
  }
}

void MTFPlayerRankingPanel::Initialize() {
  Ref<MTFPlayerRankingPanel> self(this);
  if (ui::Button* show = showButton.Get()) {
    // Earlier listeners go first, so calling Initialize again still leaves one per button. The new
    // ones hold a Ref instead of the bare pointer, because a click may come after the panel has
    // ended.
    show->onClick.RemoveAllListeners();
    show->onClick.AddListener([self] {
      if (MTFPlayerRankingPanel* panel = self.Get()) panel->ShowView();
    });
  }
  if (ui::Button* hide = hideButton.Get()) {
    hide->onClick.RemoveAllListeners();
    hide->onClick.AddListener([self] {
      if (MTFPlayerRankingPanel* panel = self.Get()) panel->HideView();
    });
  }
}

void MTFPlayerRankingPanel::Open() {
  MTFPanel::Open();
  if (textTitle) textTitle->SetText(MtfText("rank_label"));
}

Task<void> MTFPlayerRankingPanel::GeneratePlayersDisplaySlotGroup(std::vector<MTFPlayerRuntimeInfo> playerInfos,
                                                                  bool showOnlyOther) {
  const std::uint64_t build = ++build_;
  Ref<MTFPlayerRankingPanel> self(this);
  for (const MTFPlayerRuntimeInfo& info : playerInfos) {
    MTFPlayerRankingPanel* panel = self.Get();
    // Tested before each record, as the panel may have ended, or another build or a clear may have
    // begun, during the frame's wait.
    if (panel == nullptr || panel->build_ != build) co_return;
    if (showOnlyOther && info.id == PlayerData::UserId) continue;
    if (auto it = panel->m_createdSlots.find(info.id); it != panel->m_createdSlots.end() && it->second) {
      it->second->UpdateDisplay(info);
      // UpdateDisplay does not touch the dead mark, so a row kept from an earlier listing is set
      // alive here.
      if (MTFPlayerDisplaySlot* tile = it->second->playerDispaly.Get()) tile->MarkAlive();
      continue;
    }
    Transform* parent = panel->container ? panel->container.Get() : panel->transform();
    MTFPlayerRankingSlot* row = PoolHelper::GetPoolUI(panel->slotPrefab.Get(), parent);
    if (row == nullptr) {
      lv::engine::Debug::LogError("MTFPlayerRankingPanel: no row for " + info.id);
      continue;
    }
    mtf_ui::Active(row->gameObject(), true);
    // Must come before playerDispaly is read: a copy's handles may still point at the template's
    // widgets, and the name and picture would then go to the wrong tile.
    row->BindParts();
    if (MTFPlayerDisplaySlot* tile = row->playerDispaly.Get()) {
      tile->Initialize(info, panel->source.nameOf ? panel->source.nameOf(info.id) : info.id);
      tile->MarkAlive();
    }
    panel->m_createdSlots[info.id] = row;
    row->UpdateDisplay(info);
    mtf_ui::StackRows(parent, 0.085f);
    co_await lv::engine::NextFrame();
  }
  if (MTFPlayerRankingPanel* panel = self.Get(); panel != nullptr && panel->build_ == build) {
    // Every row in its place once all are there (a row placed early may have had fewer siblings).
    for (const MTFPlayerRuntimeInfo& info : playerInfos) panel->UpdatePlayerSlotDisplay(info);
  }
}

void MTFPlayerRankingPanel::UpdatePlayerSlotDisplay(const MTFPlayerRuntimeInfo& info) {
  const auto it = m_createdSlots.find(info.id);
  // A missing row is normal here: with showOnlyOther, the last pass of the build also comes by the
  // local player, who was given none.
  if (it == m_createdSlots.end() || !it->second) return;
  it->second->UpdateDisplay(info);
  // Moving one row to a new index shifts its neighbours as well, so the whole container is stacked
  // again, not just this row.
  mtf_ui::StackRows(container ? container.Get() : transform(), 0.085f);
}

void MTFPlayerRankingPanel::MarkPlayerDead(const std::string& playerId) {
  const auto it = m_createdSlots.find(playerId);
  if (it != m_createdSlots.end() && it->second && it->second->playerDispaly) it->second->playerDispaly->MarkDeath();
}

void MTFPlayerRankingPanel::MarkPlayerAlive(const std::string& playerId) {
  const auto it = m_createdSlots.find(playerId);
  if (it != m_createdSlots.end() && it->second && it->second->playerDispaly) it->second->playerDispaly->MarkAlive();
}

void MTFPlayerRankingPanel::MarkPlayerDisconnected(const std::string& playerId) {
  const auto it = m_createdSlots.find(playerId);
  if (it != m_createdSlots.end() && it->second && it->second->playerDispaly) it->second->playerDispaly->MarkDisconnected(true);
}

void MTFPlayerRankingPanel::MarkPlayerDisconcected(const std::vector<std::string>& userPresencesId) {
  for (const std::string& id : userPresencesId) MarkPlayerDisconnected(id);
}

void MTFPlayerRankingPanel::Slide(float x) {
  Transform* target = view.Get();
  if (target == nullptr) return;
  // Ends a slide still under way, so that a HideView during the opening does not leave two tweens
  // pulling the view to different places.
  MtfKillSlides(target);
  ++slides_;
  lv::engine::Tweens::LocalMoveX(target, x, viewTransition);
}

void MTFPlayerRankingPanel::ShowView() {
  if (m_isShowing) return;
  // Set when the slide starts, not when it ends, so the opposite call is accepted at once and can
  // turn a running slide around.
  m_isShowing = true;
  if (showButton) mtf_ui::Active(showButton->gameObject(), false);
  if (hideButton) mtf_ui::Active(hideButton->gameObject(), true);
  Slide(viewShowPointX);
}

void MTFPlayerRankingPanel::HideView() {
  if (!m_isShowing) return;
  m_isShowing = false;
  if (showButton) mtf_ui::Active(showButton->gameObject(), true);
  if (hideButton) mtf_ui::Active(hideButton->gameObject(), false);
  Slide(viewHidePointX);
}

void MTFPlayerRankingPanel::ClearPlayerDisplaySlotGroup() {
  // Stops a build that is waiting for its next frame, which would otherwise add rows to the map
  // emptied below.
  ++build_;
  for (auto& [id, row] : m_createdSlots) {
    MTFPlayerRankingSlot* each = row.Get();
    if (each == nullptr) continue;
    // The tile inside the row gives up its picture and id before the row goes back, since
    // returning the row to the pool is not what ends the load.
    if (each->playerDispaly) each->playerDispaly->Clear();
    if (Pooling* pooling = Pooling::Instance(); pooling != nullptr && slotPrefab) {
      pooling->ReturnObject(slotPrefab->gameObject()->name(), each->gameObject());
    } else {
      mtf_ui::Active(each->gameObject(), false);
    }
  }
  m_createdSlots.clear();
}

std::vector<std::string> MTFPlayerRankingPanel::RowOrder() const {
  std::vector<std::pair<int, std::string>> order;
  for (const auto& [id, row] : m_createdSlots) {
    if (row && row->gameObject()->activeSelf()) order.emplace_back(row->transform()->GetSiblingIndex(), id);
  }
  // Pairs compare by index first and by id only on a tie: (2, a), (0, b), (1, c) come out as b, c,
  // a.
  std::sort(order.begin(), order.end());
  std::vector<std::string> ids;
  for (auto& [index, id] : order) ids.push_back(std::move(id));
  return ids;
}

}  // namespace Lumaville

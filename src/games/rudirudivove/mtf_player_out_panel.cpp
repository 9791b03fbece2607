/*
 * Lists the hiders as pooled tiles kept by player id, and updates their found and disconnected
 * marks. GeneraetePlayerSlot adds missing tiles one per frame, while Open only refreshes tiles
 * that already exist, so it does not fill an empty list by itself. Both go through
 * UpdateSlotStateDisplay, which also stacks the rows again. The counter build_ lets a newer build
 * or ClearPlayerSlots stop an older one.
 */
#include "games/rudirudivove/mtf_player_out_panel.hpp"

#include "core/pooling.hpp"
#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"

namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Task;
using lv::engine::Transform;

namespace {

using mtf_ui::MtfText;

}  // namespace

// ---- player-out list

Task<void> MTFPlayerOutPanel::GeneraetePlayerSlot(std::vector<MTFPlayerRuntimeInfo> infos) {
  const std::uint64_t build = ++build_;
  Ref<MTFPlayerOutPanel> self(this);
  tempPlayerAliveInfos.clear();
  // All tiles are hidden first and shown again as their record comes up, so a player missing from
  // the new records stays hidden but keeps the tile for a later listing.
  for (auto& [id, tile] : playerSlots) {
    if (tile) mtf_ui::Active(tile->gameObject(), false);
  }
  for (const MTFPlayerRuntimeInfo& info : infos) {
    MTFPlayerOutPanel* panel = self.Get();
    // Runs again after each frame's wait. If build 1 is waiting when ClearPlayerSlots raises the
    // counter to 2, it ends here and does not refill the emptied map.
    if (panel == nullptr || panel->build_ != build) co_return;
    if (info.role == eMTFPlayerRole::RoleSeeker) continue;
    if (panel->playerSlots.contains(info.id)) {
      panel->UpdateSlotStateDisplay(info);
      continue;
    }
    panel->tempPlayerAliveInfos[info.id] = true;
    Transform* parent = panel->content ? panel->content.Get() : panel->transform();
    MTFPlayerDisplaySlot* tile = PoolHelper::GetPoolUI(panel->playerSlotPrefab.Get(), parent);
    if (tile == nullptr) {
      lv::engine::Debug::LogError("MTFPlayerOutPanel: no tile for " + info.id);
      continue;
    }
    tile->BindParts();
    tile->Initialize(info, panel->source.nameOf ? panel->source.nameOf(info.id) : info.id);
    panel->playerSlots[info.id] = tile;
    panel->UpdateSlotStateDisplay(info);
    co_await lv::engine::NextFrame();
  }
}

void MTFPlayerOutPanel::Open(const std::vector<MTFPlayerRuntimeInfo>& infos) {
  MTFPanel::Open();
  if (textTitle) textTitle->SetText(MtfText("player_out_lebel"));
  for (const MTFPlayerRuntimeInfo& info : infos) UpdateSlotStateDisplay(info);
  SetCloseDelay(kCloseSec);
}

void MTFPlayerOutPanel::UpdateSlotStateDisplay(const MTFPlayerRuntimeInfo& info) {
  const auto it = playerSlots.find(info.id);
  if (it == playerSlots.end() || !it->second) return;
  MTFPlayerDisplaySlot& tile = *it->second;
  mtf_ui::Active(tile.gameObject(), info.role != eMTFPlayerRole::RoleSeeker);
  tile.MarkDisconnected(info.isDisconnected);
  // No answer (no character, or no aliveOf function) leaves the dead mark as it was.
  const std::optional<bool> alive = source.aliveOf ? source.aliveOf(info.id) : std::nullopt;
  if (alive) {
    if (*alive) {
      tile.MarkAlive();
    } else {
      tile.MarkDeath();
      tempPlayerAliveInfos[info.id] = false;
    }
  }
  mtf_ui::StackRows(content ? content.Get() : transform(), 0.12f);
}

void MTFPlayerOutPanel::ClearPlayerSlots() {
  ++build_;
  for (auto& [id, tile] : playerSlots) {
    MTFPlayerDisplaySlot* each = tile.Get();
    if (each == nullptr) continue;
    // Cleared before it goes back, so a tile lying in the pool has no load running and holds no
    // borrowed picture.
    each->Clear();
    if (Pooling* pooling = Pooling::Instance(); pooling != nullptr && playerSlotPrefab) {
      pooling->ReturnObject(playerSlotPrefab->gameObject()->name(), each->gameObject());
    } else {
      mtf_ui::Active(each->gameObject(), false);
    }
  }
  playerSlots.clear();
  tempPlayerAliveInfos.clear();
}

}  // namespace Lumaville

#pragma once
// The list of the hiders at a round's end.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"
#include "games/rudirudivove/mtf_panel.hpp"
#include "games/rudirudivove/mtf_player_display_slot.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

// The hiders at a round's end: alive, found or gone. Seekers get no tile.
class MTFPlayerOutPanel final : public lv::engine::Cloneable<MTFPlayerOutPanel, MTFPanel> {
 public:
  static constexpr float kCloseSec = 1.8f;
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::Transform> content;
  lv::engine::Ref<MTFPlayerDisplaySlot> playerSlotPrefab;
  std::map<std::string, lv::engine::Ref<MTFPlayerDisplaySlot>> playerSlots;
  // True while the player got a tile alive in this listing; false once the tile shows them dead.
  std::map<std::string, bool> tempPlayerAliveInfos;
  MTFListSource source;

  // One tile per hider of the records (a copy: the build waits a frame per new tile).
  lv::engine::Task<void> GeneraetePlayerSlot(std::vector<MTFPlayerRuntimeInfo> infos);
  void Open(const std::vector<MTFPlayerRuntimeInfo>& infos);
  void Open() override { MTFPanel::Open(); }
  void UpdateSlotStateDisplay(const MTFPlayerRuntimeInfo& info);
  void ClearPlayerSlots();

 private:
  std::uint64_t build_ = 0;
};

}  // namespace Lumaville

#pragma once
// The vote's tie.
#include <vector>

#include "data/records/board_game_records.hpp"
#include "engine/math.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"
#include "games/board/spyfall/spyfall_avatar_load.hpp"

namespace Lumaville {

// One player of a tie: name and colour.
class SpyfallVoteDrawSlot final : public lv::engine::Cloneable<SpyfallVoteDrawSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Image> imageFrame;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUI;
  SpyfallPlayerInfo playerInfo;
  SpyfallAvatarLoad loadAction;
  void SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor);

 protected:
  void OnDisable() override { loadAction.Dispose(); }
};

// The players who share the highest vote count when nobody leads (cards from the pool).
class SpyfallVoteDrawPanel final : public lv::engine::Cloneable<SpyfallVoteDrawPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::GameObject> slotContainer;
  lv::engine::Ref<SpyfallVoteDrawSlot> slotTemplate;
  lv::engine::Ref<lv::engine::GameObject> thumbnail;
  std::vector<lv::engine::Ref<SpyfallVoteDrawSlot>> createdSlots;
  void Open() override;
  void Close() override;
  void ClearAllSlot();
  void AddDrawSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor);
  void ShowThumbnail();
  void HideThumbnail();
};

}  // namespace Lumaville

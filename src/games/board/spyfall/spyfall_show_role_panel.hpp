#pragma once
// The revealed role.
#include "data/records/board_game_records.hpp"
#include "engine/math.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"
#include "games/board/spyfall/spyfall_avatar_load.hpp"

namespace Lumaville {

// The player the vote put ahead of every other: name, colour and role.
class SpyfallShowRolePanel final : public lv::engine::Cloneable<SpyfallShowRolePanel, ExternalPanel> {
 public:
  SpyfallPlayerInfo playerInfo;
  lv::engine::Color villageColorText{0.2f, 0.6f, 0.25f, 1};
  lv::engine::Color spyColorText{0.85f, 0.2f, 0.2f, 1};
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  lv::engine::Ref<lv::engine::ui::Text> textRole;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Image> imagePlayerColor;
  lv::engine::Ref<lv::engine::GameObject> content;
  lv::engine::Ref<lv::engine::GameObject> loadingAvatarUi;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUI;
  SpyfallAvatarLoad loadAction;
  void SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor);
  void NoOneOutcast();
  void Open() override;
  // The icon goes back when the panel closes.
  void Close() override;
  lv::engine::Task<void> LoadAvatar();

 protected:
  void OnDestroy() override;
};

}  // namespace Lumaville

#pragma once
// The outcast result.
#include <map>
#include <string>

#include "data/records/board_game_records.hpp"
#include "engine/math.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"
#include "games/board/spyfall/spyfall_avatar_load.hpp"

namespace Lumaville {

// One player of the outcast result: "???" on a plain frame until revealed.
class SpyfallOutcastPlayerSlot final : public lv::engine::Cloneable<SpyfallOutcastPlayerSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Image> imageFrame;
  lv::engine::Ref<lv::engine::GameObject> hideMask;
  lv::engine::Ref<lv::engine::GameObject> outcastMask;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUI;
  lv::engine::Color defaultColor{0.55f, 0.55f, 0.55f, 1};
  SpyfallPlayerInfo playerInfo;
  SpyfallAvatarLoad loadAction;
  bool revealed = false;
  void SetInfo(const SpyfallPlayerInfo& shown);
  // The picture loads; whatever comes of it, the name, the colour and the outcast mark show.
  lv::engine::Task<void> RevealOutcast(lv::engine::Color playerColor);

 protected:
  void OnDisable() override { loadAction.Dispose(); }
};

// Both teams' words and every player as a covered card in the column of his team; the outcasts are
// revealed one by one.
class SpyfallOutcastResultPanel final : public lv::engine::Cloneable<SpyfallOutcastResultPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  lv::engine::Ref<lv::engine::ui::Text> vilagerTeamLabel;
  lv::engine::Ref<lv::engine::ui::Text> SpyTeamLabel;
  lv::engine::Ref<lv::engine::ui::Text> textVillangerWord;
  lv::engine::Ref<lv::engine::ui::Text> textSpyWord;
  lv::engine::Ref<lv::engine::GameObject> villangerContainer;
  lv::engine::Ref<lv::engine::GameObject> spyContainer;
  lv::engine::Ref<SpyfallOutcastPlayerSlot> outcastPlayerSlotTemplate;
  std::map<std::string, lv::engine::Ref<SpyfallOutcastPlayerSlot>> createdSlots;
  void Open() override;
  void SetkeywordDispaly(const std::string& villangerWord, const std::string& spyWord);
  void ClearAllPlayerSlot();
  void AddPlayerSlot(const SpyfallPlayerInfo& playerInfo);
  void RevealOutcastedPlayer(const std::string& playerId, lv::engine::Color playerColor);
  void RemovePlayerSlot(const std::string& playerId);
  SpyfallOutcastPlayerSlot* GetPlayerSlot(const std::string& playerId);
};

}  // namespace Lumaville

#pragma once
// Spyfall's result panel over the frame's: the winners' banner, both words and one card per player
// under his team.
#include <string>
#include <vector>

#include "data/records/board_game_records.hpp"
#include "engine/math.hpp"
#include "engine/transform.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"
#include "games/board/spyfall/spyfall_avatar_load.hpp"

namespace Lumaville {

// One player on the result screen.
class SpyfallPlayerGameResultSlot final : public lv::engine::Cloneable<SpyfallPlayerGameResultSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Image> imageFrame;
  lv::engine::Ref<lv::engine::GameObject> loadingMask;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUi;
  SpyfallPlayerInfo playerInfo;
  SpyfallAvatarLoad loadAction;
  void SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor);
  lv::engine::Task<void> LoadAvatarDisplay();
  // Points the parts at the card's own children (a pooled copy starts with its template's).
  void BindParts();

 protected:
  void OnDisable() override { loadAction.Dispose(); }
};

class SpyfallResultPanel final : public lv::engine::Cloneable<SpyfallResultPanel, BoardGameResultPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel, villagerWinnerLabel, SpyWinnerLabel, villagerTeamLabel, spyTeamLabel,
      villageKey, spyKey;
  lv::engine::Ref<lv::engine::GameObject> villangerWindow, spyWindow, villangerContainer, spyContainer;
  lv::engine::Ref<SpyfallPlayerGameResultSlot> slotTemplate;
  std::vector<lv::engine::Ref<SpyfallPlayerGameResultSlot>> createdSlots;

  void Open() override;
  void ShowWinnerRole(SpyfallPlayerRole winnerRole);
  // The team's banner and column (none for another value).
  lv::engine::GameObject* GetWindow(SpyfallPlayerRole role) const;
  lv::engine::GameObject* GetContainer(SpyfallPlayerRole role) const;
  void SetKeywordRoleDisplay(const std::string& villageKeyword, const std::string& spyKeyword);
  void AddPlayerSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor);
  void ClearWinnerPlayerSlot();
  static SpyfallResultPanel* Build(lv::engine::Transform* parent);
};

}  // namespace Lumaville

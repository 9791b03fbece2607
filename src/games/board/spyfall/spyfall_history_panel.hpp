#pragma once
// The hints' history.
#include <string>
#include <vector>

#include "data/records/board_game_records.hpp"
#include "engine/math.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

// One hint of the history: the player's colour, name and hint.
class SpyfallHintBox final : public lv::engine::Cloneable<SpyfallHintBox> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> colorImage;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Text> hintText;
  void SetInfo(const SpyfallPlayerInfo& playerInfo, const std::string& hint, lv::engine::Color playerColor);
  // Points the parts at the entry's own children ("Color", "Name", "Hint"): a copy taken from the
  // pool starts with its template's.
  void BindParts();
};

// Every hint of the game, one entry a player and round, the rounds apart by a line. Entries and
// lines come from the pools named after their templates and go back when the history is cleared.
class SpyfallHistoryPanel final : public lv::engine::Cloneable<SpyfallHistoryPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::GameObject> container;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<SpyfallHintBox> spyfallHintBoxTemplate;
  lv::engine::Ref<lv::engine::GameObject> roundLineTemplate;
  lv::engine::Ref<lv::engine::ui::Text> titleLabel;
  std::vector<lv::engine::Ref<SpyfallHintBox>> hintLogsBoxs;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> roundLines;
  std::vector<std::string> hintedUserInRound;

  void Initialize();
  void AddListener();
  // One entry for the player this round (a second is not added).
  void CreateHintLogs(const SpyfallPlayerInfo& playerInfo, const std::string& hint, lv::engine::Color playerColor);
  // The line before a round's entries (none before the first).
  void AddLine();
  void ClearHintLogs();
  void ClearHintedInRoundId() { hintedUserInRound.clear(); }
};

}  // namespace Lumaville

#pragma once
// Spyfall's player cards.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/records/board_game_records.hpp"
#include "engine/math.hpp"
#include "engine/transform.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/spyfall/spyfall_avatar_load.hpp"

namespace Lumaville {

// One player's card.
class SpyfallPlayerSlot final : public lv::engine::Cloneable<SpyfallPlayerSlot> {
 public:
  lv::engine::Color colorReadyStatus{0.2f, 0.8f, 0.3f, 1};
  lv::engine::Color colorUnreadyStatus{0.6f, 0.6f, 0.6f, 1};
  lv::engine::Ref<lv::engine::GameObject> lobbyElement;
  lv::engine::Ref<lv::engine::GameObject> voteElement;
  lv::engine::Ref<lv::engine::GameObject> voteCountElement;
  lv::engine::Ref<lv::engine::GameObject> hintElement;
  lv::engine::Ref<lv::engine::GameObject> onGetVotedElement;
  lv::engine::Ref<lv::engine::GameObject> onSendedElement;
  lv::engine::Ref<lv::engine::GameObject> playerProfile;
  lv::engine::Ref<lv::engine::ui::Image> imageOwner;
  lv::engine::Ref<lv::engine::ui::Image> imageOutcast;
  lv::engine::Ref<lv::engine::ui::Image> imageColorPlayer;
  lv::engine::Ref<lv::engine::ui::Button> buttonVote;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Text> textReady;
  lv::engine::Ref<lv::engine::ui::Text> textHint;
  lv::engine::Ref<lv::engine::ui::Text> voteLabel;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUI;
  lv::engine::Ref<lv::engine::GameObject> voteContainer;
  std::vector<lv::engine::Ref<lv::engine::ui::Image>> voteDisplays;
  std::optional<SpyfallPlayerInfo> playerInfo;
  std::function<void(const std::string&)> onVoted;
  SpyfallAvatarLoad loadAction;
  bool isInited = false;

  lv::engine::Color PlayerColor() const;
  bool IsOwnSlot() const;
  void SetInfo(const SpyfallPlayerInfo& receivePlayerInfo, std::function<void(const std::string&)> voted);
  void SetDefault();
  void SetDefaultElement();
  void EnabledLobbyMode();
  void EnabledGameMode();
  void EnabledVoteMode();
  void DisabledVoteMode();
  // The vote result: the marks hidden, the count part shown, then the marks popping up one each
  // SpyfallConfigure::ShowVoteCountDuration (500 ms of scaled game time), each with the hub's
  // OnVoteCountPoppingUp; nobody awaits it.
  void EnabledVoteCount();
  void DisabledVoteCount();
  void HideVoteDisplay();
  void SetReadyDisplay(bool isReady);
  void ShowHintDisplay(const std::string& hintText);
  void HideHintDispaly();
  void ShowSentHint();
  void HideSentHint();
  void ShowTakeVoted();
  void EnabledOutcast();
  // A vote mark in the voter's colour.
  void IncreaseVoteCount(lv::engine::Color voterColor);
  void ClearVoteCount();
  std::int32_t GetVoteCount() const { return static_cast<std::int32_t>(voteDisplays.size()); }
  // The card's player's avatar icon (nothing without a player).
  lv::engine::Task<void> LoadAvatarDisplay();

 protected:
  void OnDisable() override { loadAction.Dispose(); }

 private:
  static lv::engine::Task<void> PopUpVoteMarks(lv::engine::Ref<SpyfallPlayerSlot> self, std::uint64_t round);
  // Counts the pop-ups started and the clearings of the marks: a pop-up of an earlier round stops.
  std::uint64_t voteMarksRound_ = 0;
};

// The row of eight cards and which player each shows.
class SpyfallPlayerPanel final : public lv::engine::Cloneable<SpyfallPlayerPanel> {
 public:
  static constexpr std::int32_t kCards = 8;
  std::vector<lv::engine::Ref<SpyfallPlayerSlot>> playerSlot;
  std::map<std::string, lv::engine::Ref<SpyfallPlayerSlot>> initedPlayerSlot;

  void EnableLobbyMode();
  void AddPlayerSlot(const SpyfallPlayerInfo& playerInfo, std::function<void(const std::string&)> onVoted);
  SpyfallPlayerSlot* GetPlayerSlot(const std::string& playerId);
  // The colour of the player's card (white for a player without one).
  lv::engine::Color GetPlayerColor(const std::string& playerId);
  void SetReadyStatus(const std::string& playerId, bool isReady);
  void ShowHint(const std::string& playerId, const std::string& hint);
  void HideAllHint();
  void ClearAllPlayersVoteCount();
  void IncreaseVoteCount(const std::string& playerId, lv::engine::Color playerColor);
  void EnabledPlayerWasOutcast(const std::string& playerId);
  void EnableGameplayMode();
  void EnabledVoteState();
  void DisabledVoteState();
  void EnabledVoteResultState();
  void DisabledVoteResultState();
  std::int32_t GetHigherVoteCount() const;
  void HideAllSentHintMark();
};

}  // namespace Lumaville

#pragma once
// RuDiruDivove's game manager and what it drives: the player records of the current game (role,
// skills once per game, score, rank, connection) under a re-entrant lock taken on the main thread
// only, the three main states (lobby, playing, end: back to the lobby 20 s after the end), the
// round phases of the playing state (from push 672, each with a countdown that stops at 0), the
// bushes (the set, breaks, hidden stacks, the skills' marks), the characters of the players
// (position, hide, life, the local player's requests awaited 5 s each) and the reward screen
// (rows by rank, the face-down cards, the pick within 10 s, the reveal once the rewards came).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/count_down.hpp"
#include "core/lifetime.hpp"
#include "core/state_machine.hpp"
#include "data/records/rudirudivove/mtf_messages.hpp"
#include "engine/math.hpp"
#include "games/party/external_game_root.hpp"
#include "games/rudirudivove/mtf_game_hooks.hpp"
#include "games/rudirudivove/mtf_sound_environment.hpp"
#include "games/rudirudivove/mtf_reward_panel.hpp"

namespace Lumaville {

class MTFGameRoot;

struct MTFPlayerSkillInfo {
  std::string id;
  bool isReady = true;
};

// One player of the current game. `skills` are entries of `skillCollection`: a skill used once
// stays used for the record's life, whatever role the player takes later.
class MTFPlayerRuntimeInfo {
 public:
  explicit MTFPlayerRuntimeInfo(std::string userId = {});

  std::string id;
  std::int32_t score = 0;
  std::int32_t rank = 0;
  bool isDisconnected = false;
  eMTFPlayerRole role = eMTFPlayerRole::RoleUnassign;
  std::array<std::shared_ptr<MTFPlayerSkillInfo>, 3> skills;
  std::map<std::string, std::shared_ptr<MTFPlayerSkillInfo>> skillCollection;

  // The three slots of the role: seeker 4 to 6, hider 1 to 3, none for any other role.
  void GenerateSkill();
  void MarkUsedSkill(const std::string& skillId);
  bool IsSkillReady(const std::string& skillId) const;
  void MarkDisconnected() { isDisconnected = true; }
};

// One bush of the set: its place, whether it stands, who hides in it and the skills' marks.
struct MTFBush {
  std::int32_t id = 0;
  lv::engine::Vector3 position;
  bool active = false;
  bool broken = false;
  bool blocked = false;  // a hider's block, this round
  bool sprayed = false;  // a hider's spray, this round
  bool warning = false;  // a seeker's scan, this round
  bool camera = false;   // a seeker's camera, this match
  std::set<std::string> hidden;  // the players hiding in it
};

class MTFBushManager {
 public:
  // The sets by count from the game's settings.
  void Initialize(const MTFGameSettings& settings);
  bool HasSettings() const { return !sets_.empty(); }
  void HideAll();
  // Shows `count` bushes of the set of that count (every bush whole and unmarked again).
  void ActiveBush(std::int32_t count);
  void BraakBush(std::int32_t index);
  void AddBushStackCount(const std::string& playerId, std::int32_t index);
  void RemoveBushStackCount(const std::string& playerId);
  void ResetAllBushStackCount();
  void ClearBushSkillEffectPerRound();
  void ClearBushSkillEffectPerMatch();
  void HideAllWarning();
  MTFBush* Find(std::int32_t index);
  // The standing bush nearest to the position within `reach` (ties to the later bush), or none.
  MTFBush* Nearest(const lv::engine::Vector3& position, float reach);
  // How many hide in the bush as this viewer may see it: 0 for seekers and players without a
  // record.
  std::int32_t VisibleStack(std::int32_t index, eMTFPlayerRole viewer, bool hasRecord) const;
  const std::vector<MTFBush>& Bushes() const { return bushes_; }
  std::int32_t ActiveCount() const;
  float Reach() const { return reach_; }
  const MTFLobbyArea& LobbyArea() const { return lobby_; }

 private:
  std::map<std::int32_t, std::vector<MTFBushPoint>> sets_;
  std::vector<MTFBush> bushes_;
  MTFLobbyArea lobby_;
  float reach_ = 2.5f;
};

// A player's character in the game: where it stands, whether it hides (and where), lives, shows
// as a totem (a seeker while the hiders hide) and shows its name.
struct MTFCharacter {
  std::string userId;
  std::string userName;
  bool isLocal = false;
  lv::engine::Vector3 position;
  bool alive = true;
  std::int32_t hiddenIn = 0;
  bool totem = false;
  bool nameVisible = true;
};

class MTFCharacterManager {
 public:
  MTFCharacter* Get(const std::string& userId);
  MTFCharacter& Ensure(const std::string& userId, const std::string& userName, bool isLocal);
  void Despawn(const std::string& userId) { characters_.erase(userId); }
  void ClearAll() { characters_.clear(); }
  MTFCharacter* Local();
  void ResetAllCharacter();
  void ReviveAllCharacter();
  void ForceUnhideAliveCharacter(const std::function<bool(const std::string&)>& isSeeker);
  void TransformSeekerToTotem(const std::function<bool(const std::string&)>& isSeeker, bool totem);
  void SetVisibleAllMatchingRoleName(eMTFPlayerRole viewer, const std::function<eMTFPlayerRole(const std::string&)>& roleOf);
  const std::map<std::string, MTFCharacter>& Characters() const { return characters_; }

 private:
  std::map<std::string, MTFCharacter> characters_;
};

// The round phases of the playing state.
class MTFParse : public StateAction<eMTFParseStateType> {
 public:
  explicit MTFParse(MTFGameRoot& root) : root_(root) {}
  void Enter() override;
  void Update(float deltaTime) override { m_timer.Update(deltaTime); }
  void Exit() override {}
  // Stops the phase's presentation (its pending steps).
  virtual void Clear() { ++presentation_; }

  float currentDuration() const { return m_timer.currentDuration(); }
  void SetDuration(float seconds) { m_duration = seconds; }
  void UpdateDuration(float remaining) { m_timer.SetDuration(remaining); }
  void SetRoundMatch(std::int32_t round, std::int32_t match) {
    currentRound = round;
    currentMatch = match;
  }
  std::int32_t currentRound = 0;
  std::int32_t currentMatch = 0;
  float m_duration = 0;

 protected:
  // Runs `step` after `seconds` unless the presentation was stopped meanwhile.
  void After(float seconds, std::function<void()> step);
  MTFGameRoot& root_;
  MTFTimer m_timer;
  std::uint64_t presentation_ = 0;
};

class MTFPlayingState final : public StateAction<eMTFMainStateType> {
 public:
  explicit MTFPlayingState(MTFGameRoot& root);
  eMTFMainStateType Type() const override { return eMTFMainStateType::Playing; }
  void Enter() override;
  void Update(float deltaTime) override { m_parseController.Update(deltaTime); }
  void Exit() override;

  eMTFParseStateType CurrentParse() const;
  MTFParse* Current() const;
  void ChangeParse(eMTFParseStateType type, float duration, std::int32_t match, std::int32_t round);
  void SetupBush(std::int32_t count);
  void ShowOrResetBushAll();
  void CalculateCurrentParseTimeOnResume(float seconds);
  void Clear();
  std::int32_t CurrentRound() const { return m_currentRound; }
  std::int32_t CurrentMatch() const { return m_currentMatch; }

 private:
  MTFGameRoot& root_;
  StateMachine<eMTFParseStateType> m_parseController;
  std::map<eMTFParseStateType, std::shared_ptr<MTFParse>> m_parseDict;
  std::int32_t m_currentRound = 0;
  std::int32_t m_currentMatch = 0;
  std::int32_t m_bushCount = 0;
  bool m_isBushSetup = false;
};

class MTFLobbyState final : public StateAction<eMTFMainStateType> {
 public:
  explicit MTFLobbyState(MTFGameRoot& root) : root_(root) {}
  eMTFMainStateType Type() const override { return eMTFMainStateType::Lobby; }
  void Enter() override;
  void Update(float) override {}
  void Exit() override;

 private:
  MTFGameRoot& root_;
};

class MTFEndState final : public StateAction<eMTFMainStateType> {
 public:
  static constexpr float kBackToLobbySec = 20.0f;
  explicit MTFEndState(MTFGameRoot& root) : root_(root) {}
  eMTFMainStateType Type() const override { return eMTFMainStateType::End; }
  void Enter() override;
  void Update(float deltaTime) override { backToLobby_.Update(deltaTime); }
  void Exit() override;

 private:
  MTFGameRoot& root_;
  // The delayed return to the lobby: a countdown of this state, so it dies with the scene.
  CountDown backToLobby_;
};

class MTFGameManager final : public lv::engine::Cloneable<MTFGameManager, ExternalGameManager> {
 public:
  lv::engine::Ref<MTFGameRoot> root;

  void OnJoinMatchSuccess(const std::string& matchId) override;
  void OnUserJoinMatch(const std::map<std::string, std::string>& userPresences) override;
  void OnUserLeaveMatch(const std::vector<std::string>& userPresencesId) override;

  // The records, copied under the lock (callers that wait while walking them walk this copy).
  std::vector<MTFPlayerRuntimeInfo> PlayerInfosCopy();
  std::optional<MTFPlayerRuntimeInfo> GetPlayerInfo(const std::string& playerId);
  std::optional<MTFPlayerRuntimeInfo> LocalPlayerInfo();
  eMTFPlayerRole RoleOf(const std::string& playerId);
  eMTFMainStateType CurrentMainStateType() const;
  eMTFParseStateType CurrentPlayParse() const;
  MTFPlayingState& PlayingState() { return *m_playingState; }

  void RequestStartGame();
  void SendWaitingReday();
  void CheatNextParse();
  void ClearPlayerInfo();
  void ClearAll() { m_playingState->Clear(); }
  void CalculateParseTimeOnResume(double elapsedSeconds);
  void LockStates() { m_stateController.Lock(); }
  void UnlockToLobby();

  // The handlers of the server's pushes.
  void ChangeMainGameStateServerMsg(std::int32_t code);
  void ChangeParseGameStateServerMsg(std::int32_t code, float duration, std::int32_t match, std::int32_t round);
  void UpdatePlayerRoleServerMsg(const MTFPlayerRoleUpdateMessage& roles);
  void SpawnBushServerMsg(std::int32_t bushCount);
  void UpdatePlayerDeadServerMsg(const std::string& playerId);
  void UpdatePlayerScoreServerMsg(const MTFPlayerScoreUpdate& msg);
  void UpdateBushBreakServerMsg(std::int32_t index);
  void UpdateRewardSeverMsg(const MTFEndGameRewardMessage& reward);
  void UpdateRevivePlayerServerMsg(const std::string& playerId);
  void UpdatePlayerHideServerMsg(const std::string& playerId, std::int32_t index, bool isHide);
  void PlayerAttackServerMsg(const std::string& playerId, std::int32_t index);
  void UpdatePlayerUseSkillServerMsg(const MTFPlayerUseSkillMessage& msg);

 protected:
  void Update() override;

 private:
  void Initialize(const std::string& matchId);

  StateMachine<eMTFMainStateType> m_stateController;
  std::shared_ptr<MTFLobbyState> m_lobbyState;
  std::shared_ptr<MTFPlayingState> m_playingState;
  std::shared_ptr<MTFEndState> m_endState;
  // The records and their re-entrant lock (a copied manager has a lock of its own).
  struct InfosLock {
    InfosLock() = default;
    InfosLock(const InfosLock&) {}
    InfosLock& operator=(const InfosLock&) { return *this; }
    std::recursive_mutex mutex;
  };
  InfosLock infosLock_;
  std::map<std::string, MTFPlayerRuntimeInfo> m_playerInfos;
};

// Whether a non-seeker with a character died in the round: the seeker's Happy at the round's end.
bool HasPlayerOut(const std::vector<MTFPlayerRuntimeInfo>& infos, const MTFCharacterManager& characters,
                  const std::set<std::string>& aliveAtRoundStart);

// "1st", "2nd", "3rd", else "th" ("11th", "21th").
std::string RankWithSuffix(std::int32_t rank);

}  // namespace Lumaville

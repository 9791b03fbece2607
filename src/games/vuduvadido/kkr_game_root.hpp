#pragma once
// KKRGameRoot: the root of the VuduvAdido match scene ("PartyGame/Ravov Udoru"): the frame's join,
// lobby, ready map and ways home (its base), the game manager that follows the round from the
// world's pushes and sends the local player's requests, and the audio player of the game's looping
// effects. The class-wide Root is the running game's root, or none.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/scene_manager.hpp"
#include "games/party/party_game_lobby_root.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"

namespace Lumaville {

class KKRAudioPlayer {
 public:
  // Starts a looping effect under its name (a second start of the same name keeps one).
  void PlayLoopSFX(const std::string& name) { loops_.insert(name); }
  // Stops every looping sound effect the list holds; an empty list stops nothing. Counted.
  void StopAllLoopSFX() {
    ++stopCount_;
    loops_.clear();
  }
  const std::set<std::string>& Loops() const { return loops_; }
  int StopCount() const { return stopCount_; }

 private:
  std::set<std::string> loops_;
  int stopCount_ = 0;
};

class KKRGameRoot : public lv::engine::Cloneable<KKRGameRoot, PartyGameLobbyRoot> {
 public:
  // The running VuduvAdido root, or none.
  static inline KKRGameRoot* Root = nullptr;
  // The scene's address and its builder: this root with the frame's lobby parts.
  static void RegisterScene(lv::engine::SceneManager& scenes);

  KKRGameManager GameManager;
  KKRAudioPlayer AudioPlayer;
  // How far a reader that waits for the game's lines in turn has read them.
  std::size_t awaitCursor = 0;

  void OnServerPush(std::int64_t opCode, const std::string& response, const std::string& targetUserId) override;
  void OnServerResponse(std::int64_t opCode, const std::string& response) override;
  // The round's requests (633-641, 618, 642) show the generic popup only when the error's
  // envelope says it succeeded; an error whose payload is no envelope shows none (logged); the
  // lobby's requests keep the frame's rule.
  bool IsAllowShowErrorPopup(const MatchMessageData& response, std::int64_t opCode) override;

  // The lines of the game not yet read by this reader (the index it passes on).
  std::vector<std::string> LinesFrom(std::size_t& next) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float secondTimer_ = 0;
};

}  // namespace Lumaville

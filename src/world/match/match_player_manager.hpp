#pragma once
// MatchPlayerManager: connects the realtime match to the characters on screen. It picks the
// character manager of the game that runs now (the main scene's or the external game's), sets up
// the presence handling and the match message manager, brings the local character into a newly
// joined match, and puts everything back in order when the local character leaves it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/math.hpp"
#include "engine/tasks.hpp"
#include "world/handle_join_leave_match.hpp"

namespace Lumaville {

class CharacterControl;
class ICharacterManager;
class IMessageReceiver;
class MainGameCharacterManager;
class MatchMessageManager;
class PlayerCharacter;

enum class GameMode : std::int32_t { MainGame = 0, ExternalGame = 1, FeatureEventGame = 2, PlayGroundGame = 3 };

class MatchPlayerManager {
 public:
  // Where the local character is put when it leaves a match: far from every room.
  static constexpr lv::engine::Vector3 TmpPosition{1000, 1000, 1000};
  // Which kind of game runs now; survives the change between the main game and external games.
  static inline GameMode gameMode = GameMode::MainGame;

  MatchPlayerManager();
  ~MatchPlayerManager();
  MatchPlayerManager(const MatchPlayerManager&) = delete;
  MatchPlayerManager& operator=(const MatchPlayerManager&) = delete;

  // The character managers of the main scene and of the running external game (none until set).
  void SetMainGameCharacterManager(ICharacterManager* manager) { mainGameCharacterManager_ = manager; }
  void SetExternalGameCharacterManager(ICharacterManager* manager) { externalGameCharacterManager_ = manager; }
  // The main scene's for MainGame and FeatureEventGame, the external game's for the other two.
  ICharacterManager* CharacterManager() const;

  // Creates the match message manager and sets up the presence handling with it (once).
  void SetupComponents();
  PlayerCharacter* GetMainCharacter() const;

  lv::engine::Task<void> InitMainCharacterOnJoinedNewMatch();
  lv::engine::Task<void> OnMainCharacterLeaveMatch();
  lv::engine::Task<void> OnCreateAndInitLocalCharacter();

  void InitSenderRecieverForCharacter(CharacterControl* control);
  void InitSenderReciever(std::shared_ptr<IMessageReceiver> receiver);
  void RemoveSenderReciever(const std::string& userId);

  // The features' clean-up as the local character leaves a match (MatchDoors::mainCharacterLeaving).
  void SetMainCharacterLeaving(std::function<void(PlayerCharacter*)> step) { mainCharacterLeaving_ = std::move(step); }

  HandleJoinLeaveMatch& JoinLeaveMatch() { return handleJoinLeaveMatch_; }
  MatchMessageManager* GetMatchMessageManager() const { return matchMessageManager_.get(); }

 private:
  ICharacterManager* mainGameCharacterManager_ = nullptr;
  ICharacterManager* externalGameCharacterManager_ = nullptr;
  std::unique_ptr<MatchMessageManager> matchMessageManager_;
  HandleJoinLeaveMatch handleJoinLeaveMatch_;
  std::function<void(PlayerCharacter*)> mainCharacterLeaving_;
};

}  // namespace Lumaville

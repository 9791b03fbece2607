#pragma once
// The players' characters of a VuduvAdido round. VuduvAdidoLocalCharacterControl is the local
// player: its condition flags (down, escaped, searching, hiding, the torch pose, frozen, charmed,
// casting), its stats, the joystick filter, the position it mirrors to the world (request 633) and
// to the other clients, the room changes it tells them (peer 100), going down (peer 110 after
// 500 ms) and the timed actions the interact button starts (search, repair, revive, jar, torch,
// cipher; peers 102 and 103). VuduvAdidoOnlineCharacterControl shows another player from that
// player's peer messages (100-110, 676) and lobby messages (kick, starting, edited match, ready).
// Both are IKKRCharacterController, through which the game manager applies the world's pushes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/records/avatar_animation_records.hpp"
#include "data/records/stats.hpp"
#include "data/records/vuduvadido/kkr_game_op_code.hpp"
#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "engine/object.hpp"
#include "games/party/party_game_character_control.hpp"
#include "games/vuduvadido/kkr_ghosts.hpp"
#include "world/characters/stats_handler.hpp"

namespace Lumaville {

class KKRGameManager;
class KKRInteractionSystem;
class KKRFurnitureObject;

class IKKRCharacterController {
 public:
  virtual ~IKKRCharacterController() = default;
  virtual std::string UserName() const = 0;
  virtual const std::string& currentArriveRoomId() const = 0;
  virtual StatsHandler* statsHandler() = 0;
  virtual void SetArriveRoomId(const std::string& roomId, bool callEvent) = 0;
  virtual void EnableSystem(bool value) = 0;
  virtual void InitStats(const Stats& statsData) = 0;
  virtual void SetStatsValue(const Stats& statsData, bool isSetSpeed) = 0;
  virtual void ExecuteResurection() = 0;
  virtual void ExecuteHide(bool isHide) = 0;
  virtual void ExecuteStopCastMagicCircle() = 0;
  virtual bool isDead() const = 0;
  // The escape: the character leaves the house (hidden from the scene).
  virtual void Exited() = 0;
  virtual bool isExited() const = 0;
  // Back to the start of a round: default stats, nothing running, shown.
  virtual void ResetAll() = 0;
  // The character's buffs (none for a character without them).
  virtual KKRBuffController* BuffController() { return nullptr; }
};

class VuduvAdidoLocalCharacterControl final : public PartyGame::PartyGameLocalCharacterControl,
                                              public IStatsSubscriber,
                                              public IKKRCharacterController {
 public:
  static constexpr const char* BlindHat = "cht00282";
  static constexpr const char* GENERATOR_ID = "LIGHT";
  static constexpr float MinMoveMagnitude = 0.1f;
  static constexpr float WalkAnimationSpeed = 1.8f;
  static constexpr float DefaultAnimationSpeed = 1.0f;
  // The wait before the fallen body's place is told to the other clients.
  static constexpr float kDeadPositionDelay = 0.5f;
  // The difficulty whose finished searches leave a mark (Normal).
  static constexpr std::int32_t kMarkedDifficulty = 1;

  // The round this character plays in (bound by whoever makes it).
  KKRGameManager* game = nullptr;
  lv::engine::Ref<KKRInteractionSystem> interactionSystem;
  KKRBuffLocalCharacterController buffManager;

  std::string lastestInteractFurnitureID;
  KKRFurnitureType lastestInteractFurnitureType = KKRFurnitureType::None;
  std::string interactTitle;
  std::string interactAnimationId;
  float interactDuration = 0;
  lv::engine::Vector3 beforeHidePosition;
  bool isStartFlameTower = false;
  bool isSlowingWithAura = false;
  bool isFreezing = false;
  bool isCastMythic = false;
  bool isCharm = false;
  bool isSearching = false;
  bool isHiding = false;
  std::string m_OriginalHat;
  // The hat shown on the character ("" for the avatar's own), the blind hat while blinded.
  std::string shownHat;

  // ---- IKKRCharacterController
  std::string UserName() const override;
  const std::string& currentArriveRoomId() const override { return currentArriveRoomId_; }
  StatsHandler* statsHandler() override { return statsHandler_ ? &*statsHandler_ : nullptr; }
  void SetArriveRoomId(const std::string& roomId, bool callEvent) override;
  void EnableSystem(bool value) override;
  void InitStats(const Stats& statsData) override;
  void SetStatsValue(const Stats& statsData, bool isSetSpeed) override;
  void ExecuteResurection() override;
  void ExecuteHide(bool isHide) override;
  void ExecuteStopCastMagicCircle() override;
  bool isDead() const override { return m_isDead; }
  void Exited() override;
  void ResetAll() override;
  KKRBuffController* BuffController() override { return &buffManager; }

  void SetIsDead(bool value);
  bool isExited() const override { return m_isEscaped; }
  void SetIsExited(bool value);
  bool IsInteractAble() const;
  bool IsConsumeAble() const { return IsInteractAble() && !isHiding; }
  void SetMoveable(bool value) { SetMovementable(value); }

  // ---- the world's control
  void InitCharacter(Character* character) override;
  void MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection,
                       const std::string& animationId) override;
  void SendPositionDataAsync(lv::engine::Vector3 position, bool isStop, std::string receiveUserId,
                             UnitMoveType moveType) override;
  void OnStatsValueChanged(const Stats& oldStats, const Stats& newStats) override;

  // The position as request 633, only while playing and neither down nor escaped.
  void SendPlayerMoved();
  // Peer 100 with the door passed, then the position.
  void SendChangeRoomMessage(const std::string& currentRoomId, const std::string& targetRoomId,
                             std::int32_t enterDoorAnchor);
  // A peer message of the game (state Game) to every other client.
  void SendGameMessage(KKRGameOpCode code, std::optional<std::string> payload);
  // Down: no emotes, no cast, no buffs, the action stopped, asleep, the announcement, the place
  // told after 500 ms.
  void Dead();

  // ---- effects
  void Freeze();
  void UnFreeze();
  void Charm();
  void UnCharm();
  // The blind hat on (the hat worn before kept); the worn hat back.
  void Blinding();
  void ExecuteUnblind();
  void ModiflyMoveSpeed(float delta);
  void ModiflyPullup(float multiply);
  // The revive time back to the match's default.
  void ResetPullup();
  void ModiflySearchSpeed(float delta);

  // ---- actions
  // The interact button: a down player in reach is revived; a furniture target is acted on by its type.
  void InteractObject();
  // A timed action with the title, animation and duration set beforehand; on completion the
  // action stops, a Normal match's finished search is marked, then onSuccess.
  void StartInteract(std::function<void()> onSuccess);
  void StopInteract();
  void TryActiveSearchMark();
  void UseConsumableItem(const std::string& itemId);
  void UseMythicItem(const std::string& itemId);
  void PutItemToFlameTower(const std::string& itemId, const std::string& furnitureId);
  // The share of the timed action still to run (1 at its start, 0 at its end).
  float InteractProgress() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Search(KKRFurnitureObject& furniture);
  void Repair(KKRFurnitureObject& furniture);
  void Jar(KKRFurnitureObject& furniture);
  void Torch(KKRFurnitureObject& furniture);
  void Cipher();
  void Revive(const std::string& userId);
  void StartFlameTower(KKRFurnitureObject& furniture);
  void FinishFlameTower();
  void SendSearchStatus(bool isSearchingNow, bool isFinish, KKRFurnitureType type);
  void SendHideStatus(bool hiding);
  void SendRequest(std::int64_t code, std::optional<std::string> payload);
  void LoopAnimation(AvatarAnimationType type);
  void Announce(const std::string& messageId, bool toOthers, bool useFormat);

  std::optional<StatsHandler> statsHandler_;
  std::string currentArriveRoomId_;
  bool m_isDead = false;
  bool m_isEscaped = false;
  std::optional<float> interactLeft_;
  std::function<void()> interactDone_;
  // The down-position sends waiting for their time (each down sends one).
  std::vector<float> deadSends_;
};

class VuduvAdidoOnlineCharacterControl final : public PartyGameOnlineCharacterControl,
                                               public IStatsSubscriber,
                                               public IKKRCharacterController {
 public:
  static constexpr const char* BlindHat = "cht00282";

  KKRGameManager* game = nullptr;
  KKRBuffOnlineCharacterController buffManager;
  bool isFreezing = false;
  bool isCharm = false;
  // The hat shown on the character ("" for the avatar's own), the blind hat while blinded.
  std::string shownHat;
  std::string m_OriginalHat;
  std::string lastInteractFurniture;
  // The revive highlight and the interaction marker shown with it.
  bool reviveHilight = false;
  bool interactPoint = false;

  std::string UserName() const override;
  const std::string& currentArriveRoomId() const override { return currentArriveRoomId_; }
  StatsHandler* statsHandler() override { return statsHandler_ ? &*statsHandler_ : nullptr; }
  void SetArriveRoomId(const std::string& roomId, bool callEvent) override;
  void EnableSystem(bool value) override { static_cast<void>(value); }
  void InitStats(const Stats& statsData) override;
  void SetStatsValue(const Stats& statsData, bool isSetSpeed) override;
  void ExecuteResurection() override;
  void ExecuteHide(bool isHide) override;
  void ExecuteStopCastMagicCircle() override;
  bool isDead() const override { return m_isDead; }
  void Exited() override;
  void ResetAll() override;
  KKRBuffController* BuffController() override { return &buffManager; }

  void SetIsDead(bool value);
  bool isExited() const override { return m_isEcaped; }
  void SetIsExited(bool value);
  void ActiveReviveHilight(bool active) {
    reviveHilight = active;
    interactPoint = active;
  }

  void ExecuteGameCommand(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data) override;
  void ExecuteLobbyCommand(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data) override;
  void OnStatsValueChanged(const Stats& oldStats, const Stats& newStats) override;
  // The room the player is in and the body placed there at once.
  void SetRoomOcclusion(const std::string& roomId, lv::engine::Vector3 position);

  void Freeze();
  void UnFreeze();
  void Charm();
  void UnCharm();
  void ExecuteBlind();
  void ExecuteUnblind();
  void ModifyMoveSpeed(float delta);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void OnChangeRoom(const std::string& text);
  void OnSearchStatus(const std::string& text);
  void OnPlayerDead(const std::string& text);
  void OnUpdatePosition(const std::string& text);
  void LoopAnimation(AvatarAnimationType type);

  std::optional<StatsHandler> statsHandler_;
  std::string currentArriveRoomId_;
  bool m_isDead = false;
  bool m_isEcaped = false;
};

// Puts the character there at once, without telling anybody: through its agent, or the object
// itself where the agent cannot go (off the walkable ground of the scene).
void PlaceCharacterAt(CharacterControl& control, lv::engine::Vector3 position);

// The opposite door of a room change: 3 - anchor for the four corners, any other value unchanged.
std::int32_t OppositeDoorAnchor(std::int32_t enterDoorAnchor);

}  // namespace Lumaville

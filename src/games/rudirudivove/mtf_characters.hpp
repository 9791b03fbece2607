#pragma once
// The players' characters of a RuDiruDivove match. Every character, the local player's and each
// other player's, is driven through IMTFCharacterController: three states on a state machine
// (normal, hidden in a bush, dead), the role controller of the round (hider or seeker) and the
// looks the game shows (the seeker's small slow totem while the hiders hide, the spirit of a dead
// player, seen only by the dead). MTFInteractionSystem is the local player's bush radar, run once
// per physics step while the role's phase lets it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/state_machine.hpp"
#include "data/records/rudirudivove/mtf_messages.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "games/party/party_game_character_control.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"
#include "world/player_character.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {
class EffectPool;
}

namespace Lumaville::PartyGame::RuDiruDivove {

class MTFBush;
class MTFBushManager;
class MTFCharacterManager;
class MTFInteractionSystem;

enum class eMTFCharacterStateType : std::int32_t { Normal = 0, Hide = 1, Dead = 2 };

// What the characters ask of the game around them; every member may be left empty.
struct MTFCharacterContext {
  MTFBushManager* bushes = nullptr;
  MTFCharacterManager* characters = nullptr;
  // The phase the match is in now.
  std::function<eMTFParseStateType()> currentParse;
  // A player's record of the current game.
  std::function<std::optional<MTFPlayerRuntimeInfo>(const std::string&)> playerInfo;
  // A client request of the game (opcode, JSON payload).
  std::function<void(std::int64_t, std::string)> sendRequest;
  // A peer message of the game (state Game) to every other client.
  std::function<void(std::int64_t)> sendPeer;
  // A text of the game's table shown as an announcement.
  std::function<void(const std::string&)> announce;
  // The spirit screen effect of the camera.
  std::function<void(bool)> spiritEffect;
  // The game's camera follows the local character once it is made.
  std::function<void(PlayerCharacter*)> followLocal;
  // The local player was kicked by the host; the host's user id.
  std::function<void()> kicked;
  std::function<std::string()> hostUserId;
  // A one-shot sound of the table.
  std::function<void(const std::string&)> playSound;
};

class IMTFCharacterController {
 public:
  virtual ~IMTFCharacterController() = default;
  virtual void InitializeRole(const MTFPlayerRuntimeInfo& playerInfo) = 0;
  virtual bool IsAlive() const = 0;
  virtual bool IsHiding() const = 0;
  virtual bool IsTriggerable() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool movementable() const = 0;
  virtual void SetMovementable(bool value) = 0;
  virtual const std::optional<MTFPlayerRuntimeInfo>& Info() = 0;
  virtual MTFBush* HidingBush() const = 0;
  virtual std::string UserName() const = 0;
  virtual const std::string& UserId() const = 0;
  virtual void SetCharacterPosition(lv::engine::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                                    FacingDirection facingDirection) = 0;
  virtual void HideName() = 0;
  virtual void ShowName() = 0;
  virtual void TransformToTotem(bool playVfx) = 0;
  virtual void TransformToNormal(bool playVfx) = 0;
  virtual void ShowSeekerVision() = 0;
  virtual void HideSeekerVision() = 0;
  virtual void MakeCharacterHide() = 0;
  virtual void MakeCharacterShow() = 0;
  virtual void MakeCharacterDead() = 0;
  virtual void MakeCharacterAlive() = 0;
  virtual void Revive() = 0;
  virtual void PlayAnimation(const std::string& animationId) = 0;
  virtual void ExecuteHideServerMsg(std::int32_t targetBush) = 0;
  virtual std::shared_ptr<const AvatarData> GetCurrentAvatarData() const = 0;
  virtual void ExecuteUnhideServerMsg() = 0;
  virtual void ExecuteDeadServerMsg() = 0;
  virtual void ResetAll() = 0;
  virtual void DisableOnDespawn() = 0;
};

class MTFCharacterBaseState : public StateAction<eMTFCharacterStateType> {
 public:
  virtual void Initialize(IMTFCharacterController* controller) { charController = controller; }
  void Update(float) override {}

 protected:
  IMTFCharacterController* charController = nullptr;
};

class MTFCharacterNormalState final : public MTFCharacterBaseState {
 public:
  eMTFCharacterStateType Type() const override { return eMTFCharacterStateType::Normal; }
  void Enter() override;
  void Exit() override;
};

class MTFCharacterHideState final : public MTFCharacterBaseState {
 public:
  eMTFCharacterStateType Type() const override { return eMTFCharacterStateType::Hide; }
  void Enter() override;
  void Exit() override;
};

class MTFCharacterDeadState final : public MTFCharacterBaseState {
 public:
  eMTFCharacterStateType Type() const override { return eMTFCharacterStateType::Dead; }
  void Enter() override;
  void Exit() override;
};

// The bush radar of the local character.
class MTFInteractionSystem final : public lv::engine::Cloneable<MTFInteractionSystem> {
 public:
  static constexpr int kMaxColliders = 32;
  lv::engine::Ref<lv::engine::Transform> centerPoint;
  lv::engine::Ref<lv::engine::GameObject> hilightField;
  std::uint32_t layerMask = ~0u;
  float radius = 1.5f;

  MTFBush* highlightingBush() const;
  bool Active() const { return active_; }
  void SetActive(bool value) { active_ = value; }
  void EnableRadar();
  void DisableRadar();
  // One physics step of the radar (FixedUpdate runs it while Active).
  void Step();

 protected:
  void FixedUpdate() override {
    if (active_) Step();
  }

 private:
  void ClearHighlight();
  lv::engine::Vector3 Center() const;
  lv::engine::Ref<MTFBush> highlighting_;
  bool active_ = false;
};

// The camera's spirit screen effect, on while the local player is dead.
class MTFCameraScreenEffectController final : public lv::engine::Cloneable<MTFCameraScreenEffectController> {
 public:
  lv::engine::Ref<lv::engine::GameObject> spiritVolume;
  void ActiveSpiritEffect(bool active);
};

template <class T>
class MTFBaseRoleController {
 public:
  virtual ~MTFBaseRoleController() = default;
  virtual void ExecuteParseEntry(eMTFParseStateType parseType) = 0;
  virtual void ExecuteParseExist(eMTFParseStateType parseType) = 0;
  virtual void OnReceiveUsedSkillServerMsg() = 0;
  void Initialize(T* owner) { charController = owner; }
  void SendMessageToServer(std::int64_t opcode, std::string data);

 protected:
  T* charController = nullptr;
};

// The answer a request of the local player waits for: set by the server's message about the
// player, cancelled by the player's next request of the same kind; expired when nothing came in
// time. Shared by the role controller and the wait, which outlives neither's owner.
class MTFAnswerSignal {
 public:
  void Set() { set_ = true; }
  void Cancel() { cancelled_ = true; }
  void Expire() { expired_ = true; }
  bool IsSet() const { return set_; }
  bool IsCancelled() const { return cancelled_; }
  // Still waited for: neither answered, cancelled nor given up.
  bool IsWaiting() const { return !set_ && !cancelled_ && !expired_; }

 private:
  bool set_ = false;
  bool cancelled_ = false;
  bool expired_ = false;
};

// No answer within the wait.
class MTFAnswerTimeout : public std::runtime_error {
 public:
  MTFAnswerTimeout() : std::runtime_error("No answer from the server within 5 s") {}
};

// Completes when the signal is set; fails with MTFAnswerTimeout after `seconds` of frame time, and
// as cancelled when the signal is cancelled first.
lv::engine::Task<void> MTFAwaitAnswer(std::shared_ptr<MTFAnswerSignal> signal, float seconds);

class IMTFLocalRoleController {
 public:
  virtual ~IMTFLocalRoleController() = default;
  // Completes when the server answered (or at once where no answer is awaited); fails when none
  // came within 5 s, and as cancelled when a later request replaced it.
  virtual lv::engine::Task<void> RequestTriggerAction() = 0;
  virtual lv::engine::Task<void> RequestUseSkill(const std::string& skillId) = 0;
  virtual bool IsActionTriggerable() const = 0;
};

// A particle played at the character for one of its skills.
struct SkillVFXSlot {
  std::string id;
  lv::engine::Ref<lv::engine::GameObject> particle;
};

// The looks and states both controllers share.
class MTFCharacterLooks {
 public:
  static constexpr float kTotemScale = 0.3f;
  static constexpr float kTotemSpeed = 0.4f;
  static constexpr std::int32_t kTransformSound = 62;

  lv::engine::Ref<lv::engine::GameObject> nameField;
  lv::engine::Ref<lv::engine::GameObject> graphic;
  lv::engine::Ref<lv::engine::GameObject> spiritField;
  lv::engine::Ref<EffectPool> reviveParticlePrefab;
  lv::engine::Ref<EffectPool> deadParticlePrefab;
  lv::engine::Ref<EffectPool> transformParticlePrefab;
  MTFCharacterContext* context = nullptr;
  float defaultSpeed = -1;
  bool isTotem = false;
  // The pooled effects played at the character, by template name.
  std::vector<std::string> effectsPlayed;
};

class MTFLocalCharacterController final : public PartyGame::PartyGameLocalCharacterControl,
                                          public IMTFCharacterController,
                                          public MTFCharacterLooks {
 public:
  std::vector<SkillVFXSlot> skillVFXSlots;
  lv::engine::Ref<MTFInteractionSystem> interactionSystem;
  std::unique_ptr<MTFBaseRoleController<MTFLocalCharacterController>> m_roleController;
  std::shared_ptr<MTFCharacterNormalState> m_normalState;
  std::shared_ptr<MTFCharacterHideState> m_hideState;
  std::shared_ptr<MTFCharacterDeadState> m_deadState;
  StateMachine<eMTFCharacterStateType> state;
  std::optional<MTFPlayerRuntimeInfo> m_info;
  // Whether the "skill0001" button may be used now (only while the hider hides).
  bool blockSkillUsable = false;

  // ---- the contract
  void InitializeRole(const MTFPlayerRuntimeInfo& playerInfo) override;
  bool IsAlive() const override;
  bool IsHiding() const override;
  bool IsTriggerable() const override;
  bool IsInitialized() const override { return initialized_; }
  bool movementable() const override { return PartyGameLocalCharacterControl::movementable(); }
  void SetMovementable(bool value) override { PartyGameLocalCharacterControl::SetMovementable(value); }
  const std::optional<MTFPlayerRuntimeInfo>& Info() override;
  MTFBush* HidingBush() const override;
  std::string UserName() const override;
  const std::string& UserId() const override { return CharacterControl::UserId(); }
  void SetCharacterPosition(lv::engine::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                            FacingDirection facingDirection) override;
  void HideName() override;
  void ShowName() override;
  void TransformToTotem(bool playVfx) override;
  void TransformToNormal(bool playVfx) override;
  void ShowSeekerVision() override {}
  void HideSeekerVision() override {}
  void MakeCharacterHide() override;
  void MakeCharacterShow() override;
  void MakeCharacterDead() override;
  void MakeCharacterAlive() override;
  void Revive() override;
  void PlayAnimation(const std::string& animationId) override;
  void ExecuteHideServerMsg(std::int32_t targetBush) override;
  std::shared_ptr<const AvatarData> GetCurrentAvatarData() const override;
  void ExecuteUnhideServerMsg() override;
  void ExecuteDeadServerMsg() override;
  void ResetAll() override;
  void DisableOnDespawn() override;

  // ---- the local player's own
  bool IsActionTriggerable() const;
  lv::engine::Task<void> RequestTriggerAction();
  lv::engine::Task<void> RequestUseSkill(const std::string& skillId);
  void ExecuteParseEntry(eMTFParseStateType parseType);
  void ExecuteParseExist(eMTFParseStateType parseType);
  void ResetActionLimit();
  void ExecuteUsedSkillServerMsg(const std::string& skillId);
  void ShowActiveSkillVFX(const std::string& skillId);
  void ForceDead();
  // The skill particles played at the character, by skill id.
  std::vector<std::string> skillVfxPlayed;

  void InitCharacter(Character* character) override;
  void MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection,
                       const std::string& animationId) override;

 private:
  bool initialized_ = false;
};

class MTFOnlineCharacterController final : public PartyGameOnlineCharacterControl,
                                           public IMTFCharacterController,
                                           public MTFCharacterLooks {
 public:
  lv::engine::Ref<lv::engine::GameObject> seekerVision;
  std::unique_ptr<MTFBaseRoleController<MTFOnlineCharacterController>> m_roleController;
  std::shared_ptr<MTFCharacterNormalState> m_normalState;
  std::shared_ptr<MTFCharacterHideState> m_hideState;
  std::shared_ptr<MTFCharacterDeadState> m_deadState;
  StateMachine<eMTFCharacterStateType> state;
  std::optional<MTFPlayerRuntimeInfo> m_info;

  void InitializeRole(const MTFPlayerRuntimeInfo& playerInfo) override;
  bool IsAlive() const override;
  bool IsHiding() const override;
  bool IsTriggerable() const override;
  bool IsInitialized() const override { return initialized_; }
  bool movementable() const override { return movementable_; }
  void SetMovementable(bool value) override { movementable_ = value; }
  const std::optional<MTFPlayerRuntimeInfo>& Info() override;
  MTFBush* HidingBush() const override;
  std::string UserName() const override;
  const std::string& UserId() const override { return CharacterControl::UserId(); }
  void SetCharacterPosition(lv::engine::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                            FacingDirection facingDirection) override;
  void HideName() override;
  void ShowName() override;
  void TransformToTotem(bool playVfx) override;
  void TransformToNormal(bool playVfx) override;
  void ShowSeekerVision() override;
  void HideSeekerVision() override;
  void MakeCharacterHide() override;
  void MakeCharacterShow() override;
  void MakeCharacterDead() override;
  void MakeCharacterAlive() override;
  void Revive() override;
  void PlayAnimation(const std::string& animationId) override;
  void ExecuteHideServerMsg(std::int32_t targetBush) override;
  std::shared_ptr<const AvatarData> GetCurrentAvatarData() const override;
  void ExecuteUnhideServerMsg() override;
  void ExecuteDeadServerMsg() override;
  void ResetAll() override;
  void DisableOnDespawn() override;

  void InitCharacter(Character* character) override;
  void ExecuteGameCommand(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data) override;
  void ExecuteLobbyCommand(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data) override;
  // How many attack animations the peer messages played.
  std::int32_t attackAnimations = 0;

 private:
  bool initialized_ = false;
  bool movementable_ = true;
};

// ---- the role controllers

class MTFLocalHiderController final : public MTFBaseRoleController<MTFLocalCharacterController>, public IMTFLocalRoleController {
 public:
  static constexpr float kAnswerWaitSec = 5.0f;
  MTFBush* selectBush() const;
  void SetSelectBush(MTFBush* bush);
  void ExecuteParseEntry(eMTFParseStateType parseType) override;
  void ExecuteParseExist(eMTFParseStateType parseType) override;
  void OnReceiveUsedSkillServerMsg() override;
  lv::engine::Task<void> RequestTriggerAction() override;
  lv::engine::Task<void> RequestUseSkill(const std::string& skillId) override;
  bool IsActionTriggerable() const override;
  void OnReceiveHideServerMsg(std::int32_t targetBush);
  void OnReceiveUnhideServerMsg();
  void OnReceiveDeadServerMsg();
  MTFBush* TargetBush() const;
  bool IsCastable(const std::string& skillId) const;
  bool actionPending() const { return m_utcsAction && m_utcsAction->IsWaiting(); }
  bool skillPending() const { return m_utcsSkill && m_utcsSkill->IsWaiting(); }

 private:
  lv::engine::Ref<MTFBush> selectBush_;
  // The answers awaited of the last hide or leave and of the last skill; none before the first.
  std::shared_ptr<MTFAnswerSignal> m_utcsAction;
  std::shared_ptr<MTFAnswerSignal> m_utcsSkill;
};

class MTFLocalSeekController final : public MTFBaseRoleController<MTFLocalCharacterController>, public IMTFLocalRoleController {
 public:
  static constexpr float kAnswerWaitSec = 5.0f;
  bool isAttacked = false;
  void ExecuteParseEntry(eMTFParseStateType parseType) override;
  void ExecuteParseExist(eMTFParseStateType parseType) override;
  void OnReceiveUsedSkillServerMsg() override;
  // The attack awaits no answer: its outcome comes in the server's messages.
  lv::engine::Task<void> RequestTriggerAction() override;
  lv::engine::Task<void> RequestUseSkill(const std::string& skillId) override;
  bool IsActionTriggerable() const override;
  bool IsCastable(const std::string& skillId) const;
  bool skillPending() const { return m_utcsSkill && m_utcsSkill->IsWaiting(); }

 private:
  MTFBush* Highlighted() const;
  std::shared_ptr<MTFAnswerSignal> m_utcsSkill;
};

class MTFOnlineHiderController final : public MTFBaseRoleController<MTFOnlineCharacterController> {
 public:
  lv::engine::Ref<MTFBush> selectBush;
  void ExecuteParseEntry(eMTFParseStateType) override {}
  void ExecuteParseExist(eMTFParseStateType) override {}
  void OnReceiveUsedSkillServerMsg() override {}
};

class MTFOnlineSeekerController final : public MTFBaseRoleController<MTFOnlineCharacterController> {
 public:
  void ExecuteParseEntry(eMTFParseStateType) override {}
  void ExecuteParseExist(eMTFParseStateType) override {}
  void OnReceiveUsedSkillServerMsg() override {}
};

// Whether a skill of the role may be cast: the bush a skill needs is there ("skill0001",
// "skill0003" and "skill0006"), the others always; any other id never.
bool MTFSkillCastable(eMTFPlayerRole role, const std::string& skillId, bool hasTargetBush);

}  // namespace Lumaville::PartyGame::RuDiruDivove

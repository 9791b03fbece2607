#pragma once
// The timed changes of a VuduvAdido player: the potions speed a player up or shorten its searches;
// the ghosts slow it, lengthen its searches and revives, freeze, charm or blind it. Each change is
// a KKRBuff under its id in the character's KKRBuffController, which turns a ghost-skill record
// into the right buff, refuses new buffs while the owner is down, restarts a repeated buff's time
// instead of stacking it, counts the buffs down each frame and undoes each change at its end. A
// buff acts on the local player (stats, movement, input, the HUD's status boxes) or shows on
// another player. The local player's controller alone takes the search, revive and potion buffs.
// Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/vuduvadido/vuduvadido_messages.hpp"

namespace Lumaville {

class KKRGameManager;
class VuduvAdidoLocalCharacterControl;
class VuduvAdidoOnlineCharacterControl;

// Which id and amount of a ghost-skill record apply, and the sign of speed changes.
enum class KKRBuffType : std::int32_t { increase = 0, reduce = 1 };

enum class KKRStatusType : std::int32_t {
  None = 0,
  SearchIncrease = 1,
  SearchReduce = 2,
  MoveIncrease = 3,
  MoveReduce = 4,
  PullupReduce = 5,
  PotionReduce = 6,
  Freeze = 7,
};

struct KKRBuffData {
  std::string id;
  float duration = 0;
  float amount = 0;
  KKRBuffType buffType = KKRBuffType::increase;
  bool isInfinity = false;
  std::string targetId;
};

// The status id of a record for a buff type: addId for increase, reduceId for reduce.
const std::string& GetStatusId(const GhostActiveSkillMessage& data, KKRBuffType type);

class KKRBuffController;

class KKRBuff {
 public:
  virtual ~KKRBuff() = default;

  VuduvAdidoLocalCharacterControl* LocalPlayer = nullptr;
  VuduvAdidoOnlineCharacterControl* OnlinePlayer = nullptr;
  // The round whose HUD shows the local player's statuses (none: nothing shown).
  KKRGameManager* GamePanel = nullptr;
  bool IsLocal = false;
  float CurrentDuration = 0;
  bool IsProcess = false;
  bool IsInfiny = false;
  KKRBuffData Data;

  // The record kept; the owner found by the record's target among the round's characters (an
  // unknown target leaves the buff without one: it shows and changes nothing).
  void Init(const KKRBuffData& data, KKRGameManager* game, KKRBuffController* controller);
  virtual void Begin();
  virtual void BeginLocal() {}
  virtual void BeginOnline() {}
  // Once a frame: counted down unless lasting or not running.
  void Process(float deltaTime);
  virtual void OnProcess(float deltaTime);
  virtual void Expire();
  virtual void ExpireLocal() {}
  virtual void ExpireOnline() {}
  virtual void ResetDuration() { CurrentDuration = Data.duration; }

 protected:
  void Remove();
  void ShowStatus(float current) const;
  KKRBuffController* controller_ = nullptr;
};

class MovementBuff final : public KKRBuff {
 public:
  float speedValue = 0;
  int multyply = 1;
  // What a begin at that speed would change, nothing applied.
  void SetMultiplySpeed(float moveSpeed);
  void BeginLocal() override;
  void BeginOnline() override;
  void ExpireLocal() override;
  void ExpireOnline() override;
};

class SearchBuff final : public KKRBuff {
 public:
  float speedValue = 0;
  int multyply = 1;
  void BeginLocal() override;
  void ExpireLocal() override;
};

class ReducePullupBuff final : public KKRBuff {
 public:
  void BeginLocal() override;
  void ExpireLocal() override;
};

class ReducePotionBuff final : public KKRBuff {
 public:
  void BeginLocal() override;
};

class FreezeBuff final : public KKRBuff {
 public:
  void BeginLocal() override;
  void BeginOnline() override;
  void ExpireLocal() override;
  void ExpireOnline() override;
};

class CharmBuff final : public KKRBuff {
 public:
  void BeginLocal() override;
  void BeginOnline() override;
  void ExpireLocal() override;
  void ExpireOnline() override;
};

class VisionBlindBuff final : public KKRBuff {
 public:
  void BeginLocal() override;
  void BeginOnline() override;
  void ExpireLocal() override;
  void ExpireOnline() override;
};

class KKRBuffController {
 public:
  KKRBuffController() = default;
  KKRBuffController(const KKRBuffController&) = delete;
  KKRBuffController& operator=(const KKRBuffController&) = delete;
  virtual ~KKRBuffController();

  std::map<std::string, std::shared_ptr<KKRBuff>> buffs;
  std::vector<std::shared_ptr<KKRBuff>> runtimeBuff;
  // Whether the owner is down (bound by the character's control).
  std::function<bool()> isDead;
  // The round the owner plays in: its characters and the local player's HUD.
  KKRGameManager* game = nullptr;

  void SetupAction(std::function<bool()> deadCheck) { isDead = std::move(deadCheck); }

  // A ghost's touch, aura or skill on the owner (the status id by the type).
  void AddNegativeBuff(const GhostActiveSkillMessage& data, KKRBuffType type);
  // A potion the owner drank.
  void AddBuffByPotion(const GhostActiveSkillMessage& data, KKRBuffType type);
  // A status by its id with the record's duration and amounts: the potions' ids as by a potion,
  // any other as a ghost's reduction. Whether a buff of the id the status makes is now running.
  bool AddBuff(const std::string& statusId, GhostActiveSkillMessage data = {});
  void ClearBuff(const std::string& buffId);
  // Every buff ended, the last begun first.
  void ClearAllBuff();
  void RemoveBuff(const std::string& buffId);
  bool TryResetAlreadyBuffDuration(const std::string& buffId);
  void AddedBuff(const std::string& buffId, std::shared_ptr<KKRBuff> buff);
  bool Has(const std::string& buffId) const { return buffs.contains(buffId); }
  const KKRBuff* Find(const std::string& buffId) const;
  // Once a frame: each buff counted in the order they began.
  void Update(float deltaTime);
  // "PotionMoveSpeed 12s, FrozenAura lasting" in the order they began; "none" without.
  std::string Describe() const;

  virtual void PotionMoveSpeed(const std::string& buffId, const GhostActiveSkillMessage& data);
  virtual void IncreaseSearchSpeed(const std::string& buffId, const GhostActiveSkillMessage& data);
  virtual void BabyTouch(const std::string& buffId, const GhostActiveSkillMessage& data);
  virtual void FrozenAura(const std::string& buffId, const GhostActiveSkillMessage& data);
  virtual void Freeze(const std::string& buffId, const GhostActiveSkillMessage& data);
  virtual void ReducePotionBuff(const std::string& buffId, const GhostActiveSkillMessage& data);
  virtual void ReduceMoveSpeed(const std::string& buffId, const GhostActiveSkillMessage& data);
  virtual void ReducePullup(const std::string& buffId, const GhostActiveSkillMessage& data);
  virtual void ReduceSearchSpeed(const std::string& buffId, const GhostActiveSkillMessage& data);
  virtual void VisionBlind(const std::string& buffId, const GhostActiveSkillMessage& data);
  virtual void Charm(const std::string& buffId, const GhostActiveSkillMessage& data);

 protected:
  bool Refused() const { return !isDead || isDead(); }
  // A new buff of that kind under the id, unless one runs (its time restarted instead).
  template <class B>
  void Make(const std::string& buffId, const GhostActiveSkillMessage& data, float amount, KKRBuffType type,
            bool isInfinity = false);
};

class KKRBuffLocalCharacterController final : public KKRBuffController {
 public:
  void IncreaseSearchSpeed(const std::string& buffId, const GhostActiveSkillMessage& data) override;
  void ReducePotionBuff(const std::string& buffId, const GhostActiveSkillMessage& data) override;
  void ReducePullup(const std::string& buffId, const GhostActiveSkillMessage& data) override;
  void ReduceSearchSpeed(const std::string& buffId, const GhostActiveSkillMessage& data) override;
};

class KKRBuffOnlineCharacterController final : public KKRBuffController {};

}  // namespace Lumaville

#pragma once
// The bushes of the RuDiruDivove scene (the jars of the server's messages). The field has one set
// of bushes per bush count; the manager shows the set the game uses and numbers its bushes from 0
// in their order. A bush stands or is broken, counts the players hidden in it (shown only to
// hiders and players out of the round) and carries the skills' marks: blocked, sprayed, watched by
// a camera, warning. A mark's flag is known on every client; whether its object shows is the
// skill effects' choice (a flag set "for the buffer only" leaves its object off). Main thread only.
//
// These are the scene's parts; the game manager keeps the game's own record of the bushes
// (Lumaville::MTFBushManager) and the scene follows it (MTFScenePresenter).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/records/rudirudivove/mtf_messages.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class Animator;
class GameObject;
class SphereCollider;
class Transform;
}  // namespace lv::engine

namespace Lumaville {
class EffectPool;
}

namespace Lumaville::PartyGame::RuDiruDivove {

class MTFBush final : public lv::engine::Cloneable<MTFBush> {
 public:
  static constexpr const char* kIsDead = "IsDead";
  static constexpr const char* kStackValue = "StackValue";
  static constexpr const char* kStackCount = "StackCount";

  lv::engine::Ref<lv::engine::GameObject> normalModel;
  lv::engine::Ref<lv::engine::GameObject> breakModel;
  lv::engine::Ref<lv::engine::SphereCollider> sphereCollider;
  lv::engine::Ref<lv::engine::Animator> animationPlayer;
  lv::engine::Ref<lv::engine::GameObject> splayMdoel;
  lv::engine::Ref<lv::engine::GameObject> closeCircuitBoxModel;
  lv::engine::Ref<lv::engine::GameObject> blockModel;
  lv::engine::Ref<lv::engine::GameObject> warning;
  std::int32_t bushID = 0;
  bool isBlocking = false;
  bool isSplay = false;
  bool isHasCCB = false;
  bool isWarning = false;
  bool isAlive = true;
  std::int32_t m_stackCount = 0;

  // Whether the local player may see how many hide here (a seeker or a player without a record
  // sees 0). Set by the manager; true when unset.
  std::function<bool()> stackVisible;

  void Active(bool value);
  void ResetToNormal();
  void Break();
  void Block(bool setForBufferOnly);
  void Spray(bool setForBufferOnly);
  void ClosedCircuitBox(bool setForBufferOnly);
  void ShowWarning(bool setForBufferOnly);
  void HideWarning();
  void RunCloseCircruitBox();
  void ShowAllActiveBuffer();
  void ShowNormalBuffer();
  void ClearSkillEffectPerRound();
  void ClearSkillEffectPerMatch();
  void UpdateStackAnimation();
  void AddStackCount();
  void RemoveStackCount();
  void ResetBushStackCount();
  void Initialize(std::int32_t id) { bushID = id; }

  // What the animator was last given (also when the bush has no animator to give it to).
  bool animIsDead() const { return animIsDead_; }
  float animStackValue() const { return animStackValue_; }
  std::int32_t animStackCount() const { return animStackCount_; }
  // Whether each mark's object shows.
  bool BlockShown() const;
  bool SprayShown() const;
  bool CameraShown() const;
  bool WarningShown() const;

  // A bush built in code: the two looks, the four marks, a sphere collider of `radius` on `layer`.
  static MTFBush* Create(lv::engine::Transform* parent, lv::engine::Vector3 position, float radius, int layer);

 private:
  void SetMarkObjects(bool block, bool spray, bool camera, bool warn);
  bool animIsDead_ = false;
  float animStackValue_ = 0;
  std::int32_t animStackCount_ = 0;
};

class MTFBushContainer final : public lv::engine::Cloneable<MTFBushContainer> {
 public:
  std::vector<lv::engine::Ref<MTFBush>> bushs;

  void ShowAll();
  void HideAll();
  MTFBush* GetBush(std::int32_t index) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(bushs.size()); }
  void HideAllWarning();
  void ShowAllActiveBuffer();
  void ShowNormalBuffer();
  void ClearBushSkillEffectPerRound();
  void ClearBushSkillEffectPerMatch();
  void ResetBushStackCount();
};

struct BushSet {
  std::int32_t count = 0;
  lv::engine::Ref<MTFBushContainer> bushs;
};

class MTFBushManager final : public lv::engine::Cloneable<MTFBushManager> {
 public:
  // The layer of the bushes' colliders, which the radar searches.
  static constexpr int kBushLayer = 10;
  static constexpr float kBushRadius = 0.6f;

  lv::engine::Ref<EffectPool> bushBreakParticlePrefab;
  std::vector<BushSet> bushSets;
  std::map<std::int32_t, lv::engine::Ref<MTFBushContainer>> m_bushContainers;
  std::int32_t m_currentCount = 0;
  std::map<std::string, lv::engine::Ref<MTFBush>> m_bushStackingDict;

  // The local player's role, or none without a record: who may see the hidden stacks.
  std::function<std::optional<eMTFPlayerRole>()> localRole;

  void Initialize();
  void ActiveBush(std::int32_t count);
  void HideAll();
  MTFBush* GetBush(std::int32_t index) const;
  void BraakBush(std::int32_t index);
  void BlockBush(std::int32_t index, bool isBufferOnly);
  void SprayBush(std::int32_t index, bool setForBufferOnly);
  void AddCloseCircuitBoxBush(std::int32_t index, bool setForBufferOnly);
  void AddBushStackCount(const std::string& playerId, std::int32_t index);
  void RemoveBushStackCount(const std::string& playerId);
  void ResetAllBushStackCount();
  void ClearBushSkillEffectPerRound();
  void ClearBushSkillEffectPerMatch();
  // Every bush watched by a camera, standing and holding a hider (`hiding` tells which bushes
  // hold a living hidden non-seeker), shows its warning.
  void RunAllCloseCircuitBox(const std::vector<std::int32_t>& hidingBushes);
  void HideAllWarning();
  void ShowAllActiveBufffer();
  void ShowNormalBuffer();
  MTFBushContainer* Current() const;
  // How many breaks played their effect (an effect instance from the pool each).
  std::int32_t breakEffectsPlayed = 0;

  // The sets from the game's settings, built under this object: one container per count, a bush
  // per point in order. Sets already built stay.
  void BuildFromSettings(const MTFGameSettings& settings);

 private:
  bool StackVisible() const;
};

}  // namespace Lumaville::PartyGame::RuDiruDivove

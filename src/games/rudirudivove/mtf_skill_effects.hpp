#pragma once
// What a confirmed skill (push 642) shows on each client. Four skills mark bushes: the block and
// the spray of a hider, the scan and the camera of a seeker. A mark's flag is set on every client
// so that the game agrees everywhere; its object shows only to those allowed to see it: the caster
// alone (LocalOnly) or the caster and the players of the effect's role (LocalAndRole); with the
// spirit mode on, everyone. A skill may also play a result effect with its sound at its bush, and
// the caster's own character plays the skill's particle. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/rudirudivove/mtf_messages.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {
class MTFPlayerRuntimeInfo;
}

namespace Lumaville::PartyGame::RuDiruDivove {

class MTFBushManager;
class MTFCharacterManager;

enum class SkillVisibleEffectOption : std::int32_t { LocalOnly = 0, LocalAndRole = 1 };

// What an effect needs of the scene.
struct MTFSkillScene {
  MTFBushManager* bushes = nullptr;
  MTFCharacterManager* characters = nullptr;
  std::function<bool(const std::string&)> isLocalPlayer;
  std::function<void(const std::string&)> playSound;
};

class MTFSkillEffect {
 public:
  virtual ~MTFSkillEffect() = default;
  virtual eMTFPlayerRole visibleRole() const = 0;
  virtual SkillVisibleEffectOption visibleOption() const = 0;
  // Sets the flags on every client, then shows the result when the local player may see it;
  // true when it was shown.
  virtual bool ApplyEffect(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message, bool IsSpiritModeActive);
  virtual void OnApplyEffectMatchVisibleRole(const MTFPlayerUseSkillMessage& message) = 0;
  bool MayBeSeen(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message, bool IsSpiritModeActive) const;

  MTFSkillScene* scene = nullptr;
};

class MTFSkillBlockBush final : public MTFSkillEffect {
 public:
  eMTFPlayerRole visibleRole() const override { return eMTFPlayerRole::RoleHider; }
  SkillVisibleEffectOption visibleOption() const override { return SkillVisibleEffectOption::LocalOnly; }
  bool ApplyEffect(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message, bool IsSpiritModeActive) override;
  void OnApplyEffectMatchVisibleRole(const MTFPlayerUseSkillMessage& message) override;
};

class MTFSkillSprayBush final : public MTFSkillEffect {
 public:
  eMTFPlayerRole visibleRole() const override { return eMTFPlayerRole::RoleSeeker; }
  SkillVisibleEffectOption visibleOption() const override { return SkillVisibleEffectOption::LocalAndRole; }
  bool ApplyEffect(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message, bool IsSpiritModeActive) override;
  void OnApplyEffectMatchVisibleRole(const MTFPlayerUseSkillMessage& message) override;
};

class MTFSkillScanBush final : public MTFSkillEffect {
 public:
  eMTFPlayerRole visibleRole() const override { return eMTFPlayerRole::RoleSeeker; }
  SkillVisibleEffectOption visibleOption() const override { return SkillVisibleEffectOption::LocalAndRole; }
  bool ApplyEffect(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message, bool IsSpiritModeActive) override;
  void OnApplyEffectMatchVisibleRole(const MTFPlayerUseSkillMessage& message) override;
};

class MTFSkillCameraBush final : public MTFSkillEffect {
 public:
  eMTFPlayerRole visibleRole() const override { return eMTFPlayerRole::RoleSeeker; }
  SkillVisibleEffectOption visibleOption() const override { return SkillVisibleEffectOption::LocalAndRole; }
  bool ApplyEffect(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message, bool IsSpiritModeActive) override;
  void OnApplyEffectMatchVisibleRole(const MTFPlayerUseSkillMessage& message) override;
};

struct SkillResultVFXSlot {
  std::string id;
  lv::engine::Ref<lv::engine::GameObject> particle;
  std::string soundSfx;
  void PlayVFX(lv::engine::Vector3 position, const std::function<void(const std::string&)>& playSound) const;
};

class MTFSkillEffectController final : public lv::engine::Cloneable<MTFSkillEffectController> {
 public:
  std::vector<SkillResultVFXSlot> resultVFXSlots;
  std::map<std::string, std::shared_ptr<MTFSkillEffect>> m_effects;
  std::map<std::string, SkillResultVFXSlot> m_resultVfxSlots;
  bool m_isSpiritModeActive = false;
  MTFSkillScene scene;

  MTFSkillEffectController() = default;
  MTFSkillEffectController(const MTFSkillEffectController& other);

  void Initialize();
  // The skill's result in order: its result effect, its marks, the caster's own display. Returns
  // whether the local player sees the skill's marks (a skill without marks: whether it is the
  // caster's).
  bool ExecuteServerPushMesshage(const std::optional<MTFPlayerRuntimeInfo>& localPlayerInfo,
                                 const MTFPlayerUseSkillMessage& message);
  void SpawnVFXResultOnBush(const std::string& skillId, std::int32_t bushIndex);
  void ActiveSpiritMode(bool isActive);
  // How many result effects played, by skill id.
  std::map<std::string, std::int32_t> resultsPlayed;
};

// The bushes that hold a living hidden non-seeker (a character that exists, lives, hides and has
// its bush), in the characters' order.
std::vector<std::int32_t> MTFHidingBushes(const MTFCharacterManager& characters);

}  // namespace Lumaville::PartyGame::RuDiruDivove

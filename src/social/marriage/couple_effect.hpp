#pragma once
// CoupleEffect: the line between two married partners in one match, from one partner's left hand
// to the other's, sagging in the middle like a rope; its width and material follow the couple's
// level. Taken from its pool for a couple, it reads the couple's level, then follows the partners
// every frame: it hides while neither partner shows and while its ends are farther apart than
// detectDistance, and returns itself to its pool (telling onReturnedItself) when a partner's
// character is gone. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/line_renderer.hpp"
#include "engine/tasks.hpp"
#include "player/marry_records.hpp"
#include "world/characters/character.hpp"

namespace lv::engine {
class Material;
}

namespace Lumaville {

class CoupleEffect final : public lv::engine::Cloneable<CoupleEffect>, public lv::core::WithLifetime {
 public:
  CoupleEffect() = default;
  CoupleEffect(const CoupleEffect& other) = default;

  float ThinLineWidth = 0.05f;
  float StrongLineWidth = 0.15f;
  // Taken from the midpoint of the two hands to make the curve's middle control point.
  lv::engine::Vector3 offset{0, 0.6f, 0};
  // The line shows only while its ends are at most this far apart.
  float detectDistance = 10;
  // Curve points per control point (rounded, at least 1).
  float smoothness = 1;
  // The drawn line, on a child object that is switched on and off.
  lv::engine::Ref<lv::engine::LineRenderer> lineRenderer;
  std::shared_ptr<lv::engine::Material> lineTier1;
  std::shared_ptr<lv::engine::Material> lineTier2;
  std::shared_ptr<lv::engine::Material> lineTier3;
  std::shared_ptr<lv::engine::Material> lineTier4;
  std::shared_ptr<lv::engine::Material> lineTier5;

  // [owner, owner's partner] and their characters, in that order.
  std::array<std::string, 2> ownerId;
  std::array<lv::engine::Ref<Character>, 2> ownerCharacters;
  std::string poolName;
  std::int32_t coupleLevel = 0;
  bool isInited = false;
  // Told when the line returns itself to its pool (a partner gone), not when it is returned.
  std::function<void(CoupleEffect&)> onReturnedItself;

  // Started, not awaited: the owners and pool, the characters and the couple's level, the tier;
  // then the line follows the partners. A return to the pool meanwhile ends it.
  lv::engine::Task<void> Initialize(std::string owner, PlayerMarryInfo marryData, std::string poolName);
  // The owners' characters, and the level of the couple's record (0 without one, or when it
  // does not read).
  lv::engine::Task<void> AssignCharacterAndLevel(PlayerMarryInfo marryData);
  // Below 50 thin with the first material, below 100 thin with the second, below 150 strong with
  // the third, below 200 strong with the fourth, from 200 thin with the fifth.
  void SetLineMaterialByCoupleLevel(std::int32_t level);
  bool IsOwner(const std::string& userId) const;
  // Back to its pool, inactive, with no owners.
  void ReturnPool();

  // A Bezier curve through the control points by repeated linear interpolation: count = points x
  // the smoothness rounded half to even (at least 1), samples at i / (count - 1).
  static std::vector<lv::engine::Vector3> MakeSmoothCurve(const std::vector<lv::engine::Vector3>& points, float smoothness);
  // The world position of the character's left-hand bone follower; the origin without one.
  static lv::engine::Vector3 HandAnchor(const Character* character);
  // The character of the user in the main scene (the local player's own included); null without.
  static Character* CharacterOf(const std::string& userId);

  lv::engine::LineRenderer* Line();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override { EndLifetime(); }

 private:
  bool IsOwnerPresent();
  bool CheckOwnerVisible();
  void SetPositionLinePoint();
  void ActiveLine();

  // Counts the returns to the pool: an initialisation overtaken by one stops.
  std::uint64_t uses_ = 0;
};

}  // namespace Lumaville

/*
 * Draws the sagging line that joins two partners and keeps it up to date frame by frame.
 * Initialize stores the pair, waits for their level, picks width and material from it, and then
 * sets isInited, which lets Update start working. Update runs a fixed chain: find both characters
 * again, check that one is visible, lay out the points, then show or hide the line by its length.
 * A partner without a character ends the chain by sending the object back to its pool, where its
 * owners are cleared for the next couple.
 */
#include "social/marriage/couple_effect.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "avatar/helpers/avatar_bone_container.hpp"
#include "base/exception_text.hpp"
#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "player/player_data.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/marriage_town.hpp"
#include "world/characters/character.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

using lv::engine::Vector3;
namespace avatar = ::Orvenic::Hollowmere::Avatar;

lv::engine::Task<void> CoupleEffect::Initialize(std::string owner, PlayerMarryInfo marryData, std::string pool) {
  const lv::core::LifetimeToken alive = AliveToken();
  // The use count is remembered because ReturnPool may run during the wait below. If uses_ was 4
  // here and is 5 afterwards, the object may already serve another couple, so the rest of this
  // call must not touch it.
  const std::uint64_t use = uses_;
  ownerId = {std::move(owner), marryData.PartnerUid};
  ownerCharacters = {};
  poolName = std::move(pool);
  // Update does nothing while this is false, so no line is laid out before its width and material
  // are chosen.
  isInited = false;
  co_await AssignCharacterAndLevel(marryData);
  if (!alive || use != uses_) co_return;
  SetLineMaterialByCoupleLevel(coupleLevel);
  isInited = true;
}

lv::engine::Task<void> CoupleEffect::AssignCharacterAndLevel(PlayerMarryInfo marryData) {
  const lv::core::LifetimeToken alive = AliveToken();
  for (std::size_t i = 0; i < ownerId.size(); ++i) ownerCharacters[i] = CharacterOf(ownerId[i]);
  std::int32_t level = 0;
  std::exception_ptr failure;
  try {
    std::shared_ptr<MarryProfileInfo> record = co_await MarriageManager::GetMarryInfoAsync(marryData.MarryUid);
    if (record) level = record->Level;
  } catch (const lv::engine::OperationCanceled&) {
    // Cancellation passes through to Initialize and ends it before isInited turns true. Other
    // failures fall back to level 0 below, so a failed read still gives a line.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    lv::engine::Debug::LogWarning("The couple's level did not read; the line takes the first tier: " +
                                  lv::DescribeException(failure, "unknown error"));
  }
  if (!alive) co_return;
  coupleLevel = level;
}

void CoupleEffect::SetLineMaterialByCoupleLevel(std::int32_t level) {
  float width = ThinLineWidth;
  std::shared_ptr<lv::engine::Material> material = lineTier1;
  // Tested from the highest threshold down, so the first match wins: 120 fails 200 and 150, then
  // takes lineTier3 at StrongLineWidth.
  if (level >= 200) {
    material = lineTier5;
  } else if (level >= 150) {
    width = StrongLineWidth;
    material = lineTier4;
  } else if (level >= 100) {
    width = StrongLineWidth;
    material = lineTier3;
  } else if (level >= 50) {
    material = lineTier2;
  }
  lv::engine::LineRenderer* line = Line();
  if (line == nullptr) return;
  line->startWidth = width;
  line->endWidth = width;
  line->SetSharedMaterial(std::move(material));
}

bool CoupleEffect::IsOwner(const std::string& userId) const {
  // The empty id is refused because a pooled line has two empty owners and would otherwise match
  // it.
  return !userId.empty() && (ownerId[0] == userId || ownerId[1] == userId);
}

void CoupleEffect::ReturnPool() {
  ++uses_;
  isInited = false;
  if (lv::engine::LineRenderer* line = Line()) line->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
  // The pool is told before poolName is cleared below, since that name says where the object goes
  // back.
  if (Pooling* pooling = MarriageTown::Pools()) pooling->ReturnObject(poolName, gameObject());
  ownerId = {};
  ownerCharacters = {};
  poolName.clear();
  onReturnedItself = nullptr;
}

std::vector<Vector3> CoupleEffect::MakeSmoothCurve(const std::vector<Vector3>& points, float smoothness) {
  std::vector<Vector3> curve;
  if (points.empty()) return curve;
  const float s = std::max(smoothness, 1.0f);
  // A smoothness of 2.5 rounds to 2, so three control points give six samples; anything below 1
  // was raised to 1 above.
  const std::size_t k = static_cast<std::size_t>(std::nearbyint(s));  // halves to even
  const std::size_t n = points.size();
  const std::size_t count = n * k;
  curve.reserve(count);
  std::vector<Vector3> q(n);
  for (std::size_t i = 0; i < count; ++i) {
    // A single sample would divide by zero, so it takes t = 0, the first control point.
    const float t = count == 1 ? 0.0f : std::clamp(static_cast<float>(i) / static_cast<float>(count - 1), 0.0f, 1.0f);
    // The loops below overwrite q, so each sample starts again from the control points. Working in
    // place is sound because q[m] is written before q[m + 1] changes.
    q = points;
    for (std::size_t j = n - 1; j >= 1; --j) {
      for (std::size_t m = 0; m < j; ++m) q[m] = q[m] * (1 - t) + q[m + 1] * t;
    }
    curve.push_back(q[0]);
  }
  return curve;
}

Vector3 CoupleEffect::HandAnchor(const Character* character) {
  if (character == nullptr) return Vector3{0, 0, 0};
  const auto* bones = character->GetComponentInChildren<avatar::AvatarBoneContainer>(true);
  if (bones == nullptr) return Vector3{0, 0, 0};
  for (const avatar::BoneSlot& slot : bones->slots) {
    if (slot.type() != avatar::BoneAttachment::hand_l) continue;
    const avatar::ToolBoneFollower* follower = slot.Follower();
    if (follower == nullptr) break;
    return follower->transform()->position();
  }
  return Vector3{0, 0, 0};
}

Character* CoupleEffect::CharacterOf(const std::string& userId) {
  if (userId.empty()) return nullptr;
  MainGameCharacterManager* characters = MarriageTown::Characters();
  if (characters == nullptr) return nullptr;
  // The local player's id falls back to the main character when this lookup finds nothing.
  if (PlayerCharacter* character = characters->GetPlayerCharacter(userId)) return character;
  if (userId == PlayerData::UserId) return characters->MainCharacter();
  return nullptr;
}

lv::engine::LineRenderer* CoupleEffect::Line() {
  // A copy of the template holds the template's line until it looks for its own.
  if (lineRenderer && lineRenderer->transform()->IsChildOf(transform())) return lineRenderer.Get();
  lineRenderer = gameObject()->GetComponentInChildren<lv::engine::LineRenderer>(true);
  return lineRenderer.Get();
}

void CoupleEffect::Awake() { Line(); }

void CoupleEffect::Update() {
  if (!isInited) return;
  if (!IsOwnerPresent()) return;
  if (!CheckOwnerVisible()) return;
  SetPositionLinePoint();
  ActiveLine();
}

bool CoupleEffect::IsOwnerPresent() {
  for (std::size_t i = 0; i < ownerId.size(); ++i) {
    Character* character = CharacterOf(ownerId[i]);
    ownerCharacters[i] = character;
    if (character != nullptr) continue;
    // Taken out first because ReturnPool clears onReturnedItself; it is called last, when the
    // object is already back in its pool.
    std::function<void(CoupleEffect&)> told = std::move(onReturnedItself);
    ReturnPool();
    if (told) told(*this);
    return false;
  }
  return true;
}

bool CoupleEffect::CheckOwnerVisible() {
  for (const lv::engine::Ref<Character>& character : ownerCharacters) {
    // One visible partner is enough to keep the line.
    if (character && character->IsVisible) return true;
  }
  if (lv::engine::LineRenderer* line = Line()) line->gameObject()->SetActive(false);
  return false;
}

void CoupleEffect::SetPositionLinePoint() {
  lv::engine::LineRenderer* line = Line();
  if (line == nullptr) return;
  const Vector3 first = HandAnchor(ownerCharacters[0].Get());
  const Vector3 second = HandAnchor(ownerCharacters[1].Get());
  // The curve is pulled only halfway to its middle control point: with the default offset of 0.6,
  // the sample at t = 0.5 lies 0.3 below the midpoint of the hands.
  const std::vector<Vector3> control{first, (first + second) * 0.5f - offset, second};
  line->SetPositions(MakeSmoothCurve(control, smoothness));
}

void CoupleEffect::ActiveLine() {
  lv::engine::LineRenderer* line = Line();
  if (line == nullptr || line->positionCount() == 0) return;
  // Measures between the end points that SetPositionLinePoint has just set, so it has to run after
  // it. A distance equal to detectDistance still shows the line.
  const float distance = Vector3::Distance(line->GetPosition(0), line->GetPosition(line->positionCount() - 1));
  const bool show = distance <= detectDistance;
  if (line->gameObject()->activeSelf() != show) line->gameObject()->SetActive(show);
}

}  // namespace Lumaville

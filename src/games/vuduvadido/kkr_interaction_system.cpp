/*
 * Picks the one thing near the local character that an interaction would act on, and runs the
 * shake and cooldown timers of furniture pieces. Each frame DectectInteractionObject either
 * searches for a new target, a down player before furniture, or rechecks the held one by distance.
 * Candidates come from a physics sphere query into one shared buffer, so each query overwrites the
 * results of the one before. Holding a target sets its pointer, highlight, kind and position
 * together, and later range checks measure to that stored position.
 */
#include "games/vuduvadido/kkr_interaction_system.hpp"

#include <cmath>

#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "world/characters/character.hpp"

namespace Lumaville {

namespace en = lv::engine;

namespace {

// Start value of the nearest searches, far beyond the default query radius of 2, so the first
// usable collider takes the lead.
constexpr float kFarAway = 999.0f;

VuduvAdidoOnlineCharacterControl* OnlineControlOf(en::GameObject* object) {
  if (object == nullptr) return nullptr;
  Character* character = object->GetComponent<Character>();
  return character != nullptr ? dynamic_cast<VuduvAdidoOnlineCharacterControl*>(character->Control()) : nullptr;
}

en::GameObject* ObjectOf(VuduvAdidoOnlineCharacterControl* control) {
  Character* character = control != nullptr ? control->GetCharacter() : nullptr;
  return character != nullptr ? character->gameObject() : nullptr;
}

// Falls back to the zero vector when the control has no character or object.
en::Vector3 PlaceOf(VuduvAdidoOnlineCharacterControl* control) {
  en::GameObject* object = ObjectOf(control);
  return object != nullptr ? object->transform()->position() : en::Vector3{};
}

}  // namespace

// ---- furniture

void KKRFurnitureObject::PlayAnimation() {
  shakeTime_ = 0;
  // A jar shakes on a timer and leaves playing alone, because StopAnimation ignores jars. Other
  // pieces shake until StopAnimation is called.
  if (furnitureType == KKRFurnitureType::HidePoint) {
    jarShakeLeft_ = kJarShakeSeconds;
    return;
  }
  playing = true;
}

void KKRFurnitureObject::StopAnimation() {
  if (furnitureType == KKRFurnitureType::HidePoint) return;
  playing = false;
  transform()->SetLocalScale(DefaultScale());
}

void KKRFurnitureObject::StartFlameTowerCooldown() {
  if (furnitureType != KKRFurnitureType::FlameTower) return;
  isFlameTowerCooldown = true;
  // A second call during a cooldown starts the full 20 s again.
  cooldownLeft_ = FLAMETOWER_COOLDOWN_TIME;
}

void KKRFurnitureObject::EndFlameTowerCooldown() {
  isFlameTowerCooldown = false;
  cooldownLeft_ = 0;
}

void KKRFurnitureObject::KindledFlameTower() {
  isFlameLightOn = true;
  EndFlameTowerCooldown();
}

void KKRFurnitureObject::UpdateFurniture(float deltaTime) {
  if (isFlameTowerCooldown && cooldownLeft_ > 0) {
    cooldownLeft_ -= deltaTime;
    if (cooldownLeft_ <= 0) EndFlameTowerCooldown();
  }
  // Read before the timer is lowered, so the frame in which a jar's shake runs out still reaches
  // the last line and restores the scale.
  const bool jarShaking = jarShakeLeft_ > 0;
  if (!playing && !jarShaking) return;
  shakeTime_ += deltaTime;
  // The sine repeats about every 0.21 s. Height moves against width: at the peak the scale is
  // (1.04, 0.96, 1.04).
  const float wobble = 0.04f * std::sin(shakeTime_ * 30.0f);
  transform()->SetLocalScale(en::Vector3{1 + wobble, 1 - wobble, 1 + wobble});
  if (!jarShaking) return;
  jarShakeLeft_ -= deltaTime;
  if (jarShakeLeft_ <= 0) transform()->SetLocalScale(DefaultScale());
}

void KKRFurnitureObject::Update() { UpdateFurniture(en::Time::DeltaTime()); }

// ---- interaction

en::Vector3 KKRInteractionSystem::Here() const { return transform()->position(); }

void KKRInteractionSystem::Init(VuduvAdidoLocalCharacterControl* control) {
  characterControl = control;
  isDectectingObject = false;
  interactTarget = InteractTarget::None;
  ClearDetectFurniture();
  ClearCurrentDetectPlayer();
}

void KKRInteractionSystem::ClearDetectingStatus() {
  isDectectingObject = false;
  interactTarget = InteractTarget::None;
}

void KKRInteractionSystem::ClearDetectFurniture() {
  if (currentInteractFurniture == nullptr) return;
  currentInteractFurniture->ActiveHilight(false);
  currentInteractFurniture = nullptr;
}

void KKRInteractionSystem::ClearCurrentDetectPlayer() {
  if (currentInteractPlayer == nullptr) return;
  currentInteractPlayer->ActiveReviveHilight(false);
  currentInteractPlayer = nullptr;
}

// Only the entries below the returned count are valid, and one query reports at most kBufferSize
// colliders.
int KKRInteractionSystem::FindOverlabOnInteractRadius(std::uint32_t mask) {
  colliderBuffers.fill(nullptr);
  return en::Physics::OverlapSphereNonAlloc(Here(), interactRadius, colliderBuffers.data(), kBufferSize, mask);
}

KKRFurnitureObject* KKRInteractionSystem::GetNearestInteractFurniture() {
  const int count = FindOverlabOnInteractRadius(furnitureMask);
  const en::Vector3 here = Here();
  KKRFurnitureObject* nearest = nullptr;
  float best = kFarAway;
  for (int i = 0; i < count; ++i) {
    KKRFurnitureObject* furniture = colliderBuffers[i]->gameObject()->GetComponent<KKRFurnitureObject>();
    if (furniture == nullptr) continue;
    // The query hits the collider's shape, but the ranking uses Center, so a large piece touched
    // at its edge counts by how far its middle is.
    const float d = en::Vector3::Distance(furniture->Center, here);
    // Equal distances: the later collider wins.
    if (d <= best) {
      best = d;
      nearest = furniture;
    }
  }
  return nearest;
}

VuduvAdidoOnlineCharacterControl* KKRInteractionSystem::GetNearestInteractPlayer(float* distance) {
  const int count = FindOverlabOnInteractRadius(onlinePlayerMask);
  const en::Vector3 here = Here();
  // The local character's own collider would lie at almost no distance and win the search, so its
  // object is skipped. Without a character this component's object stands in.
  en::GameObject* own = characterControl != nullptr && characterControl->GetCharacter() != nullptr
                            ? characterControl->GetCharacter()->gameObject()
                            : gameObject();
  en::Collider* nearest = nullptr;
  float best = kFarAway;
  for (int i = 0; i < count; ++i) {
    en::Collider* collider = colliderBuffers[i];
    if (collider->gameObject() == own || collider->gameObject() == gameObject()) continue;
    const float d = en::Vector3::Distance(collider->transform()->position(), here);
    // Equal distances: the earlier collider wins.
    if (d < best) {
      best = d;
      nearest = collider;
    }
  }
  if (nearest == nullptr) return nullptr;
  if (!nearest->gameObject()->CompareTag(en::Tags::Player)) return nullptr;
  // The result can still be null after this if the object has no online control, so callers test
  // the pointer before they use the distance.
  if (distance != nullptr) *distance = best;
  return OnlineControlOf(nearest->gameObject());
}

void KKRInteractionSystem::HoldPlayer(VuduvAdidoOnlineCharacterControl* player) {
  isDectectingObject = true;
  interactTarget = InteractTarget::Player;
  // Stored once: the range checks measure to where the player was when picked, even if the object
  // moves afterwards.
  currentDecectCeneterPosition = PlaceOf(player);
  player->ActiveReviveHilight(true);
  currentInteractPlayer = player;
}

void KKRInteractionSystem::HoldFurniture(KKRFurnitureObject* furniture) {
  interactTarget = InteractTarget::Furniture;
  isDectectingObject = true;
  currentDecectCeneterPosition = furniture->Center;
  furniture->ActiveHilight(true);
  currentInteractFurniture = furniture;
}

// False leaves the current hold untouched, so a caller can go on to furniture.
bool KKRInteractionSystem::CheckValidateAndDectectPlayer() {
  if (characterControl == nullptr || characterControl->isHiding) return false;
  VuduvAdidoOnlineCharacterControl* player = GetNearestInteractPlayer(nullptr);
  if (player == nullptr || !player->isDead()) return false;
  HoldPlayer(player);
  return true;
}

bool KKRInteractionSystem::CheckAndDectectFurniture() {
  KKRFurnitureObject* furniture = GetNearestInteractFurniture();
  // The sphere can touch a piece whose centre lies outside it: with a radius of 2, a centre at 2.4
  // is found by the query but refused here.
  if (furniture == nullptr || !(en::Vector3::Distance(furniture->Center, Here()) < interactRadius)) return false;
  HoldFurniture(furniture);
  return true;
}

void KKRInteractionSystem::DectectInteractionObject() {
  if (characterControl == nullptr) return;
  if (characterControl->isDead()) {
    if (isDectectingObject) ClearDetectingStatus();
    return;
  }
  if (isDectectingObject) {
    CheckValidateCurrentDetectingObject();
    return;
  }
  if (!CheckValidateAndDectectPlayer()) CheckAndDectectFurniture();
}

// The ranges for letting go are wider than the pick-up radius, so a target at the border does not
// flicker. With the defaults, a piece picked at 1.9 is kept at 2.1 and dropped at 2.3, while a
// player is kept at 2.5 and dropped at 2.9.
void KKRInteractionSystem::CheckValidateCurrentDetectingObject() {
  const float d = en::Vector3::Distance(currentDecectCeneterPosition, Here());
  if (d > interactDiscardRange) {
    if (interactTarget == InteractTarget::Player) {
      if (d > interactDiscardPlayerRange) {
        ClearCurrentDetectPlayer();
        ClearDetectingStatus();
      } else {
        CheckValidCurrentDetectPlayer(d);
      }
    } else {
      ClearDetectFurniture();
      ClearDetectingStatus();
    }
    return;
  }
  if (interactTarget == InteractTarget::Player) {
    CheckValidCurrentDetectPlayer(d);
    return;
  }
  KKRFurnitureObject* held = currentInteractFurniture;
  if (CheckValidateAndDectectPlayer()) {
    // The down player wins over the furniture.
    if (held != nullptr) held->ActiveHilight(false);
    // Only the furniture pointer is cleared: HoldPlayer has already set the flag and kind for the
    // player, and ClearDetectingStatus would undo that.
    currentInteractFurniture = nullptr;
    return;
  }
  CheckValidCurrentDetectFurniture(d);
}

void KKRInteractionSystem::CheckValidCurrentDetectFurniture(float distance) {
  KKRFurnitureObject* nearest = GetNearestInteractFurniture();
  // The strict comparison keeps the held piece when the search finds it again at its own distance.
  // With the held one at 1.5, a piece at 1.2 takes over and another at 1.5 does not.
  if (nearest == nullptr || !(en::Vector3::Distance(nearest->Center, Here()) < distance)) return;
  // Must come before HoldFurniture, since it works on the stored pointer and would otherwise drop
  // the new piece.
  ClearDetectFurniture();
  HoldFurniture(nearest);
}

void KKRInteractionSystem::CheckValidCurrentDetectPlayer(float distance) {
  // The hold ends once the player is no longer down or the local character hides.
  if (currentInteractPlayer == nullptr || !currentInteractPlayer->isDead() ||
      (characterControl != nullptr && characterControl->isHiding)) {
    ClearCurrentDetectPlayer();
    ClearDetectingStatus();
    return;
  }
  float d = kFarAway;
  VuduvAdidoOnlineCharacterControl* nearest = GetNearestInteractPlayer(&d);
  if (nearest == nullptr || nearest == currentInteractPlayer || !nearest->isDead() || !(d < distance)) return;
  ClearCurrentDetectPlayer();
  HoldPlayer(nearest);
}

}  // namespace Lumaville

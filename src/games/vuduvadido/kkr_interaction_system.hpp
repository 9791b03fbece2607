#pragma once
// KKRInteractionSystem: the local player's target finder. Each frame it looks around the local
// character (a sphere query of the physics) for what the interact button would act on: a down
// player to revive, else the nearest piece of furniture. It keeps and highlights that target until
// the player moves too far from it, a nearer one of the same kind appears, or a down player takes
// the furniture's place. KKRFurnitureObject is a piece of furniture in the scene: its id, type, the
// centre the distances are measured to and its highlight.
#include <array>
#include <cstdint>
#include <string>

#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/physics/collider.hpp"

namespace Lumaville {

class VuduvAdidoLocalCharacterControl;
class VuduvAdidoOnlineCharacterControl;

class KKRFurnitureObject final : public lv::engine::Cloneable<KKRFurnitureObject> {
 public:
  // A failed lighting's cooldown.
  static constexpr float FLAMETOWER_COOLDOWN_TIME = 20;
  // A jar's wobble when someone slips in or out, which ends by itself.
  static constexpr float kJarShakeSeconds = 0.5f;
  static lv::engine::Vector3 DefaultScale() { return lv::engine::Vector3{1, 1, 1}; }

  std::string decorId;
  KKRFurnitureType furnitureType = KKRFurnitureType::None;
  // The world position distances are measured to (the collider's bounds centre when placed).
  lv::engine::Vector3 Center;
  bool isFlameTowerCooldown = false;
  bool isFlameLightOn = false;
  bool searchedMark = false;
  bool highlighted = false;
  // The piece shakes while someone searches, repairs or revives at it.
  bool playing = false;
  // The generator's lamps (it works) and its repair effect (someone repairs it).
  bool working = false;
  bool repairing = false;
  // The cipher machine's solved look.
  bool deciphered = false;
  float FlameTowerCooldownLeft() const { return cooldownLeft_; }

  void ActiveHilight(bool active) { highlighted = active; }
  void ShowSearchedMark() { searchedMark = true; }
  void PlayAnimation();
  // Nothing for a jar; otherwise the shake stops and the piece's scale is back to (1, 1, 1).
  void StopAnimation();
  // A tower only: extinguished for 20 s, then it may be tried again.
  void StartFlameTowerCooldown();
  void EndFlameTowerCooldown();
  void KindledFlameTower();
  // The frame: the tower's cooldown and the shake.
  void UpdateFurniture(float deltaTime);

 protected:
  void Update() override;

 private:
  float cooldownLeft_ = 0;
  float shakeTime_ = 0;
  float jarShakeLeft_ = 0;
};

class KKRInteractionSystem final : public lv::engine::Cloneable<KKRInteractionSystem> {
 public:
  enum class InteractTarget : std::int32_t { None = 0, Furniture = 1, Player = 2 };
  static constexpr int kBufferSize = 10;

  std::uint32_t furnitureMask = 0;
  std::uint32_t onlinePlayerMask = 0;
  float interactRadius = 2.0f;
  float interactDiscardRange = 2.2f;
  float interactDiscardPlayerRange = 2.8f;

  KKRFurnitureObject* currentInteractFurniture = nullptr;
  VuduvAdidoOnlineCharacterControl* currentInteractPlayer = nullptr;
  bool isDectectingObject = false;
  lv::engine::Vector3 currentDecectCeneterPosition;
  InteractTarget interactTarget = InteractTarget::None;

  void Init(VuduvAdidoLocalCharacterControl* control);
  // Detecting off, no target kind; the held objects and their highlights stay.
  void ClearDetectingStatus();
  void ClearDetectFurniture();
  void ClearCurrentDetectPlayer();
  // One frame's look around (the frame update calls it).
  void DectectInteractionObject();

 protected:
  void Update() override { DectectInteractionObject(); }

 private:
  int FindOverlabOnInteractRadius(std::uint32_t mask);
  KKRFurnitureObject* GetNearestInteractFurniture();
  VuduvAdidoOnlineCharacterControl* GetNearestInteractPlayer(float* distance);
  bool CheckValidateAndDectectPlayer();
  bool CheckAndDectectFurniture();
  void CheckValidateCurrentDetectingObject();
  void CheckValidCurrentDetectFurniture(float distance);
  void CheckValidCurrentDetectPlayer(float distance);
  void HoldFurniture(KKRFurnitureObject* furniture);
  void HoldPlayer(VuduvAdidoOnlineCharacterControl* player);
  lv::engine::Vector3 Here() const;

  std::array<lv::engine::Collider*, kBufferSize> colliderBuffers{};
  VuduvAdidoLocalCharacterControl* characterControl = nullptr;
};

}  // namespace Lumaville

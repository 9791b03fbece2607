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
  std::string decorId;
  KKRFurnitureType furnitureType = KKRFurnitureType::None;
  // The world position distances are measured to (the collider's bounds centre when placed).
  lv::engine::Vector3 Center;
  bool isFlameTowerCooldown = false;
  bool isFlameLightOn = false;
  bool searchedMark = false;
  bool highlighted = false;
  bool playing = false;

  void ActiveHilight(bool active) { highlighted = active; }
  void ShowSearchedMark() { searchedMark = true; }
  void PlayAnimation() { playing = true; }
  void StopAnimation() { playing = false; }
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

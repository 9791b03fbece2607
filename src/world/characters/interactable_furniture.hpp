#pragma once
// FurniturePiece: a piece of furniture of the room as the world's interactables see the piece they
// belong to: its item and unique id, its item record, its facing and its use count; the animation
// and effects it plays, and where a character stands to use it (the centre of a tapped slot, the
// work cell in front of it). The room's pieces (room/furniture/base_furniture_object.hpp) are its
// one kind. Main thread.
#include <memory>
#include <string>

#include "data/item/raw_item_data.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"
#include "world/characters/base_interactable_object.hpp"

namespace lv::engine {
class Collider;
}

namespace Lumaville {

class FurniturePiece : public BaseInteractableObject {
 public:
  static constexpr int MaxExecuteCount = 1;

  std::string ItemId;
  std::string UniqueId;
  std::shared_ptr<const RawItemData> RawData;
  ::Lumaville::FacingDirection FacingDirection = ::Lumaville::FacingDirection::ForwardRight;
  int ExecuteCount = 0;

  virtual void PlayAnimation(const std::string& anim) = 0;
  virtual void ShowParticleEffect(const std::string& effectName, lv::engine::Vector3 offsetPos,
                                  lv::engine::Vector3 scale, float secDalay) = 0;
  virtual void SetParticleEffectSprite(const std::string& spriteName, int spriteIndex) = 0;
  // The point a character takes to use the slot of that collider (the piece's own place without
  // one), and the work cell beside the piece in that direction from its facing, when it has one.
  virtual lv::engine::Vector3 CenterArea(const lv::engine::Collider* collider) const = 0;
  virtual bool TryGetWorkArea(lv::engine::Vector3& position,
                              ::Lumaville::FacingDirection targetFacingDirection) const = 0;

 protected:
  FurniturePiece() = default;
  // A copy takes the item, the id, the record and the facing; its use count starts again.
  FurniturePiece(const FurniturePiece& other)
      : BaseInteractableObject(other),
        ItemId(other.ItemId),
        UniqueId(other.UniqueId),
        RawData(other.RawData),
        FacingDirection(other.FacingDirection) {}
};

}  // namespace Lumaville

#pragma once
// The shared bag on screen: VuduvAdidoInventoryPanel's cells (ItemSlotBox), 10 mystic, 4 key, 4
// cipher-digit and 3 potion cells, follow the round's bag, which only the world's pushes change.
// The key and potion cells are fixed to their items; a potion cell shows its count and is masked
// at 0. Pressing a held potion or mystic item asks the local player's control to use it (a potion
// cell rests 0.6 s after a use); a mystic item at a flame tower in the torch pose goes into the
// tower. The round's totem items and its piece of relationship take their own cell colours, and the
// digits dim once the code is accepted. Main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class Camera;
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class KKRGameManager;
class VuduvAdidoLocalCharacterControl;
enum class KKRItemType : std::int32_t;

class ItemSlotBox final : public lv::engine::Cloneable<ItemSlotBox> {
 public:
  static constexpr float ConsumeCooldownTime = 0.6f;

  lv::engine::Ref<lv::engine::ui::Button> useButton;
  lv::engine::Ref<lv::engine::ui::Image> cooldownImageFill;
  lv::engine::Ref<lv::engine::ui::Image> imageIcon;
  lv::engine::Ref<lv::engine::ui::Image> imageBg;
  lv::engine::Ref<lv::engine::ui::Text> textAmount;
  lv::engine::Ref<lv::engine::GameObject> invalideMask;
  lv::engine::Color primaryCooldownColor{0.35f, 0.35f, 0.35f, 1};
  lv::engine::Color normalCooldownColor{1, 1, 1, 1};
  lv::engine::Color defaultBgColor{0.2f, 0.2f, 0.25f, 1};
  lv::engine::Color totemItemColor{0.95f, 0.65f, 0.2f, 1};
  lv::engine::Color pieceOfRelationshipItemColor{0.85f, 0.3f, 0.55f, 1};

  // The cell's kind, and the only item it takes (keys and potions), or empty.
  KKRItemType type{};
  std::string fixedItemId;
  // What the cell shows: the item ("" for none) and its count.
  std::string masterId;
  std::int32_t count = 0;
  std::string loadedItemId;
  // The 0.6 s use lock's time left (0: none).
  float consumercooldownTimer = 0;
  // The slot's own cooldown (the mystic items' after a cast): its time left and its whole.
  float cooldownTimer = 0;
  float cooldownDurationTime = 0;
  // Whether the local player may use an item now, and what a press of a held item does (the
  // panel's use).
  std::function<bool()> canUse;
  std::function<void(ItemSlotBox&)> onUse;

  // Bound to its kind; the use button pressing the cell.
  void Initialize(KKRItemType slotType, std::string fixedId);
  // Shows the item (or none) and its count; colours by the round's totem items and relic.
  void SetItem(const std::string& itemId, std::int32_t amount, const std::vector<std::string>& totems,
               const std::string& relic);
  // A held item, and a potion only with a count above 0.
  bool IsValidable() const;
  void RequestUseItem();
  void ResetSlot();
  // The code was accepted: the digit's icon dimmed.
  void DisableItem();
  // The slot refuses use for that long, its fill showing what is left; 0 ends a running one.
  void StartSlotCooldown(float seconds);

 protected:
  void Update() override;

 private:
  void UpdateDisplay(const std::vector<std::string>& totems, const std::string& relic);
};

// The floating picture of a found item over the furniture it came from: it follows that place on
// the screen for its lifetime and then goes back to its pool (hidden, for the next find).
class ItemPopup final : public lv::engine::Cloneable<ItemPopup> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> countText;
  lv::engine::Ref<lv::engine::ui::Image> bg;
  lv::engine::Ref<lv::engine::ui::Image> icon;
  lv::engine::Ref<lv::engine::GameObject> emptyIcon;
  float lifeTime = 2;
  float currentRemainLifeTime = 0;
  std::string poolName;
  lv::engine::Vector3 worldPosition;
  lv::engine::Ref<lv::engine::Camera> mainCamera;
  // The item shown (its master id, the icon's sprite).
  std::string itemId;

  // A popup with its parts under the parent, hidden (in its pool).
  static ItemPopup* Build(lv::engine::Transform* parent);
  void SetDispaly(const std::string& shownItemId, const std::string& pool, lv::engine::Vector3 at);
  bool InPool() const;

 protected:
  void Update() override;

 private:
  void Place();
};

class VuduvAdidoInventoryPanel final : public lv::engine::Cloneable<VuduvAdidoInventoryPanel> {
 public:
  std::vector<lv::engine::Ref<ItemSlotBox>> mysticItemBoxs;
  std::vector<lv::engine::Ref<ItemSlotBox>> keyItemBoxs;
  std::vector<lv::engine::Ref<ItemSlotBox>> ciphNumberItemBoxs;
  std::vector<lv::engine::Ref<ItemSlotBox>> consumableItemBoxs;
  // The local player's control that uses an item (none: pressing does nothing).
  lv::engine::Ref<VuduvAdidoLocalCharacterControl> control;
  // The mystic items rest this long after each cast of the magic circle.
  static constexpr float itemCooldownTime = 4.0f;

  // The cells under the parent (hidden until the round plays).
  static VuduvAdidoInventoryPanel* Build(lv::engine::Transform* parent);
  // Each cell bound to its kind: the keys "item011" to "item014", the potions "item015" to "item017".
  void Initialize();
  // The bag of the round on the cells: mystic and digit items in the cells in id order.
  void Follow(const KKRGameManager& game);
  // Every cell empty, the potions at 0 and usable again.
  void ResetInventory();
  void DisableCipherCode();
  // Every mystic cell rests itemCooldownTime (a running rest starts again).
  void StartCooldownMysticItem();
  // What the cells show, "key 2/4, mystic item001, potions 1/0/0, digits 3": for the answer script.
  std::string Describe() const;

 private:
  void Use(ItemSlotBox& cell);
  bool shownSolved_ = false;
  std::int32_t shownCasts_ = 0;
};

}  // namespace Lumaville

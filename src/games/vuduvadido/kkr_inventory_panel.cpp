/*
 * Shows the local player's bag as a bar of item cells and turns presses on them into game actions.
 * Build creates the cells, Initialize gives them their kind and callbacks, and Follow then copies
 * the game's bag, cast count and solved state into them. A press goes the other way: the cell
 * checks its timers and canUse, then calls onUse, which leads to the panel's Use and on to the
 * local character. Cells do not lower their own counts on use; a new count arrives through Follow.
 * ItemPopup works apart from the panel and shows an item's picture over a world position for a
 * limited time.
 */
#include "games/vuduvadido/kkr_inventory_panel.hpp"

#include <algorithm>
#include <utility>

#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Transform;
namespace ui = lv::engine::ui;

namespace {

GameObject* KKRBagGroup(const std::string& name, Transform* parent, bool active) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(active);
  return object;
}

ui::Image* KKRBagImage(const std::string& name, Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  return object->AddComponent<ui::Image>();
}

// Accepts null and skips the call when the object already has the wanted state, so it can be used
// on every refresh.
void KKRBagActive(GameObject* object, bool value) {
  if (object != nullptr && object->activeSelf() != value) object->SetActive(value);
}

// The bag's cells on the 1920 x 1080 canvas: a cell's side, the step to the next, and the gap
// between the groups of a row.
constexpr float kCellSide = 90;
constexpr float kCellStep = 100;
constexpr float kGroupGap = 20;

// The position in each list is the index of the cell that shows the item, so reordering the ids
// moves them on the bar.
constexpr std::array<const char*, 4> kKeyIds{"item011", "item012", "item013", "item014"};
constexpr std::array<const char*, 3> kPotionIds{"item015", "item016", "item017"};

}  // namespace

// ---- ItemSlotBox

void ItemSlotBox::Initialize(KKRItemType slotType, std::string fixedId) {
  type = slotType;
  fixedItemId = std::move(fixedId);
  consumercooldownTimer = 0;
  if (useButton) {
    useButton->SetInteractable(true);
    // The listener holds a Ref instead of a bare pointer, so a press that arrives after the cell
    // is gone does nothing.
    lv::engine::Ref<ItemSlotBox> self(this);
    // Without this a second Initialize would add another listener, and one press would request the
    // item twice.
    useButton->onClick.RemoveAllListeners();
    useButton->onClick.AddListener([self] {
      if (ItemSlotBox* cell = self.Get()) cell->RequestUseItem();
    });
  }
  if (cooldownImageFill) KKRBagActive(cooldownImageFill->gameObject(), false);
  // Comes last because it reads the type and fixedItemId set above.
  ResetSlot();
}

void ItemSlotBox::SetItem(const std::string& itemId, std::int32_t amount, const std::vector<std::string>& totems,
                          const std::string& relic) {
  // Follow passes every cell again on each call. Stopping here for an unchanged cell saves the
  // redraw and also keeps the tint from DisableItem, which UpdateDisplay would replace with the
  // normal colour.
  if (itemId == masterId && amount == count) return;
  masterId = itemId;
  count = amount;
  UpdateDisplay(totems, relic);
}

void ItemSlotBox::UpdateDisplay(const std::vector<std::string>& totems, const std::string& relic) {
  // A potion cell keeps its picture at zero: with an id and a count of 0 it shows the icon and the
  // text 0 under the mask. Cells of the other kinds hide the icon at zero.
  const bool held = !masterId.empty() && (type == KKRItemType::Consumable || count > 0);
  if (imageIcon) {
    KKRBagActive(imageIcon->gameObject(), held);
    // The sprite is set only when the id differs from the last one loaded, so a change of amount
    // leaves it alone.
    if (held && masterId != loadedItemId) {
      imageIcon->SetSprite(masterId);
      loadedItemId = masterId;
    }
    imageIcon->SetColor(normalCooldownColor);
  }
  if (imageBg) {
    lv::engine::Color bg = defaultBgColor;
    // The relic is tested first, so an item that is also among the totems gets the relic's colour.
    if (held && !relic.empty() && masterId == relic) {
      bg = pieceOfRelationshipItemColor;
    } else if (held && std::find(totems.begin(), totems.end(), masterId) != totems.end()) {
      bg = totemItemColor;
    }
    imageBg->SetColor(bg);
  }
  if (textAmount) textAmount->SetText(std::to_string(count));
  if (invalideMask) KKRBagActive(invalideMask.Get(), !IsValidable());
}

bool ItemSlotBox::IsValidable() const {
  if (masterId.empty()) return false;
  return count > 0;
}

// The path from a press to onUse. An empty cell or one still in its consume cooldown is refused
// silently, while a rest after a cast or a refusal by canUse is logged. Keys and cipher digits
// stop at the type check, and an unset canUse counts as permission.
void ItemSlotBox::RequestUseItem() {
  if (!IsValidable() || consumercooldownTimer > 0) return;
  if (cooldownTimer > 0) {
    lv::engine::Debug::Log("VuduvAdido bag: " + masterId + " rests after the cast");
    return;
  }
  if (type != KKRItemType::Consumable && type != KKRItemType::Mystic) return;
  if (canUse && !canUse()) {
    lv::engine::Debug::Log("VuduvAdido bag: " + masterId + " cannot be used now");
    return;
  }
  if (type == KKRItemType::Consumable) {
    // The cooldown starts before onUse runs, so a second request is already refused while the
    // first is being handled. Mystic items start no timer here; theirs comes from
    // StartSlotCooldown after a cast.
    consumercooldownTimer = ConsumeCooldownTime;
    if (useButton) useButton->SetInteractable(false);
    if (cooldownImageFill) {
      KKRBagActive(cooldownImageFill->gameObject(), true);
      cooldownImageFill->SetFillAmount(1);
      cooldownImageFill->SetColor(primaryCooldownColor);
    }
  }
  if (onUse) onUse(*this);
}

// Starts the rest after a cast, or ends it when given 0; negative values count as 0. The full
// length is kept beside the timer because Update needs it to work out the fill.
void ItemSlotBox::StartSlotCooldown(float seconds) {
  cooldownTimer = std::max(0.0f, seconds);
  cooldownDurationTime = cooldownTimer;
  if (!cooldownImageFill) return;
  KKRBagActive(cooldownImageFill->gameObject(), cooldownTimer > 0);
  cooldownImageFill->SetFillAmount(cooldownTimer > 0 ? 1.0f : 0.0f);
  cooldownImageFill->SetColor(cooldownTimer > 0 ? primaryCooldownColor : normalCooldownColor);
}

void ItemSlotBox::Update() {
  if (cooldownTimer > 0) {
    cooldownTimer = std::max(0.0f, cooldownTimer - lv::engine::Time::DeltaTime());
    if (cooldownTimer > 0) {
      // The fill is the share of time left: with 4 s remaining of 10 it is 0.4.
      if (cooldownImageFill && cooldownDurationTime > 0) cooldownImageFill->SetFillAmount(cooldownTimer / cooldownDurationTime);
    } else {
      // Ending through the same method hides the cooldown image and resets its fill and colour.
      StartSlotCooldown(0);
    }
  }
  // The consume cooldown runs apart from the cast rest above. Clamping at 0 gives one frame that
  // passes the test below and enables the button again; later frames return here.
  if (consumercooldownTimer <= 0) return;
  consumercooldownTimer = std::max(0.0f, consumercooldownTimer - lv::engine::Time::DeltaTime());
  if (cooldownImageFill) cooldownImageFill->SetFillAmount(consumercooldownTimer / ConsumeCooldownTime);
  if (consumercooldownTimer > 0) return;
  if (useButton) useButton->SetInteractable(true);
  if (cooldownImageFill) KKRBagActive(cooldownImageFill->gameObject(), false);
}

void ItemSlotBox::ResetSlot() {
  // Potion cells fall back to their fixed id, so they stay visible with a count of 0, while the
  // others become empty.
  masterId = type == KKRItemType::Consumable ? fixedItemId : std::string();
  count = 0;
  // Called directly rather than through SetItem, whose comparison could skip the redraw and leave
  // an old tint in place.
  UpdateDisplay({}, std::string());
}

void ItemSlotBox::DisableItem() {
  // Changes only the icon's colour, not the id or count, and lasts until the next UpdateDisplay.
  if (imageIcon) imageIcon->SetColor(primaryCooldownColor);
}

// ---- ItemPopup

ItemPopup* ItemPopup::Build(Transform* parent) {
  // Created inactive, so InPool is true for a new popup before its first use.
  GameObject* object = KKRBagGroup("ItemPopup", parent, false);
  auto* popup = object->AddComponent<ItemPopup>();
  popup->bg = object->AddComponent<ui::Image>();
  popup->icon = KKRBagImage("Icon", object->transform());
  popup->countText = setting_page::MakeText("Count", object->transform());
  popup->emptyIcon = KKRBagGroup("Empty", object->transform(), false);
  return popup;
}

bool ItemPopup::InPool() const { return !gameObject()->activeSelf(); }

void ItemPopup::SetDispaly(const std::string& shownItemId, const std::string& pool, lv::engine::Vector3 at) {
  itemId = shownItemId;
  poolName = pool;
  worldPosition = at;
  // Reusing a popup that is still showing restarts its full lifetime.
  currentRemainLifeTime = lifeTime;
  // The camera is looked up once and kept, and looked up again only when the reference is empty.
  if (!mainCamera) mainCamera = lv::engine::Ref<lv::engine::Camera>(lv::engine::Camera::main());
  KKRBagActive(gameObject(), true);
  if (icon) {
    KKRBagActive(icon->gameObject(), true);
    icon->SetSprite(shownItemId);
  }
  if (countText) {
    KKRBagActive(countText->gameObject(), true);
    countText->SetText("1");
  }
  if (bg) KKRBagActive(bg->gameObject(), true);
  if (emptyIcon) KKRBagActive(emptyIcon.Get(), false);
  // Placed at once, so the popup does not appear at its previous position before the next Update.
  Place();
}

// Projects the world position again on each Update, so the popup stays over its spot while the
// camera moves.
void ItemPopup::Place() {
  const lv::engine::Vector2 screen = ui::RectTransformUtility::WorldToScreenPoint(mainCamera, worldPosition);
  transform()->SetPosition(lv::engine::Vector3{screen.x, screen.y, 0});
}

void ItemPopup::Update() {
  Place();
  currentRemainLifeTime -= lv::engine::Time::DeltaTime();
  // Going inactive is what returns the popup to the pool, as InPool reads the same state.
  if (currentRemainLifeTime <= 0) KKRBagActive(gameObject(), false);
}

// ---- VuduvAdidoInventoryPanel

VuduvAdidoInventoryPanel* VuduvAdidoInventoryPanel::Build(Transform* parent) {
  GameObject* root = KKRBagGroup("VuduvAdidoInventoryPanel", parent, true);
  auto* panel = root->AddComponent<VuduvAdidoInventoryPanel>();
  // Along the bottom of the screen, between the chat at the left and the interact button at the
  // right: the mystic items' row over the keys, the code's digits and the potions.
  constexpr float kWidth = 11 * kCellStep + 2 * kGroupGap;
  // The width comes to 11 * 100 + 2 * 20 = 1140 and the height to two steps, 200, one for each
  // row.
  setting_page::Place(setting_page::RectOf(root), {0.5f, 0}, {0, 40}, {kWidth, 2 * kCellStep});
  auto cells = [root](const std::string& group, int amount, bool withAmount, lv::engine::Vector2 anchor,
                      lv::engine::Vector2 at) {
    std::vector<lv::engine::Ref<ItemSlotBox>> made;
    GameObject* row = KKRBagGroup(group, root->transform(), true);
    // The last cell needs no gap after it, so one gap of 10 is taken off: ten cells give 10 * 100
    // - 10 = 990.
    setting_page::Place(setting_page::RectOf(row), anchor, at,
                        {static_cast<float>(amount) * kCellStep - (kCellStep - kCellSide), kCellSide});
    for (int i = 0; i < amount; ++i) {
      GameObject* object = KKRBagGroup(group + " " + std::to_string(i + 1), row->transform(), true);
      setting_page::Place(setting_page::RectOf(object), {0, 0.5f}, {static_cast<float>(i) * kCellStep, 0},
                          {kCellSide, kCellSide});
      auto* cell = object->AddComponent<ItemSlotBox>();
      cell->imageBg = object->AddComponent<ui::Image>();
      cell->imageBg->SetColor(cell->defaultBgColor);
      // The whole cell takes the press; the item's picture shows on it.
      cell->useButton = setting_page::MakeButton("Use", object->transform());
      setting_page::Fill(setting_page::RectOf(cell->useButton.Get()));
      // The button's own picture is made fully transparent but stays in place to receive the
      // press.
      if (auto* face = cell->useButton->GetComponent<ui::Image>()) face->SetColor({1, 1, 1, 0});
      cell->imageIcon = KKRBagImage("Icon", object->transform());
      setting_page::Fill(setting_page::RectOf(cell->imageIcon.Get()), 8);
      // The icon and the cooldown image lie over the button, so both must let the pointer through
      // or the cell could not be pressed.
      cell->imageIcon->SetRaycastTarget(false);
      cell->cooldownImageFill = KKRBagImage("Cooldown", object->transform());
      setting_page::Fill(setting_page::RectOf(cell->cooldownImageFill.Get()));
      cell->cooldownImageFill->SetType(ui::Image::Type::Filled);
      cell->cooldownImageFill->SetRaycastTarget(false);
      // Only the potions ask for a number. In other rows textAmount stays unset, which
      // UpdateDisplay allows for.
      if (withAmount) {
        cell->textAmount = setting_page::MakeText("Amount", object->transform());
        setting_page::PlacePart(cell->textAmount.Get(), {1, 0}, {-4, 2}, {40, 30});
      }
      cell->invalideMask = KKRBagGroup("Mask", object->transform(), true);
      setting_page::Fill(setting_page::RectOf(cell->invalideMask.Get()));
      made.emplace_back(cell);
    }
    return made;
  };
  panel->mysticItemBoxs = cells("Mystic", 10, false, {0.5f, 1}, {0, 0});
  panel->keyItemBoxs = cells("Keys", 4, false, {0, 0}, {0, 0});
  panel->ciphNumberItemBoxs = cells("Digits", 4, false, {0, 0}, {4 * kCellStep + kGroupGap, 0});
  // The lower row starts its groups at 0, 420 and 840: eight steps and two gaps put the potions at
  // 8 * 100 + 2 * 20.
  panel->consumableItemBoxs = cells("Potions", 3, true, {0, 0}, {8 * (kCellStep) + 2 * kGroupGap, 0});
  return panel;
}

// Expects the cells from Build. The callbacks keep a Ref to the panel and read control at each
// press, so control may be set or replaced later; while it is empty, canUse refuses every use.
void VuduvAdidoInventoryPanel::Initialize() {
  lv::engine::Ref<VuduvAdidoInventoryPanel> self(this);
  auto bind = [self](std::vector<lv::engine::Ref<ItemSlotBox>>& boxes, KKRItemType type, auto fixedOf) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      ItemSlotBox* cell = boxes[i].Get();
      if (cell == nullptr) continue;
      cell->Initialize(type, fixedOf(i));
      cell->canUse = [self] {
        VuduvAdidoInventoryPanel* panel = self.Get();
        VuduvAdidoLocalCharacterControl* local = panel != nullptr ? panel->control.Get() : nullptr;
        return local != nullptr && local->IsConsumeAble();
      };
      cell->onUse = [self](ItemSlotBox& used) {
        if (VuduvAdidoInventoryPanel* panel = self.Get()) panel->Use(used);
      };
    }
  };
  const auto none = [](std::size_t) { return std::string(); };
  bind(mysticItemBoxs, KKRItemType::Mystic, none);
  // A cell beyond the end of the id list gets an empty id instead of reading past the array.
  bind(keyItemBoxs, KKRItemType::Key, [](std::size_t i) { return i < kKeyIds.size() ? std::string(kKeyIds[i]) : std::string(); });
  bind(ciphNumberItemBoxs, KKRItemType::CipherDigit, none);
  bind(consumableItemBoxs, KKRItemType::Consumable,
       [](std::size_t i) { return i < kPotionIds.size() ? std::string(kPotionIds[i]) : std::string(); });
  shownSolved_ = false;
}

void VuduvAdidoInventoryPanel::Follow(const KKRGameManager& game) {
  const KKRInventory& bag = game.Bag();
  const std::vector<std::string>& totems = game.TotemItems();
  const std::string& relic = game.RelicItem();
  for (const lv::engine::Ref<ItemSlotBox>& cell : keyItemBoxs) {
    // A key is either there or not, so a bag count of 3 is still passed on as 1, and a missing key
    // empties the cell.
    if (cell) cell->SetItem(bag.Count(cell->fixedItemId) > 0 ? cell->fixedItemId : std::string(), bag.Count(cell->fixedItemId) > 0 ? 1 : 0, totems, relic);
  }
  for (const lv::engine::Ref<ItemSlotBox>& cell : consumableItemBoxs) {
    // The id is passed even at a count of 0, which keeps the potion's picture on the bar.
    if (cell) cell->SetItem(cell->fixedItemId, bag.Count(cell->fixedItemId), totems, relic);
  }
  // The mystic items and the digits, cell by slot of the bag.
  auto fill = [&bag, &totems, &relic](std::vector<lv::engine::Ref<ItemSlotBox>>& boxes, KKRItemType type) {
    const std::vector<KKRInventory::Slot>& slots = bag.Slots(type);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (!boxes[i]) continue;
      // Cells match bag slots by index, so a gap in the bag stays a gap on the bar. Cells beyond
      // the last slot are emptied.
      if (i < slots.size() && !slots[i].itemId.empty()) {
        boxes[i]->SetItem(slots[i].itemId, 1, totems, relic);
      } else {
        boxes[i]->SetItem(std::string(), 0, totems, relic);
      }
    }
  };
  fill(mysticItemBoxs, KKRItemType::Mystic);
  fill(ciphNumberItemBoxs, KKRItemType::CipherDigit);
  if (game.CircleCasts() != shownCasts_) {
    // Only a rise starts the rest. If the count falls from 3 to 0, the new value is just
    // remembered, and the next cast, 0 to 1, starts it again.
    const bool cast = game.CircleCasts() > shownCasts_;
    shownCasts_ = game.CircleCasts();
    if (cast) StartCooldownMysticItem();
  }
  // Handled after the digits are filled in, because a changed digit is redrawn in the normal
  // colour and would lose the disabled tint.
  if (game.Solved() != shownSolved_) {
    shownSolved_ = game.Solved();
    if (shownSolved_) DisableCipherCode();
  }
}

// Reached through onUse, after RequestUseItem has made its checks. Without a local character
// nothing happens.
void VuduvAdidoInventoryPanel::Use(ItemSlotBox& cell) {
  VuduvAdidoLocalCharacterControl* local = control.Get();
  if (local == nullptr) return;
  if (cell.type == KKRItemType::Consumable) {
    if (local->game != nullptr) local->game->PlaySound(SfxEnum::useConsumableItem);
    local->UseConsumableItem(cell.masterId);
  } else if (cell.type == KKRItemType::Mystic) {
    if (local->game != nullptr) local->game->PlaySound(SfxEnum::useMysticItem);
    // While the character is at lighting a flame tower, a mystic item goes into the tower last
    // interacted with instead of being used for its own effect.
    if (local->isStartFlameTower) {
      local->PutItemToFlameTower(cell.masterId, local->lastestInteractFurnitureID);
    } else {
      local->UseMythicItem(cell.masterId);
    }
  }
}

void VuduvAdidoInventoryPanel::ResetInventory() {
  for (auto* boxes : {&mysticItemBoxs, &keyItemBoxs, &ciphNumberItemBoxs, &consumableItemBoxs}) {
    for (const lv::engine::Ref<ItemSlotBox>& cell : *boxes) {
      if (!cell) continue;
      cell->ResetSlot();
      cell->consumercooldownTimer = 0;
      if (cell->cooldownTimer > 0) cell->StartSlotCooldown(0);
      // With the timer at 0, Update returns before the line that enables the button, so it has to
      // be done here.
      if (cell->useButton && !cell->useButton->interactable()) cell->useButton->SetInteractable(true);
    }
  }
  // Lets the next solved cipher tint the digits again.
  shownSolved_ = false;
}

void VuduvAdidoInventoryPanel::StartCooldownMysticItem() {
  for (const lv::engine::Ref<ItemSlotBox>& cell : mysticItemBoxs) {
    if (cell) cell->StartSlotCooldown(itemCooldownTime);
  }
}

void VuduvAdidoInventoryPanel::DisableCipherCode() {
  for (const lv::engine::Ref<ItemSlotBox>& cell : ciphNumberItemBoxs) {
    if (cell) cell->DisableItem();
  }
}

// Builds a one-line summary of the bar, such as "keys 2/4, mystic none, potions 1/0/3, digits 0".
// Potions list the count of each cell, with 0 for a missing one, while keys and digits count the
// cells that hold an item.
std::string VuduvAdidoInventoryPanel::Describe() const {
  auto held = [](const std::vector<lv::engine::Ref<ItemSlotBox>>& boxes) {
    int n = 0;
    for (const lv::engine::Ref<ItemSlotBox>& cell : boxes) n += cell && cell->IsValidable() ? 1 : 0;
    return n;
  };
  std::string mystic;
  for (const lv::engine::Ref<ItemSlotBox>& cell : mysticItemBoxs) {
    if (cell && cell->IsValidable()) mystic += (mystic.empty() ? "" : " ") + cell->masterId;
  }
  std::string potions;
  for (const lv::engine::Ref<ItemSlotBox>& cell : consumableItemBoxs) {
    potions += (potions.empty() ? "" : "/") + std::to_string(cell ? cell->count : 0);
  }
  return "keys " + std::to_string(held(keyItemBoxs)) + "/4, mystic " + (mystic.empty() ? std::string("none") : mystic) +
         ", potions " + potions + ", digits " + std::to_string(held(ciphNumberItemBoxs));
}

}  // namespace Lumaville

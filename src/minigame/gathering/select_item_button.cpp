/*
 * Fills, marks and resets one pooled item button, and registers the factory that builds its
 * template. The parts are found by child name, so the names used in RegisterTemplate and in
 * BindParts must agree. A button goes through Initialize, perhaps Select, and then ResetButton
 * before it is used for another item. Whether it is chosen is not stored apart: the colour of the
 * status image is the state.
 */
#include "minigame/gathering/select_item_button.hpp"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "content/sprite_loader.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "data/item_instance.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace {

lv::engine::GameObject* SelectItemPart(const char* name, lv::engine::Transform* parent, lv::engine::Vector2 position,
                                       lv::engine::Vector2 size) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  auto* rect = object->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return object;
}

// A missing root, child or component gives null, which the callers take as a part to pass over.
template <class T>
T* SelectItemChild(lv::engine::Transform* root, std::string_view path) {
  lv::engine::Transform* child = root != nullptr ? root->Find(path) : nullptr;
  return child != nullptr ? child->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void PublicMinigameSelectItemButton::Awake() { BindParts(); }

// Called by Awake and again by the methods that change the button, so they work even if Awake has
// not run yet. The test looks at the button alone: once that is bound here, the other parts are
// not searched for again.
void PublicMinigameSelectItemButton::BindParts() {
  // Bound once on this object (a copy starts with the template's references).
  if (button && button->gameObject() == gameObject()) return;
  lv::engine::Transform* root = transform();
  button = lv::engine::Ref<lv::engine::ui::Button>(gameObject()->GetComponent<lv::engine::ui::Button>());
  selectStatusImage = lv::engine::Ref<lv::engine::ui::Image>(SelectItemChild<lv::engine::ui::Image>(root, "Status"));
  itemImage = lv::engine::Ref<lv::engine::ui::Image>(SelectItemChild<lv::engine::ui::Image>(root, "Item"));
  lv::engine::Transform* amount = root->Find("Amount");
  amountObject = lv::engine::Ref<lv::engine::GameObject>(amount != nullptr ? amount->gameObject() : nullptr);
  itemAmount = lv::engine::Ref<lv::engine::ui::Text>(SelectItemChild<lv::engine::ui::Text>(root, "Amount/Text"));
}

// The click listener is added to those already there, so a reused button needs ResetButton first,
// or a press would also run the earlier item's onClick.
void PublicMinigameSelectItemButton::Initialize(const std::string& itemId, ButtonSide side, std::function<void()> onClick) {
  BindParts();
  itemId_ = itemId;
  if (onClick) {
    if (lv::engine::ui::Button* pressed = button.Get()) pressed->onClick.AddListener(std::move(onClick));
  }
  if (lv::engine::ui::Image* image = itemImage.Get()) {
    SpriteLoader::Sprite sprite;
    try {
      sprite = SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Equipment, itemId);
    } catch (const std::exception& e) {
      // A failed load is logged and goes no further, so the badge below is still set up.
      lv::engine::Debug::LogError("[Minigame] The icon of " + itemId + " could not be loaded: " + e.what());
    }
    // The name is set even without a sprite, so that a reused button does not keep the last item's
    // picture.
    image->SetSprite(sprite ? sprite->name() : std::string());
  }
  const bool bait = side == ButtonSide::Right;
  // Set both ways, since a reused button may come from the other side with its badge shown or
  // hidden.
  if (lv::engine::GameObject* badge = amountObject.Get()) badge->SetActive(bait);
  if (bait) {
    const std::shared_ptr<ItemInstance> held = PlayerData::Inventory.GetItemInstanceById(itemId);
    // An item the player does not hold shows 0.
    if (lv::engine::ui::Text* text = itemAmount.Get()) text->SetText(std::to_string(held ? held->amount : 0));
  }
}

// Marks this button and leaves the others as they are; the caller has to unmark the earlier
// choice.
void PublicMinigameSelectItemButton::Select() {
  BindParts();
  if (lv::engine::ui::Image* status = selectStatusImage.Get()) status->SetColor(SelectedColor);
}

// The icon and the badge stay as they were until Initialize overwrites them.
void PublicMinigameSelectItemButton::ResetButton() {
  BindParts();
  if (lv::engine::ui::Image* status = selectStatusImage.Get()) status->SetColor(UnselectedColor);
  if (lv::engine::ui::Button* pressed = button.Get()) pressed->onClick.RemoveAllListeners();
  itemId_.clear();
}

// Compares the exact colour, so tinting the status image in another way also makes the button
// count as not chosen.
bool PublicMinigameSelectItemButton::IsSelected() const {
  const lv::engine::ui::Image* status = selectStatusImage.Get();
  return status != nullptr && status->color() == SelectedColor;
}

std::string PublicMinigameSelectItemButton::ShownAmount() const {
  const lv::engine::GameObject* badge = amountObject.Get();
  const lv::engine::ui::Text* text = itemAmount.Get();
  return badge != nullptr && badge->activeSelf() && text != nullptr ? text->text() : std::string();
}

void PublicMinigameSelectItemButton::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(std::string(SpotEquipmentAndComsume::SubItemButtonPath), [] {
    lv::engine::GameObject* root = lv::engine::GameObject::Create("SubInteractionItemButton");
    auto* rect = root->AddComponent<lv::engine::RectTransform>();
    rect->SetSizeDelta(lv::engine::Vector2{110, 110});
    root->AddComponent<lv::engine::ui::Image>();
    root->AddComponent<lv::engine::ui::Button>();
    // The status, icon and badge images take no raycasts, so they do not catch a press meant for
    // the button on the root.
    SelectItemPart("Status", root->transform(), {}, lv::engine::Vector2{110, 110})
        ->AddComponent<lv::engine::ui::Image>()
        ->SetRaycastTarget(false);
    SelectItemPart("Item", root->transform(), {}, lv::engine::Vector2{90, 90})
        ->AddComponent<lv::engine::ui::Image>()
        ->SetRaycastTarget(false);
    lv::engine::GameObject* amount = SelectItemPart("Amount", root->transform(), lv::engine::Vector2{30, -40},
                                                    lv::engine::Vector2{50, 30});
    amount->AddComponent<lv::engine::ui::Image>()->SetRaycastTarget(false);
    SelectItemPart("Text", amount->transform(), {}, lv::engine::Vector2{50, 30})->AddComponent<lv::engine::ui::Text>();
    // Added last, when the Button and the children exist: if Awake runs on adding, BindParts finds
    // them all in its one search.
    root->AddComponent<PublicMinigameSelectItemButton>();
    return root;
  });
}

}  // namespace Lumaville

/*
 * Fills a parent with pooled colour swatches for an item's palette and reports the chosen code.
 * CreateNewColorPaletteButtons loads the template once, returns the old swatches to the pool and
 * takes one for each palette entry; a press then moves the ring and calls the callback.
 * CurrentColorCode is the shared state: it decides which swatch starts selected and which one is
 * deselected later.
 */
#include "avatar/preview/avatar_color_button_controller.hpp"

#include "avatar/avatar_town.hpp"
#include "avatar/panel/color_palette_button.hpp"
#include "core/content_hooks.hpp"
#include "core/pooling.hpp"
#include "data/game_database.hpp"
#include "data/player_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville::Avatar {

namespace {

constexpr const char* kTemplateKey = "AvatarColorButtonController";

lv::engine::GameObject* BuildSwatchTemplate() {
  auto* root = lv::engine::GameObject::Create("AvatarColorButton");
  root->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({64, 64});
  auto* swatch = root->AddComponent<ColorPaletteButton>();
  swatch->button = root->AddComponent<lv::engine::ui::Button>();
  auto* ring = lv::engine::GameObject::Create("Ring", root->transform());
  ring->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({64, 64});
  swatch->roundColorImage = ring->AddComponent<lv::engine::ui::Image>();
  auto* colour = lv::engine::GameObject::Create("Color", root->transform());
  // The colour is 12 units smaller than the ring in both directions, so when centred it leaves a
  // rim of 6 units where the ring shows.
  colour->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({52, 52});
  swatch->colorImage = colour->AddComponent<lv::engine::ui::Image>();
  return root;
}

}  // namespace

AvatarColorButtonController::AvatarColorButtonController(lv::engine::Transform* parent,
                                                         std::function<void(const std::string&)> onSelect)
    : colorPaletteParent(parent), onSelectColor(std::move(onSelect)) {}

AvatarColorButtonController::~AvatarColorButtonController() { Dispose(); }

void AvatarColorButtonController::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(ColorPaletteButtonTemplate, &BuildSwatchTemplate);
}

bool AvatarColorButtonController::LoadTemplate() {
  if (template_) return true;
  template_ = ContentHooks::LoadPrefab<ColorPaletteButton>(ColorPaletteButtonTemplate, kTemplateKey, true);
  // Set whatever the load returned, so Dispose releases the key after a failed load as well.
  templateKept_ = true;
  return static_cast<bool>(template_);
}

// The template is checked before the old swatches are returned, so a failed load leaves the shown
// palette in place. An unknown palette, in contrast, leaves it empty.
void AvatarColorButtonController::CreateNewColorPaletteButtons(const RawItemData& item, ItemType itemType) {
  if (!LoadTemplate()) {
    lv::engine::Debug::LogWarning(std::string("The colour swatch template cannot be loaded: ") + ColorPaletteButtonTemplate);
    return;
  }
  ReturnAllColorPaletteButton();
  const std::string palette = item.masterItem.ItemFunction().GetValue(0);
  const auto* entries = AvatarTown::Database().PlayerDataContainer().GetColorPalettetDatasByItemType(palette, itemType);
  if (entries == nullptr) return;
  for (const auto& entry : *entries) {
    if (!entry) continue;
    Pooling* pool = AvatarTown::Pools();
    ColorPaletteButton* swatch = pool == nullptr ? nullptr : pool->GetObjectUi(ColorPaletteButtonPoolName, template_.Get(), colorPaletteParent.Get());
    if (swatch == nullptr) continue;
    // A new copy from the pool still points at the template's parts.
    lv::engine::ui::RemapWidgetReferences(template_->gameObject(), swatch->gameObject());
    // Must follow the remapping, or the colour and the click handler would go to the template's
    // parts instead of this copy's.
    swatch->InitButton(CurrentColorCode, entry->code, [this](ColorPaletteButton* b) { OnClickColorPaletteButton(b); });
    colorPaletteButtons.emplace_back(swatch);
  }
}

void AvatarColorButtonController::OnClickColorPaletteButton(ColorPaletteButton* button) {
  // Pressing the current colour again does not reach the callback.
  if (button == nullptr || button->ColorCode == CurrentColorCode) return;
  // Has to run before CurrentColorCode changes, since the old swatch is found by that code. Going
  // from "FF0000" to "00FF00", the first loses its ring, then the second becomes current and gains
  // it.
  DeseletCurrentColorPaletteButton();
  CurrentColorCode = button->ColorCode;
  button->UpdateSelect();
  if (onSelectColor) onSelectColor(CurrentColorCode);
}

void AvatarColorButtonController::DeseletCurrentColorPaletteButton() {
  for (const auto& ref : colorPaletteButtons) {
    if (ColorPaletteButton* b = ref.Get(); b && b->ColorCode == CurrentColorCode) b->UpdateDeselect();
  }
}

void AvatarColorButtonController::ReturnAllColorPaletteButton() {
  // Without a pool the references are just dropped, and a swatch that no longer exists is skipped.
  if (Pooling* pool = Pooling::GetExitInstance()) {
    for (const auto& ref : colorPaletteButtons) {
      if (ColorPaletteButton* b = ref.Get()) pool->ReturnObject(ColorPaletteButtonPoolName, b->gameObject());
    }
  }
  colorPaletteButtons.clear();
}

// Can run more than once, as the destructor also calls it: the key is released only while
// templateKept_ is set, and the list is empty the second time. A later LoadTemplate loads the
// template again.
void AvatarColorButtonController::Dispose() {
  template_ = nullptr;
  if (templateKept_) ContentHooks::Release(kTemplateKey);
  templateKept_ = false;
  ReturnAllColorPaletteButton();
}

}  // namespace Lumaville::Avatar

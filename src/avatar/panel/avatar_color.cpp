/*
 * Opens and closes the colour palette and fills it with swatches for the item now shown.
 * SetComponent has to run first, since it stores the callbacks and builds the controller that
 * makes the swatches. A click on the colour button goes through SetDataToColorPanel to
 * UpdateColorPanel, which toggles on IsActive(), so the palette object's own active flag is the
 * record of open or closed. Clicks on the overlay and confirm buttons end in HideColorPanel(true),
 * which also reports the close to onShowOrHidePanel.
 */
#include "avatar/panel/avatar_color.hpp"
#include "engine/shown.hpp"
#include "ui/widgets/button_binding.hpp"

#include <utility>

namespace Lumaville {

namespace {

using lv::engine::SetShown;

}  // namespace

// Copies the widget references and the overlay flag only. The callbacks and the swatch controller
// stay empty in the copy, so a clone needs its own SetComponent call.
AvatarColor::AvatarColor(const AvatarColor& other)
    : Cloneable(other),
      colorButton(other.colorButton),
      colorPalettePanel(other.colorPalettePanel),
      colorPaletteParent(other.colorPaletteParent),
      overlayButton(other.overlayButton),
      confirmButton(other.confirmButton),
      isSkinShowOverlay(other.isSkinShowOverlay) {}

AvatarColor::~AvatarColor() = default;

void AvatarColor::SetComponent(std::function<void(bool)> onShowOrHide, std::function<void(const std::string&)> onSelectColor,
                               GetCurrentEquipItemData getCurrent, bool skinShowOverlay) {
  onShowOrHidePanel = std::move(onShowOrHide);
  getCurrentEquipItemData = std::move(getCurrent);
  isSkinShowOverlay = skinShowOverlay;
  avatarColorButtonController =
      std::make_unique<Avatar::AvatarColorButtonController>(colorPaletteParent.Get(), std::move(onSelectColor));
  // The click handlers hold a Ref and look it up at click time instead of capturing this, so a
  // click that arrives after the panel is gone does nothing.
  const lv::engine::Ref<AvatarColor> self(this);
  auto hide = [self] {
    if (AvatarColor* c = self.Get()) c->HideColorPanel(true);
  };
  for (const auto* button : {&confirmButton, &overlayButton}) {
    if (!*button) continue;
    BindOnlyClick(*button, hide);
  }
  if (getCurrentEquipItemData && colorButton) {
    BindOnlyClick(colorButton.Get(), [self] {
      if (AvatarColor* c = self.Get()) c->SetDataToColorPanel();
    });
  }
}

void AvatarColor::SetOnClickShowColorButton(std::function<void()> listener) {
  if (!colorButton) return;
  colorButton->onClick.RemoveAllListeners();
  if (listener) colorButton->onClick.AddListener(std::move(listener));
}

void AvatarColor::SetDataToColorPanel() {
  if (!getCurrentEquipItemData) return;
  const CurrentEquipItem current = getCurrentEquipItemData();
  if (!current || !std::get<1>(*current)) return;
  UpdateColorPanel(std::get<2>(*current), *std::get<1>(*current), std::get<0>(*current));
}

void AvatarColor::UpdateColorPanel(const CategoryData& categoryData, const RawItemData& rawItemData,
                                   const std::string& colorCode) {
  const bool skin = categoryData.type == ItemType::skin;
  if (IsActive()) {
    // An open skin palette without its overlay stays open.
    if (skin && !isSkinShowOverlay) return;
    // Notify is called here and HideColorPanel gets false, so one close gives one notification;
    // passing true would report it twice.
    Notify(false);
    HideColorPanel(false);
    return;
  }
  Notify(true);
  if (skin) {
    ShowSkinColorPanel();
  } else {
    ShowColorPanel();
  }
  if (avatarColorButtonController) {
    // The current code is set before the buttons are created, so it is already in place while they
    // are built.
    avatarColorButtonController->CurrentColorCode = colorCode;
    avatarColorButtonController->CreateNewColorPaletteButtons(rawItemData, categoryData.type);
  }
}

void AvatarColor::HideColorPanel(bool isOnClick) {
  if (isOnClick) Notify(false);
  SetShown(overlayButton, false);
  SetShown(colorPalettePanel.Get(), false);
  SetShown(confirmButton, true);
}

void AvatarColor::ShowColorPanel() {
  SetShown(overlayButton, true);
  SetShown(colorPalettePanel.Get(), true);
  SetShown(confirmButton, false);
}

void AvatarColor::ShowSkinColorPanel() {
  SetShown(colorPalettePanel.Get(), true);
  // Without the flag only the palette is shown, and the overlay and confirm buttons are left as
  // they were.
  if (isSkinShowOverlay) ShowColorPanel();
}

void AvatarColor::SetActiveColorButton(bool isActive) { SetShown(colorButton, isActive); }

bool AvatarColor::IsActive() const { return colorPalettePanel && colorPalettePanel->activeSelf(); }

void AvatarColor::Dispose() {
  if (avatarColorButtonController) avatarColorButtonController->Dispose();
}

void AvatarColor::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  colorButton = remap(colorButton);
  colorPalettePanel = remap.Map(colorPalettePanel.Get());
  colorPaletteParent = remap(colorPaletteParent);
  overlayButton = remap(overlayButton);
  confirmButton = remap(confirmButton);
}

}  // namespace Lumaville

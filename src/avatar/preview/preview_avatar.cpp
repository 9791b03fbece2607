/*
 * Puts chosen items on the avatar and keeps the try-on record in step with what is shown. A choice
 * goes through GetIsEquipAndEquipItemByItemId, which either draws the part with EquipNewPart and
 * then records it with AddEquipData, or puts the start item back with DeSelectAndEquipStartPart.
 * The colour part shares the tries through callbacks, and hair colour lives in its
 * CurrentHairColorId. SetComponent comes first, since it replaces the record and wires the colour
 * part. Avatar rebuilds and part swaps run as overlay tasks.
 */
#include "avatar/preview/preview_avatar.hpp"

#include "avatar/avatar_town.hpp"
#include "avatar/panel/base_item_picker.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "core/color_utils.hpp"
#include "data/default_animation.hpp"
#include "data/item_utils.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "ui/items/show_own_count.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville::Avatar {

using ::Orvenic::Hollowmere::Avatar::AvatarUiManager;
using ShopAndExchange::ColourlessItemId;
using ShopAndExchange::IsColouredType;
using ShopAndExchange::IsHairSubtype;

namespace {

// The id of the item's button in a grid: skin and appearance grids list colourless ids.
std::string GridIdOf(const std::string& itemId, const CategoryData& category) {
  // Tries are stored with their colour, so they must be reduced to this form before they are
  // compared with a grid id or used to deselect a button.
  return IsColouredType(category.type) ? ColourlessItemId(itemId) : itemId;
}

// The parameters are taken by value so that the coroutine owns them across its wait; a coroutine
// lambda would instead depend on its closure staying alive.
lv::engine::Task<void> ShowLook(lv::engine::Ref<AvatarUiManager> avatar, AvatarDataV2 look) {
  if (AvatarUiManager* a = avatar.Get()) co_await a->ReplaceAvatarDataAsync(look, false);
}

lv::engine::Task<void> ShowPart(lv::engine::Ref<AvatarUiManager> avatar, std::string itemId, CategoryData category) {
  if (AvatarUiManager* a = avatar.Get()) co_await a->ReplacePartAvatarAsync(itemId, category);
}

}  // namespace

PreviewAvatar::PreviewAvatar() : avatarEquipData_(std::make_unique<ShopAndExchange::AvatarEquipData>()) {}

PreviewAvatar::~PreviewAvatar() = default;

// The new record has no start look until RefreshPreviewAvatarAsync or one of the record's own
// setters takes it.
void PreviewAvatar::SetComponent(const PreviewAvatarData& data) {
  itemPicker = data.ItemPicker;
  contentTransform = data.ContentTransform;
  isClearOnChangeSubtype = data.IsClearOnChangeSubtype;
  shopType = data.ShopType;
  isUseDefault = data.IsUseDefault;
  isEquip = data.IsEquip;
  isResetHairColor = data.IsResetHairColor;
  avatarEquipData_ = std::make_unique<ShopAndExchange::AvatarEquipData>();
  if (AvatarUiManager* avatar = avatarUiManager.Get()) avatar->SetSkeletonToCustomizer();
  for (auto [button, forward] : {std::pair{rotateLButton.Get(), true}, std::pair{rotateRButton.Get(), false}}) {
    if (button == nullptr) continue;
    // The init-capture gives each handler its own copy of the direction: true for the left button,
    // false for the right.
    BindOnlyClick(button, [this, forward = forward] { RotateAvatar(forward); });
  }
  if (data.IsShowAppearance() && data.ConfirmButtonObject) {
    // The parameter is const, so the callbacks are added to a copy.
    PreviewAvatarData colourData = data;
    SetPreviewColorComponent(colourData);
    previewAvatarColor.SetComponent(colourData);
  }
}

// Both callbacks go through this object's avatarEquipData_ when called, so they follow a record
// replaced by SetComponent, and this object must outlive their use. The update callback writes to
// the tries and leaves the whole look alone.
void PreviewAvatar::SetPreviewColorComponent(PreviewAvatarData& data) {
  data.AvatarUiManager = avatarUiManager;
  data.GetNewEquipItemDict = [this]() -> const ShopAndExchange::AvatarEquipData::SubtypeItems& {
    return avatarEquipData_->NewEquipItemDict;
  };
  data.UpdateEquipData = [this](ItemSubtype subtype, const std::string& id) { avatarEquipData_->AddNewEquip(subtype, id); };
}

// The record and the hair colour are refreshed even without an avatar. The look is then copied
// into the task, so later changes to StartAvatarData don't alter a rebuild already requested.
lv::engine::Task<void> PreviewAvatar::RefreshPreviewAvatarAsync() {
  avatarEquipData_->RefreshData();
  previewAvatarColor.CurrentHairColorId = avatarEquipData_->GetCurrentHairColor();
  if (!avatarUiManager || !avatarEquipData_->StartAvatarData) co_return;
  OverlayUITaskExecute::TaskFunction<void> rebuild = [avatar = avatarUiManager,
                                                      look = AvatarDataV2::From(*avatarEquipData_->StartAvatarData)] {
    return ShowLook(avatar, look);
  };
  co_await AvatarTown::Overlays().ExecuteWithAlphaOverlay(std::move(rebuild));
}

void PreviewAvatar::ReplacePart(const std::string& itemId, const CategoryData& category) {
  if (!avatarUiManager) return;
  // Captures copies, because the parameters are references that may be gone by the time the
  // overlay runs the swap.
  OverlayUITaskExecute::TaskFunction<void> swap = [avatar = avatarUiManager, itemId, category] {
    return ShowPart(avatar, itemId, category);
  };
  AvatarTown::Overlays().ExecuteWithAlphaOverlayVoid(std::move(swap));
}

void PreviewAvatar::UpdateAvatarTransform(ItemSubtype subtype) {
  if (AvatarUiManager* avatar = avatarUiManager.Get()) {
    avatar->UpdateAvatarTransformBySubtype(subtype, StartAvatarScale, normalY, ZoomScale, zoomY);
  }
}

// Emote and action are reset whatever isClearOnChangeSubtype says; the flag decides just about the
// tries.
void PreviewAvatar::ClearOnChangeSybtupe(const CategoryData& category) {
  if (category.subtype == ItemSubtype::emoticon) ResetFaceEmotion();
  if (category.subtype == ItemSubtype::action) ResetAnimation();
  if (isClearOnChangeSubtype) Clear(category);
}

// newItemId is a grid id. Without isEquip nothing is tried and the answer is true. Choosing the
// tried item again answers false: with canDeselect the start item goes back on, without it the try
// stays as it was. Choosing another item deselects the old button, then draws and records the new
// one.
bool PreviewAvatar::GetIsEquipAndEquipItemByItemId(const std::string& newItemId, const CategoryData& category,
                                                   bool canDeselect) {
  if (!isEquip) return true;
  const std::string start = avatarEquipData_->GetStartAvatarItem(category).value_or("");
  const std::string startColour = ShopAndExchange::PreviewAvatarColor::GetColorCode(start, category);
  std::string previous;
  if (avatarEquipData_->TryGetPreviousNewItemId(category.subtype, previous)) {
    const std::string previousGridId = GridIdOf(previous, category);
    if (previousGridId == newItemId) {
      if (canDeselect) DeSelectAndEquipStartPart(category, start, startColour, previous);
      return false;
    }
    DeselectItemButtonByItemId(previousGridId);
  }
  // Drawing comes before recording: with isResetHairColor, EquipNewPart sets CurrentHairColorId to
  // the start colour, and AddEquipData then writes that colour into the hair id.
  EquipNewPart(category, newItemId, startColour, true, start);
  AddEquipData(category, newItemId, startColour);
  return true;
}

void PreviewAvatar::AddEquipData(const CategoryData& category, const std::string& itemId, const std::string& colour) {
  std::string id = itemId;
  if (!IsColouredType(category.type)) {
    ShowOwnAmount(itemId);
  } else {
    // Hair takes the shared hair colour, so a new hairstyle keeps the colour picked earlier; other
    // coloured parts take the colour of the start item.
    id = ItemUtils::ConvertToNewItemId(itemId, IsHairSubtype(category.subtype) ? previewAvatarColor.CurrentHairColorId : colour, "");
  }
  avatarEquipData_->AddNewEquip(category.subtype, id);
  avatarEquipData_->UpdateEquipData(category, id);
}

// With isUseDefault and a start id, the start item is drawn in place of the chosen one, although
// AddEquipData still records the chosen one. Taking an item off passes an empty startItemId, so
// itemId itself is drawn.
void PreviewAvatar::EquipNewPart(const CategoryData& category, const std::string& itemId, const std::string& colour,
                                 bool isNew, const std::string& startItemId) {
  const std::string shown = isUseDefault && !startItemId.empty() ? startItemId : itemId;
  switch (category.type) {
    case ItemType::costume:
      ReplacePart(shown, category);
      break;
    case ItemType::skin:
      // A newly chosen skin is not painted here; taking one off paints the start colour again.
      if (!isNew) previewAvatarColor.SetColorToSkin(colour);
      break;
    case ItemType::appearance: {
      std::string applied = colour;
      if (IsHairSubtype(category.subtype)) {
        // Taking off one hair part restores the start colour if the other part is not tried. With
        // hair and hairback both tried, taking off hair keeps the shared colour, because hairback
        // still wears it.
        if ((!isNew && !avatarEquipData_->IsOtherHairEquip()) || isResetHairColor) {
          previewAvatarColor.CurrentHairColorId = colour;
        }
        applied = previewAvatarColor.CurrentHairColorId;
      }
      lv::engine::Color color;
      // A code that does not parse, such as an empty one, skips the repaint, but the part is still
      // swapped.
      if (ColorUtils::TryGetRGBColor(applied, color)) previewAvatarColor.ApplyColorToAppearance(category.subtype, applied, color);
      ReplacePart(ItemUtils::ConvertToNewItemId(shown, applied, ""), category);
      break;
    }
    default:
      break;
  }
}

void PreviewAvatar::DeSelectAndEquipStartPart(const CategoryData& category, const std::string& startItemId,
                                              const std::string& startColour, const std::string& triedItemId) {
  DeselectItemButtonByItemId(GridIdOf(triedItemId, category));
  // A slot the player wears nothing in shows its empty item: an empty id would change nothing and
  // leave the tried item on show.
  std::string shown = startItemId;
  // A tried id starting "12300004" gives "12300000__". Skin is left out because EquipNewPart uses
  // its colour and not its id.
  if (shown.empty() && category.type != ItemType::skin && triedItemId.size() >= 3) {
    shown = triedItemId.substr(0, 3) + "00000__";
  }
  EquipNewPart(category, shown, startColour, false, "");
  // Must follow EquipNewPart, whose IsOtherHairEquip check needs the try still recorded. It gets
  // the real start id, so a slot the player wears nothing in is removed from the whole look and
  // not filled with the empty item.
  RemoveEquipData(category, startItemId);
}

void PreviewAvatar::RemoveEquipData(const CategoryData& category, const std::string& startItemId) {
  avatarEquipData_->RemoveNewEquipItem(category.subtype);
  if (startItemId.empty()) {
    if (auto* items = avatarEquipData_->equipItemByCategoryDataDict.Find(category.type)) items->Remove(category.subtype);
  } else {
    avatarEquipData_->UpdateEquipData(category, startItemId);
  }
  ClearOwnAmount();
}

// The buttons are deselected first, because that reads the tries emptied next. The start look is
// taken afresh, so changes to the player's record since the last one are picked up. An
// AppearanceShop stops there, leaving the avatar, the whole look and the owned count as they are.
void PreviewAvatar::Clear(const CategoryData& category) {
  DeselectItemButton(category);
  if (itemPicker != nullptr) avatarEquipData_->DeselectNewItems(*itemPicker, category);
  avatarEquipData_->ClaerNewEquipItems();
  avatarEquipData_->SetStartAvatarData();
  if (shopType == ShopType::AppearanceShop) return;
  if (AvatarUiManager* avatar = avatarUiManager.Get()) {
    avatar->RemoveRefCurrentSkin();
    avatar->SetSkinToDefault();
  }
  // The rebuild is not awaited. InitEquipItems can run straight after it because
  // SetStartAvatarData has already filled the start look.
  RefreshPreviewAvatarAsync().Forget();
  avatarEquipData_->InitEquipItems();
  ClearOwnAmount();
}

// An action is played and its owned count shown, but it does not enter the tries.
void PreviewAvatar::SetAction(const RawItemData& item) {
  AvatarUiManager* avatar = avatarUiManager.Get();
  if (avatar == nullptr) return;
  avatar->ForceRotateToForward();
  ShowOwnAmount(item.itemId);
  avatar->PlayLoopAnimation(item.masterItemId, true, true);
}

void PreviewAvatar::SetFaceEmotion(const RawItemData& item) {
  AvatarUiManager* avatar = avatarUiManager.Get();
  ShowOwnAmount(item.itemId);
  lv::engine::skeleton::SkeletonGraphic* face = faceEmotionGraphic.Get();
  if (face != nullptr) face->gameObject()->SetActive(true);
  if (avatar == nullptr) return;
  avatar->ForceRotateToForward();
  // Follows the forced turn, since the layer is chosen from the avatar's current rotation.
  SetLayerFaceEmo();
  avatar->ApplyFaceEmotionSkin(avatar->CurrentSkinId());
  if (face != nullptr && face->state() != nullptr) face->state()->SetAnimation(0, item.masterItemId, true);
}

// Moves the parent of the face graphic, not the graphic itself: last among its siblings for the
// two forward facings, first for the others.
void PreviewAvatar::SetLayerFaceEmo() {
  lv::engine::skeleton::SkeletonGraphic* face = faceEmotionGraphic.Get();
  AvatarUiManager* avatar = avatarUiManager.Get();
  if (face == nullptr || avatar == nullptr) return;
  lv::engine::Transform* layer = face->transform()->parent();
  if (layer == nullptr) return;
  const FacingDirection facing = avatar->currentRotation;
  if (facing == FacingDirection::ForwardRight || facing == FacingDirection::ForwardLeft) {
    layer->SetAsLastSibling();
  } else {
    layer->SetAsFirstSibling();
  }
}

void PreviewAvatar::RotateAvatar(bool isForward) {
  if (AvatarUiManager* avatar = avatarUiManager.Get()) avatar->RotateAvatar(isForward);
  // Runs after the turn so that it reads the new facing.
  SetLayerFaceEmo();
}

void PreviewAvatar::ResetAnimation() {
  if (AvatarUiManager* avatar = avatarUiManager.Get()) {
    avatar->PlayLoopAnimation(DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None),
                              true, true);
  }
}

void PreviewAvatar::ResetFaceEmotion() {
  if (AvatarUiManager* avatar = avatarUiManager.Get()) avatar->GetAvatarCustomizer().customizerSkin().SetEmotionSkinActive(false);
  if (lv::engine::skeleton::SkeletonGraphic* face = faceEmotionGraphic.Get()) {
    // Track 0 is the one SetFaceEmotion plays on; it is emptied before the object is switched off.
    if (face->state() != nullptr) face->state()->SetEmptyAnimation(0, 0);
    face->gameObject()->SetActive(false);
  }
}

void PreviewAvatar::DeselectItemButton(const CategoryData& category) {
  std::string tried;
  if (avatarEquipData_->TryGetPreviousNewItemId(category.subtype, tried)) DeselectItemButtonByItemId(GridIdOf(tried, category));
}

void PreviewAvatar::DeselectItemButtonByItemId(const std::string& itemId) {
  if (itemPicker != nullptr) itemPicker->DeselectCurrentShowItem(itemId, contentTransform.Get());
}

void PreviewAvatar::ShowOwnAmount(const std::string& itemId) {
  if (ShowOwnCount* count = showOwnCount.Get()) count->ShowOwnItemCountByItemId(itemId);
}

void PreviewAvatar::ClearOwnAmount() {
  if (ShowOwnCount* count = showOwnCount.Get()) count->Clear();
}

// The try-on record is kept, so AvatarEquipData() can still be read afterwards.
void PreviewAvatar::Dispose() {
  previewAvatarColor.Dispose();
  if (AvatarUiManager* avatar = avatarUiManager.Get()) {
    if (avatar->SkeletonGraphic() != nullptr) avatar->SkeletonGraphic()->SetEnabled(false);
    avatar->Clear();
    avatar->RemoveRefCurrentSkin();
  }
}

}  // namespace Lumaville::Avatar

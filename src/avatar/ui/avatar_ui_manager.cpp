/*
 * Shows and edits a whole avatar in an interface panel, with one equipment record,
 * currentAvatarData_, as the source for its skin and costume effects. A full replace stores the
 * record after its skin is applied; part swaps and recolouring then edit that record and apply it
 * again. Rotation and zoom keep their state in currentRotation and isShowOnlyCloseUpVfx, and
 * rebuilt effects pass through CloseUpCheck and ApplyVfxFacing to match both. Init must have bound
 * the skeleton before the customizer works on it, so the methods that load or dress call it first.
 */
#include "avatar/ui/avatar_ui_manager.hpp"

#include "avatar/avatar_town.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/effects/costume_vfx.hpp"
#include "avatar/view/custom_spine_function.hpp"
#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_id.hpp"
#include "engine/game_object.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"

namespace Orvenic::Hollowmere::Avatar {

using Lumaville::AvatarAnimationSubtype;
using Lumaville::AvatarAnimationType;
using Lumaville::DefaultAnimation;
using Lumaville::FacingDirection;
using Lumaville::ItemSubtype;

namespace {
bool IsBack(FacingDirection f) { return f == FacingDirection::BackwardLeft || f == FacingDirection::BackwardRight; }
}  // namespace

// Only settings are copied. The shown record, the rotation and the close-up flag start from their
// defaults, so a copy shows no avatar data until its own first replace.
AvatarUiManager::AvatarUiManager(const AvatarUiManager& other)
    : lv::engine::Cloneable<AvatarUiManager, BaseAvatarManager>(other), skeletonGraphic(other.skeletonGraphic) {
  avatarVfx.vfxParent = other.avatarVfx.vfxParent;
  funtionalSkinHandler.isMaskable = other.funtionalSkinHandler.isMaskable;
  funtionalSkinHandler.ordererUI = other.funtionalSkinHandler.ordererUI;
  funtionalSkinHandler.orderOverrides = other.funtionalSkinHandler.orderOverrides;
  funtionalSkinHandler.CopySettingsFrom(other.funtionalSkinHandler);
}

void AvatarUiManager::Awake() { RebindInside(skeletonGraphic); }

void AvatarUiManager::Init() {
  if (skeleton || !skeletonGraphic || !skeletonGraphic->valid()) return;
  BindSkeleton(skeletonGraphic->skeleton(), skeletonGraphic->state());
  // The customizer is given this object's own handler, not one shared with the instance it was
  // copied from.
  avatarCustomizer->Init(&funtionalSkinHandler);
}

lv::engine::Task<void> AvatarUiManager::ReplaceAvatarDataAsync(Lumaville::AvatarDataV2 avatarData, bool forceStatic) {
  Init();
  co_await avatarCustomizer->ApplyAvatarDataAsync(avatarData, skeleton, true, forceStatic);
  // Stored only after the apply has finished, so a part swap waiting for the first record starts
  // from an avatar that is already dressed. If the apply throws, the earlier record stays.
  currentAvatarData_ = avatarData;
  ApplyVfxOnCostume(avatarData);
}

lv::engine::Task<void> AvatarUiManager::ReplacePartAvatarAsync(std::string rawItemId, Lumaville::CategoryData) {
  // True for an empty id and for one made only of spaces, tabs and line ends, so those never reach
  // Parse.
  if (rawItemId.find_first_not_of(" \t\r\n") == std::string::npos) co_return;
  co_await ReplacePart(this, std::move(rawItemId), AliveToken());
}

// Static, with the manager passed as self, because the manager can be destroyed during a wait;
// after each wait the token is tested before self is used again.
lv::engine::Task<void> AvatarUiManager::ReplacePart(AvatarUiManager* self, std::string rawItemId, lv::core::LifetimeToken alive) {
  self->Init();
  const Lumaville::ItemId id = Lumaville::ItemId::Parse(rawItemId);
  const lv::core::LifetimeToken* gone = &alive;
  const std::optional<Lumaville::AvatarDataV2>* data = &self->currentAvatarData_;
  // The token is tested first: once the manager is gone, data points into a destroyed object and
  // must not be read. The token itself lives in this coroutine's frame, so its pointer holds
  // across the wait.
  co_await lv::engine::WaitUntil([gone, data] { return !*gone || data->has_value(); });
  if (!alive) co_return;
  (*self->currentAvatarData_)[id.Subtype] = rawItemId;
  // A snapshot for this run. Another swap or a recolour may edit the shared record during the
  // apply, and the effects below must match the skin that was applied here.
  Lumaville::AvatarDataV2 shown = *self->currentAvatarData_;
  co_await self->avatarCustomizer->ApplyAvatarDataAsync(shown, self->skeleton, true, false);
  if (!alive) co_return;
  self->ApplyVfxOnCostume(shown);
}

void AvatarUiManager::RotateAvatar(bool isForward) {
  const int r = static_cast<int>(currentRotation);
  // Adding 3 steps back by one without going negative: from 0, (0 + 3) % 4 gives 3, where -1 % 4
  // would give -1. The other way, 3 wraps to (3 + 1) % 4 = 0.
  ForceRotateDir(static_cast<FacingDirection>(isForward ? (r + 3) % 4 : (r + 1) % 4));
}

void AvatarUiManager::ForceRotateToForward() {
  if (IsBack(currentRotation)) ForceRotateDir(FacingDirection::ForwardLeft);
}

void AvatarUiManager::ForceRotateDir(FacingDirection targetDir) {
  // Set before the rest because the effects rebuilt below read currentRotation for their placing
  // and facing.
  currentRotation = targetDir;
  const std::string idle = IsBack(targetDir) ? DefaultAnimation::GetDefaultBackwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None)
                                             : DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None);
  PlayLoopAnimation(idle, true, true);
  Flip(currentRotation);
  // Effects are placed for one rotation when they are created, so a turn builds them anew. Before
  // the first record there are none to build.
  if (currentAvatarData_) ApplyVfxOnCostume(*currentAvatarData_);
}

void AvatarUiManager::UpdateAvatarTransformBySubtype(ItemSubtype itemSubtype, lv::engine::Vector3 startScale, float normalY,
                                                     float zoomScale, float zoomY) {
  const int v = static_cast<int>(itemSubtype);
  // Tests the enum's numeric values, so renumbering ItemSubtype changes which parts zoom: 0, 5 and
  // 17 do, while 1, 7 and 12 do not.
  const bool zoom = v == 0 || (v >= 3 && v <= 6) || (v >= 8 && v <= 11) || (v >= 17 && v <= 20);
  lv::engine::Transform* t = transform();
  lv::engine::Vector3 position = t->localPosition();
  // Scaled from startScale, not from the current scale, so repeated calls do not build up: a start
  // of 1 and a zoomScale of 2 give 2 each time. Callers must pass the unzoomed scale. Only y of
  // the position changes.
  t->SetLocalScale(zoom ? lv::engine::Vector3{startScale.x * zoomScale, startScale.y * zoomScale, startScale.z * zoomScale} : startScale);
  position.y = zoom ? zoomY : normalY;
  t->SetLocalPosition(position);
  // Kept in the field because CloseUpCheck reads it, now and again whenever the costume effects
  // are rebuilt.
  isShowOnlyCloseUpVfx = zoom;
  CloseUpCheck();
  funtionalSkinHandler.SetMakable(isShowOnlyCloseUpVfx);
}

void AvatarUiManager::SetColorToAvatar(lv::engine::Color color, ItemSubtype subtype) {
  if (!currentAvatarData_) return;
  // Rewrites the slot's id with the new colour. An empty slot or an id that does not parse is left
  // as it was.
  auto write = [&](ItemSubtype s) {
    auto& slot = (*currentAvatarData_)[s];
    Lumaville::ItemId id;
    if (!slot || !Lumaville::ItemId::TryParse(*slot, id)) return;
    id.SetColor(color);
    slot = id.ToString();
  };
  // Either hair part recolours both, so front and back cannot end up in different colours through
  // this call.
  if (subtype == ItemSubtype::hair || subtype == ItemSubtype::hairback) {
    write(ItemSubtype::hair);
    write(ItemSubtype::hairback);
  } else {
    write(subtype);
  }
  // The record already holds the new colour at this point; the repaint is started and not awaited.
  avatarCustomizer->ApplyAvatarColorAsync(*currentAvatarData_, skeleton).Forget();
}

void AvatarUiManager::SetColorToSkeletonGraphic(lv::engine::Color color) {
  if (skeletonGraphic) skeletonGraphic->SetColor(color);
}

// The record is left in place, so a later part swap applies its items again. The tint returns to
// white even when there is no default skin to set.
void AvatarUiManager::SetSkinToDefault() {
  avatarCustomizer->ClearSkinData();
  Init();
  auto* loader = AvatarSkinLoadController::Instance();
  if (loader && skeleton && loader->DefaultSkin()) {
    skeleton->SetSkin(loader->DefaultSkin());
    CustomSpineFunction::SetSlotsToSetupPose(*skeleton, false);
  }
  SetColorToSkeletonGraphic(lv::engine::Color::white());
}

void AvatarUiManager::SetSkeletonToCustomizer() {
  Init();
  avatarCustomizer->SetAvatarCustomizerData(skeleton, SkinType::player);
}

void AvatarUiManager::OnClose() { avatarCustomizer->ClearData(true); }

void AvatarUiManager::RepackTmpSkin() {
  avatarCustomizer->RepackTmpSkeletonAtlas();
  avatarCustomizer->ApplyCustomSkin(true, true);
}

void AvatarUiManager::ApplyVfxOnCostume(const Lumaville::AvatarDataV2& avatarData) {
  // The old effects go first, or each rebuild would add to those of the previous record or
  // rotation.
  avatarVfx.ClearCostumeVfx();
  const auto& items = Lumaville::AvatarTown::Database().ItemDataContainer();
  // Only these slots can light effects; others in the record are not looked up.
  static constexpr ItemSubtype kOrder[] = {ItemSubtype::hat,  ItemSubtype::upper,   ItemSubtype::wing,    ItemSubtype::toolR,
                                           ItemSubtype::toolL, ItemSubtype::tail,   ItemSubtype::bag,     ItemSubtype::shoes,
                                           ItemSubtype::earring, ItemSubtype::glasses, ItemSubtype::necklace, ItemSubtype::facelow};
  for (ItemSubtype subtype : kOrder) {
    const auto& id = avatarData[subtype];
    auto record = id && !id->empty() ? items.GetItemDataByItemId(*id) : nullptr;
    if (!record) continue;  // an empty or unknown slot lights nothing; the next slots still do
    // CostumeVfx picks the effects and their attachment points for the item; the callback adds the
    // current rotation when it creates them.
    CostumeVfx::ForItem(subtype, *record, hatAsEarringVfxException, CostumeVfx::Avatar::Interface,
                        [this](Lumaville::eEffectSubFeature point, const std::string& asset, const std::string& itemId) {
                          SetActiveVfx(point, asset, itemId);
                        });
  }
  // New effects know nothing of the zoom state, so the close-up filter runs once more over the
  // full set.
  CloseUpCheck();
}

void AvatarUiManager::SetActiveVfx(Lumaville::eEffectSubFeature point, const std::string& assetName, const std::string& itemId) {
  avatarVfx.SetActiveVfxForUi(point, assetName, currentRotation, itemId);
  ApplyVfxFacing();
}

// Wings, the left eye and the earrings look different from behind, so both branches set all three
// and a turn leaves nothing from the other side.
void AvatarUiManager::ApplyVfxFacing() {
  if (IsBack(currentRotation)) {
    avatarVfx.SwapWing(false, true);
    avatarVfx.HideEyeLeftVfx();
    avatarVfx.ShowEarringBackVfx();
  } else {
    avatarVfx.SwapWing(true, true);
    avatarVfx.ShowEyeLeftVfx();
    avatarVfx.ShowEarringFrontVfx();
  }
}

void AvatarUiManager::CloseUpCheck() {
  if (isShowOnlyCloseUpVfx) {
    avatarVfx.ShowOnlyCloseUpVfx();
  } else {
    avatarVfx.ShowAllVfx();
  }
  // Facing comes last so that it has the final say over the show calls above: seen from behind,
  // the left eye effect must stay hidden even after all effects are shown.
  ApplyVfxFacing();
}

}  // namespace Orvenic::Hollowmere::Avatar

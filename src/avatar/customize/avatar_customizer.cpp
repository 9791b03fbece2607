/*
 * Puts an avatar's look on its skeleton: a skin built by the loader, its colours, then the
 * functional skins that the handler manages. ApplyAvatarDataAsync runs through currentAction_, so
 * a newer apply takes over from an older one, while ApplyAvatarDataForRenderAsync builds directly.
 * Both end in Take, which holds one borrowed skin at a time and gives the former one back. The
 * avatar data remembered there is what later facing and colour changes work from. Because the work
 * spans frames, the steps after an await check a token before they go on where the customizer may
 * have ended.
 */
#include "avatar/customize/avatar_customizer.hpp"

#include <stdexcept>

#include "avatar/avatar_town.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/functional/avatar_functional_skin_handler.hpp"
#include "avatar/separator/skin_separator.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/material.hpp"
#include "engine/skeleton/repack.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/tasks/awaiters.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace sk = lv::engine::skeleton;
using Lumaville::AvatarDataV2;

namespace {

// Gives a borrowed skin back to the loader (or lets go of its atlas when the loader is gone).
void GiveBack(AvatarSkin& skin) {
  if (auto* loader = AvatarSkinLoadController::Live()) {
    loader->ReturnSkin(skin);
  } else {
    skin.Dispose();
  }
}

// Shows a skin with every slot back on its setup attachment; colours are kept.
void ShowSkin(sk::Skeleton& skeleton, const std::shared_ptr<sk::Skin>& skin) {
  std::vector<lv::engine::Color> colours;
  // Going back to the setup pose resets a slot's colour along with its attachment, so the colours
  // are noted first and put back by index: the tint of slot 3 is kept in colours[3] and returns to
  // slot 3. This relies on SetSkin leaving the number and order of slots alone.
  for (const auto& slot : skeleton.slots()) colours.push_back(slot.color);
  skeleton.SetSkin(skin);
  skeleton.SetSlotsToSetupPose();
  for (std::size_t i = 0; i < colours.size(); ++i) skeleton.slots()[i].color = colours[i];
}

}  // namespace

void AvatarCustomizerSkin::SetEmotionSkinActive(bool isEmotion) { ApplySkinToSkeleton(isEmotion ? EmotionSkin : CustomSkin); }

void AvatarCustomizerSkin::ApplySkinToSkeleton(const std::shared_ptr<sk::Skin>& skin) {
  // A skin that has not been made yet is ignored, so asking for the emotion skin before the first
  // apply leaves the skeleton as it is.
  if (Skeleton && skin) ShowSkin(*Skeleton, skin);
}

void AvatarCustomizerSkin::RepackTmpSkeletonAtlas(const lv::engine::Material* propertySource) {
  ClearTmp();
  if (!CustomSkin) return;
  // Used only when the caller has no material to copy properties from.
  lv::engine::Material fallback("Spine/Skeleton");
  sk::RepackOptions options;
  options.maxAtlasSize = 2048;
  options.padding = 1;
  auto repacked = sk::SkinRepacker::GetRepackedSkin(*CustomSkin, "repacked skin_tmp", propertySource ? *propertySource : fallback, options);
  tmpTexture = repacked.texture;
  tmpMaterial = repacked.material;
  // Only the stored skin changes here. The skeleton shows the repacked one when a skin is next
  // applied to it, for example through ApplyCustomSkin.
  CustomSkin = repacked.skin;
}

void AvatarCustomizerSkin::ClearTmp() {
  tmpTexture.reset();
  tmpMaterial.reset();
}

AvatarCustomizer::AvatarCustomizer() = default;

AvatarCustomizer::~AvatarCustomizer() {
  // The order matters. Ending the lifetime first lets a suspended functional pass find its token
  // dead, and disposing the action stops a running apply. The handler is dropped before
  // ClearSkinData, whose ClearData(true) would otherwise still call it.
  EndLifetime();
  currentAction_.Dispose();
  functionalSkinHandler_ = nullptr;  // its objects go with the avatar that owns both
  ClearSkinData();
}

void AvatarCustomizer::Init(AvatarFunctionalSkinHandler* functionalSkinHandler) {
  // A null handler is ignored and one set earlier stays; the rest of the class works without any,
  // skipping the functional steps.
  if (!functionalSkinHandler) return;
  functionalSkinHandler_ = functionalSkinHandler;
  functionalSkinHandler_->Initialize();
}

void AvatarCustomizer::SetFacingDirection(Lumaville::FacingDirection facing) {
  // Stored even when nothing can be turned yet: the next apply reads it for the separator and the
  // functional skins.
  currentFaceDirection_ = facing;
  ChangeObjectiveFacingDirection();
}

void AvatarCustomizer::ChangeObjectiveFacingDirection() {
  if (!functionalSkinHandler_ || !currentAvatarDataV2_) return;
  if (functionalSkinHandler_->separatorHandler) {
    functionalSkinHandler_->separatorHandler->SetTurnDireaction(
        TurnDirectionForFunctionalSkinExtention::ToTurnDirForFunctionalSkinDir(currentFaceDirection_));
  }
  for (const auto& [subtype, emptyId] : FunctionalSkinConvertionConfigure::subtypeDefaultId()) {
    const auto& id = (*currentAvatarDataV2_)[subtype];
    // Only subtypes that really carry something are turned. An absent id or the subtype's default
    // id means there is no functional object to turn.
    if (id && *id != emptyId) functionalSkinHandler_->ChangeTurnDirection(subtype, currentFaceDirection_);
  }
}

void AvatarCustomizer::UpdateSeparatorRenderAniamtionFixer(const std::string& animationId) {
  if (functionalSkinHandler_ && functionalSkinHandler_->separatorHandler) {
    functionalSkinHandler_->separatorHandler->SetAniamtionFixer(animationId);
  }
}

void AvatarCustomizer::ApplyCustomSkin(bool clearMemory, bool applyColor) {
  skin_.SetEmotionSkinActive(false);
  // The colours need the data of an earlier apply; without it only the skin is switched. They are
  // put on after the skin, since showing a skin carries the old colours over.
  if (applyColor && currentAvatarDataV2_) ApplyAvatarColorAsync(*currentAvatarDataV2_, skeleton_).Forget();
  if (clearMemory) ClearMemory();
}

void AvatarCustomizer::ClearMemory() { sk::SkinRepacker::ClearCache(); }

// Takes the data by value, so the coroutine keeps its own copy even if the current data is cleared
// meanwhile.
lv::engine::Task<void> AvatarCustomizer::ApplyAvatarColorAsync(AvatarDataV2 avatarData, sk::Skeleton* skeleton) {
  if (auto* loader = AvatarSkinLoadController::Live(); loader && skeleton) loader->SkinBuilder().ApplyColor(avatarData, *skeleton);
  co_await lv::engine::NextFrame();
}

lv::engine::Task<void> AvatarCustomizer::ApplyFunctionalAvatarSkin(AvatarDataV2 avatarData) {
  if (!functionalSkinHandler_) co_return;
  // The customizer goes with its avatar, also between the frames of this pass: the pass then ends
  // as cancelled.
  const lv::core::LifetimeToken alive = AliveToken();
  // Each subtype ends in one of three ways: no item or the default one clears it, the item already
  // worn is left untouched, and another item clears the old one before it is applied. So going
  // from X to X costs nothing, while X to Y clears X first.
  for (const auto& [subtype, emptyId] : FunctionalSkinConvertionConfigure::subtypeDefaultId()) {
    const std::string itemId = avatarData[subtype].value_or("");
    if (itemId.empty() || itemId == emptyId) {
      co_await functionalSkinHandler_->ClearCurrent(subtype);
      if (!alive) throw lv::engine::OperationCanceled();
      continue;
    }
    if (functionalSkinHandler_->IsAreadyApplyed(subtype, itemId)) continue;
    co_await functionalSkinHandler_->ClearCurrent(subtype);
    if (!alive) throw lv::engine::OperationCanceled();
    auto record = Lumaville::AvatarTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
    // An unknown item or one with the normal function leaves the subtype cleared, as the old
    // object has already been removed by now.
    if (!record) continue;
    const SkinCommnadFunc func = SkinCommnadFuncExtention::ToSkinCommandFunc(record->masterItem.ItemFunction());
    if (func == SkinCommnadFunc::normal) continue;
    co_await functionalSkinHandler_->Apply(record, subtype, func, currentFaceDirection_);
    if (!alive) throw lv::engine::OperationCanceled();
  }
  // Reached only when the whole pass has run; a cancelled one throws before it.
  currentAvatarDataV2_ = avatarData;
}

void AvatarCustomizer::ClearData(bool clearFuntionalSkin) {
  // Does nothing for false. The apply paths pass false because ApplyFunctionalAvatarSkin replaces
  // the functional objects one subtype at a time and can keep those that did not change; only
  // ClearSkinData removes all of them.
  if (clearFuntionalSkin && functionalSkinHandler_) functionalSkinHandler_->ClearCurrent().Forget();
}

void AvatarCustomizer::RepackTmpSkeletonAtlas() {
  skin_.RepackTmpSkeletonAtlas(currentAvatarSkin_ && currentAvatarSkin_->Material ? currentAvatarSkin_->Material.get() : nullptr);
}

void AvatarCustomizer::SetAvatarCustomizerData(sk::Skeleton* skeleton, SkinType skinType) {
  // Stores the skeleton in two places, for ApplyCustomSkin's colouring and for showing skins, so
  // both must be changed together. Nothing is drawn by this call.
  skeleton_ = skeleton;
  skin_.Skeleton = skeleton;
  skin_.skinType = skinType;
}

lv::engine::Task<void> AvatarCustomizer::ApplyAvatarDataAsync(AvatarDataV2 avatarData, sk::Skeleton* skeleton, bool repack,
                                                              bool forceStatic) {
  // The lambda is a plain function that calls a static coroutine. The arguments are copied into
  // that coroutine's frame, so it does not depend on the lambda's captures staying alive.
  auto run = [this, avatarData, skeleton, repack, forceStatic](Lumaville::LoadAction&, lv::engine::CancellationToken token) {
    return ApplyRun(this, avatarData, skeleton, repack, forceStatic, token);
  };
  co_await currentAction_.StartNew(run);
}

// self is left alone until the token has been checked, because the customizer may be gone by then.
// A build that throws therefore leaves the former skin in place.
lv::engine::Task<void> AvatarCustomizer::ApplyRun(AvatarCustomizer* self, AvatarDataV2 avatarData, sk::Skeleton* skeleton,
                                                  bool repack, bool forceStatic, lv::engine::CancellationToken token) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (!loader) throw std::logic_error("AvatarCustomizer: no avatar skin loader");
  AvatarSkin built = co_await loader->EnqueueLoadAsync(avatarData, repack, token, forceStatic);
  // Fetched again, as the loader may have ended during the await and the earlier pointer would
  // dangle. Without a loader there is nobody to return the skin to, so it is disposed directly.
  AvatarSkinLoadController* live = AvatarSkinLoadController::Live();
  if (!live) {
    built.Dispose();
    throw std::logic_error("AvatarCustomizer: the avatar skin loader went away during the build");
  }
  // Made while built still holds its skin; the move into Take comes later.
  auto emotion = live->SkinBuilder().SkinWithoutFace(*built.Skin);
  co_await lv::engine::NextFrame();
  // A newer apply (or the customizer's end) took over while this skin was on its way: it goes
  // straight back, so that only one borrowed skin is ever held.
  if (token.IsCancellationRequested()) {
    GiveBack(built);
    token.ThrowIfCancellationRequested();
  }
  self->ClearData(false);
  self->Take(std::move(built), avatarData);
  self->skin_.EmotionSkin = emotion;
  // Without a skeleton the skin is still taken and remembered, only not shown.
  if (skeleton) {
    ShowSkin(*skeleton, self->skin_.CustomSkin);
    if (auto* current = AvatarSkinLoadController::Live()) current->SkinBuilder().ApplyColor(avatarData, *skeleton);
  }
  self->TurnSeparator();
  // A static avatar stops here: its functional skins are neither applied nor cleared.
  if (!forceStatic) co_await self->ApplyFunctionalAvatarSkin(avatarData);
}

void AvatarCustomizer::TurnSeparator() {
  if (functionalSkinHandler_ && functionalSkinHandler_->separatorHandler) {
    functionalSkinHandler_->separatorHandler->SetTurnDireaction(
        TurnDirectionForFunctionalSkinExtention::ToTurnDirForFunctionalSkinDir(currentFaceDirection_));
  }
}

void AvatarCustomizer::Take(AvatarSkin skin, const AvatarDataV2& avatarData) {
  if (currentAvatarSkin_) GiveBack(*currentAvatarSkin_);
  // Read before the move below empties skin. CustomSkin and currentAvatarSkin_ then share the same
  // skin object.
  skin_.CustomSkin = skin.Skin;
  currentAvatarSkin_ = std::move(skin);
  currentAvatarDataV2_ = avatarData;
}

lv::engine::Task<void> AvatarCustomizer::ApplyAvatarDataForRenderAsync(AvatarDataV2 avatarData, sk::Skeleton* skeleton) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (!loader) throw std::logic_error("AvatarCustomizer: no avatar skin loader");
  const int atlas = AvatarSkinLoadController::GetMaxAtlasSize(AvatarSkinLoadController::currentQualityLevel());
  // The images are loaded up front and handed to the build, which packs them with the atlas size
  // of the current quality level.
  auto images = co_await loader->ImagesFor(loader->SkinBuilder().ListAssetPartForAvatar(avatarData, false));
  AvatarSkin built = co_await loader->SkinBuilder().BuildAvatarSkin(avatarData, atlas, AvatarSkinLoadController::Padding,
                                                                    images, {}, false);
  co_await lv::engine::NextFrame();
  // Copied because built is moved into Take before the skeleton is set.
  auto shown = built.Skin;
  ClearData(false);
  Take(std::move(built), avatarData);
  if (skeleton) {
    skeleton->SetSkin(shown);
    // Unlike ShowSkin this does not carry the old slot colours over; ApplyColor tints the slots
    // afresh.
    skeleton->SetSlotsToSetupPose();
    if (auto* current = AvatarSkinLoadController::Live()) current->SkinBuilder().ApplyColor(avatarData, *skeleton);
  }
  TurnSeparator();
  co_await ApplyFunctionalAvatarSkin(avatarData);
}

void AvatarCustomizer::ClearSkinData() {
  if (currentAvatarSkin_) {
    GiveBack(*currentAvatarSkin_);
    // Emptied right after the return, so a second call, such as the destructor's, cannot give the
    // same skin back twice.
    currentAvatarSkin_.reset();
  }
  // With no data left, a change of facing is only stored until the next apply.
  currentAvatarDataV2_.reset();
  ClearData(true);
  skin_.CustomSkin.reset();
  skin_.EmotionSkin.reset();
}

}  // namespace Orvenic::Hollowmere::Avatar

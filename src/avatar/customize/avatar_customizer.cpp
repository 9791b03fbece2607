#include "avatar/customize/avatar_customizer.hpp"

#include <stdexcept>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/tasks/awaiters.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace sk = lv::engine::skeleton;
using Lumaville::AvatarDataV2;

namespace {

// Gives a borrowed skin back to the loader (or lets go of its atlas when the loader is gone).
void GiveBack(AvatarSkin& skin) {
  if (auto* loader = AvatarSkinLoadController::Instance()) {
    loader->ReturnSkin(skin);
  } else {
    skin.Dispose();
  }
}

// Shows a skin with every slot back on its setup attachment; colours are kept.
void ShowSkin(sk::Skeleton& skeleton, const std::shared_ptr<sk::Skin>& skin) {
  std::vector<lv::engine::Color> colours;
  for (const auto& slot : skeleton.slots()) colours.push_back(slot.color);
  skeleton.SetSkin(skin);
  skeleton.SetSlotsToSetupPose();
  for (std::size_t i = 0; i < colours.size(); ++i) skeleton.slots()[i].color = colours[i];
}

}  // namespace

void AvatarCustomizerSkin::SetEmotionSkinActive(bool isEmotion) { ApplySkinToSkeleton(isEmotion ? EmotionSkin : CustomSkin); }

void AvatarCustomizerSkin::ApplySkinToSkeleton(const std::shared_ptr<sk::Skin>& skin) {
  if (Skeleton && skin) ShowSkin(*Skeleton, skin);
}

AvatarCustomizer::AvatarCustomizer() = default;

AvatarCustomizer::~AvatarCustomizer() {
  currentAction_.Dispose();
  ClearSkinData();
}

void AvatarCustomizer::SetAvatarCustomizerData(sk::Skeleton* skeleton, SkinType skinType) {
  skeleton_ = skeleton;
  skin_.Skeleton = skeleton;
  skin_.skinType = skinType;
}

lv::engine::Task<void> AvatarCustomizer::ApplyAvatarDataAsync(AvatarDataV2 avatarData, sk::Skeleton* skeleton, bool repack,
                                                              bool forceStatic) {
  auto run = [this, avatarData, skeleton, repack, forceStatic](Lumaville::LoadAction&, lv::engine::CancellationToken token) {
    return ApplyRun(this, avatarData, skeleton, repack, forceStatic, token);
  };
  co_await currentAction_.StartNew(run);
}

lv::engine::Task<void> AvatarCustomizer::ApplyRun(AvatarCustomizer* self, AvatarDataV2 avatarData, sk::Skeleton* skeleton,
                                                  bool repack, bool forceStatic, lv::engine::CancellationToken token) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (!loader) throw std::logic_error("AvatarCustomizer: no avatar skin loader");
  AvatarSkin built = co_await loader->EnqueueLoadAsync(avatarData, repack, token, forceStatic);
  auto emotion = AvatarSkinLoadController::Instance()->SkinBuilder().SkinWithoutFace(*built.Skin);
  co_await lv::engine::NextFrame();
  // A newer apply (or the customizer's end) took over while this skin was on its way: it goes
  // straight back, so that only one borrowed skin is ever held.
  if (token.IsCancellationRequested()) {
    GiveBack(built);
    token.ThrowIfCancellationRequested();
  }
  self->Take(std::move(built), avatarData);
  self->skin_.EmotionSkin = emotion;
  if (skeleton) {
    ShowSkin(*skeleton, self->skin_.CustomSkin);
    if (auto* live = AvatarSkinLoadController::Instance()) live->SkinBuilder().ApplyColor(avatarData, *skeleton);
  }
}

void AvatarCustomizer::Take(AvatarSkin skin, const AvatarDataV2& avatarData) {
  if (currentAvatarSkin_) GiveBack(*currentAvatarSkin_);
  skin_.CustomSkin = skin.Skin;
  currentAvatarSkin_ = std::move(skin);
  currentAvatarDataV2_ = avatarData;
}

lv::engine::Task<void> AvatarCustomizer::ApplyAvatarDataForRenderAsync(AvatarDataV2 avatarData, sk::Skeleton* skeleton) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (!loader) throw std::logic_error("AvatarCustomizer: no avatar skin loader");
  const int atlas = AvatarSkinLoadController::GetMaxAtlasSize(AvatarSkinLoadController::currentQualityLevel());
  auto images = co_await loader->ImagesFor(loader->SkinBuilder().ListAssetPartForAvatar(avatarData, false));
  AvatarSkin built = co_await loader->SkinBuilder().BuildAvatarSkin(avatarData, atlas, AvatarSkinLoadController::Padding,
                                                                    images, {}, false);
  co_await lv::engine::NextFrame();
  auto shown = built.Skin;
  Take(std::move(built), avatarData);
  if (skeleton) {
    skeleton->SetSkin(shown);
    skeleton->SetSlotsToSetupPose();
  }
}

void AvatarCustomizer::ClearSkinData() {
  if (currentAvatarSkin_) {
    GiveBack(*currentAvatarSkin_);
    currentAvatarSkin_.reset();
  }
  currentAvatarDataV2_.reset();
  skin_.CustomSkin.reset();
  skin_.EmotionSkin.reset();
}

}  // namespace Orvenic::Hollowmere::Avatar

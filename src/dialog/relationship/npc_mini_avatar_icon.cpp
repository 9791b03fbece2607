/*
 * Fills a small portrait in two stages: InitNpcAvatar clears the icon and loads a picture into
 * simpleImage, and when there is none CreateAvatar has an avatar rendered into avatarRawImage.
 * Both stages are static coroutines holding a Ref, because the icon can be reset or destroyed
 * while they wait. The generation number tells a picture load that it is outdated, while a render
 * is stopped through its load action.
 */
#include "dialog/relationship/npc_mini_avatar_icon.hpp"

#include <utility>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "data/character_spine_data.hpp"
#include "data/game_database.hpp"
#include "data/npc_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/dialog_town.hpp"
#include "engine/texture.hpp"
#include "engine/ui/raw_image.hpp"
#include "services/content/content_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;
using Orvenic::Hollowmere::Addressable::PinAsset;

// The pin, the load action and the generation stay with the source, so two icons never release the
// same picture or borrowed render.
NpcMiniAvatarIcon::NpcMiniAvatarIcon(const NpcMiniAvatarIcon& other)
    : Cloneable(other), avatarRawImage(other.avatarRawImage), simpleImage(other.simpleImage), npcId(other.npcId) {}

void NpcMiniAvatarIcon::ReleasePicture() {
  if (pinAsset_) pinAsset_->Dispose();
  pinAsset_.reset();
}

void NpcMiniAvatarIcon::ResetImage() {
  // A picture load still waiting compares this number when it resumes, finds it changed and
  // disposes its own pin.
  ++generation_;
  // A render under way is cancelled; a rendered icon goes back to the loader.
  if (loadAction_) loadAction_->Cancel();
  for (lv::engine::ui::RawImage* image : {avatarRawImage.Get(), simpleImage.Get()}) {
    if (image == nullptr) continue;
    image->SetColor(ResetColor);
    image->SetTexture({});
    image->SetTextureObject(nullptr);
  }
  // Undoes the spine scale a previous NPC's picture may have left.
  if (simpleImage) simpleImage->transform()->SetLocalScale({1, 1, 1});
  ReleasePicture();
}

lv::engine::Task<void> NpcMiniAvatarIcon::InitNpcAvatar(std::string id) {
  npcId = id;
  ResetImage();
  // The generation is read after ResetImage has raised it. On a new icon the first call carries 1;
  // a second call raises it to 2, so the first load resumes, sees 2 against its 1 and stops.
  return Init(lv::engine::Ref<NpcMiniAvatarIcon>(this), std::move(id), generation_);
}

lv::engine::Task<void> NpcMiniAvatarIcon::Init(lv::engine::Ref<NpcMiniAvatarIcon> self, std::string id,
                                               std::uint64_t generation) {
  AvatarData avatar;
  std::shared_ptr<const CharacterSpineData> spine;
  std::string skinId;
  const auto finished = [](std::string_view questId) {
    return DialogManager::Instance().IsQuestFinished(std::string(questId));
  };
  const bool hasAvatar =
      DialogTown::Database().NpcDataContainer().TryGetCharacterAvatarData(id, avatar, spine, skinId, finished);
  const std::string path = "npc/" + skinId + ".png";
  std::optional<PinAsset<lv::services::content::Sprite>> pin;
  if (!skinId.empty() && lv::services::content::ContentSystem::Current() != nullptr) {
    pin = co_await PinAsset<lv::services::content::Sprite>::TryLoadAssetAsync(path);
  }
  std::shared_ptr<const lv::services::content::Sprite> sprite;
  if (pin) sprite = co_await pin->GetResultOrDefaultAsync();
  NpcMiniAvatarIcon* icon = self.Get();
  // Nothing of the icon may be touched after the waits above until this check has passed.
  if (icon == nullptr || icon->generation_ != generation) {
    // Reset or gone meanwhile: the picture is not kept.
    if (pin) pin->Dispose();
    co_return;
  }
  if (sprite) {
    // The icon takes over the pin here and holds it until ReleasePicture disposes it.
    icon->pinAsset_ = std::move(pin);
    if (icon->simpleImage) {
      icon->simpleImage->SetTexture(sprite->name());
      icon->simpleImage->SetColor(lv::engine::Color(1, 1, 1, 1));
      if (spine) icon->simpleImage->transform()->SetLocalScale({spine->scale, spine->scale, spine->scale});
    }
    co_return;
  }
  // The load gave a pin but no sprite, so the pin is given up before falling back to the avatar.
  if (pin) pin->Dispose();
  if (!hasAvatar) co_return;
  if (!icon->loadAction_) icon->loadAction_.emplace();
  AvatarDataV2 record = AvatarDataV2::From(avatar);
  icon->loadAction_
      ->StartNew([self, record](LoadAction& load, lv::engine::CancellationToken token) {
        return CreateAvatar(self, record, load, token);
      })
      .Forget();
}

lv::engine::Task<void> NpcMiniAvatarIcon::CreateAvatar(lv::engine::Ref<NpcMiniAvatarIcon> self, AvatarDataV2 avatar,
                                                       LoadAction& load, lv::engine::CancellationToken token) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (loader == nullptr) co_return;
  std::shared_ptr<lv::engine::RenderTexture> texture = co_await loader->EnqueueLoadStaticIconAsync(avatar, token);
  if (!self) {
    // The icon ended meanwhile, and its load action with it: the borrowed icon goes back at once.
    if (texture) {
      if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(avatar);
    }
    co_return;
  }
  // The image is captured as its own Ref, so the dispose callback needs neither the icon nor a
  // live image when it runs.
  const lv::engine::Ref<lv::engine::ui::RawImage> image = self->avatarRawImage;
  // The icon is borrowed from the loader until the next reset or the icon's end.
  load.AppendDisposeSubject([avatar, image] {
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(avatar);
    if (lv::engine::ui::RawImage* raw = image.Get()) raw->SetTextureObject(nullptr);
  });
  if (!self || !texture) co_return;
  if (lv::engine::ui::RawImage* raw = image.Get()) {
    raw->SetTextureObject(texture);
    raw->SetColor(lv::engine::Color(1, 1, 1, 1));
  }
}

void NpcMiniAvatarIcon::OnHoldFinish() {
  // An icon that was never given an NPC has no detail to open.
  if (npcId.empty()) return;
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->ShowItemDetailPopup(npcId);
}

void NpcMiniAvatarIcon::OnHoldCancel() { SceneNavigator::HideMoreInfoPopup(); }

void NpcMiniAvatarIcon::OnDestroy() {
  // Raised here too, so a picture load that resumes after this does not put its pin into an icon
  // that has already released everything.
  ++generation_;
  if (loadAction_) loadAction_->Dispose();
  ReleasePicture();
}

}  // namespace Lumaville

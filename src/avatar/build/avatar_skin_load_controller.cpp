/*
 * Runs requests for avatar skins, item skins and rendered icons one at a time, because they share
 * the builders, the off-screen figure and its cameras. Each request puts a job on the queue and
 * waits on a completion source; a single runner takes jobs in order, and each job reports its
 * result, failure or cancellation through that source. Initialize must come before any request,
 * since it makes the builders and the cache and starts the runner. Static icons are borrowed from
 * a cache and go back by their avatar record, while pose icons are drawn anew for each request and
 * go back by texture.
 */
#include "avatar/build/avatar_skin_load_controller.hpp"

#include "content/addressable_helper.hpp"
#include "services/content/content_system.hpp"

#include <stdexcept>
#include <string>

#include "avatar/build/content_avatar_part_images.hpp"

#include "avatar/view/avatar_manager.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/routine.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/texture.hpp"

namespace Orvenic::Hollowmere::Avatar {

using lv::engine::CancellationToken;
using lv::engine::CompletionSource;
using lv::engine::RenderTexture;
using lv::engine::Task;
using Lumaville::AvatarDataV2;
namespace sk = lv::engine::skeleton;

AvatarSkinLoadController::AvatarSkinLoadController() = default;

AvatarSkinLoadController::~AvatarSkinLoadController() {
  // Ends the lifetime the runner watches, so that it stops without touching this object again.
  // OnDestroy does the same, and whichever comes second finds nothing left to do.
  EndLifetime();
  // Compared first, so that a loader going away late does not clear the entry of one that replaced
  // it.
  if (instance_ == this) instance_ = nullptr;
}

// Hashes the gender and then the item id of each slot, for the icon cache. Records that compare
// equal must hash equal, so a field left out of the comparison must not be added here.
std::size_t AvatarDataKeyHash::operator()(const AvatarDataV2& data) const {
  std::size_t seed = std::hash<int>()(static_cast<int>(data.Gender));
  const std::hash<std::string> text;
  for (const auto& pair : data.Pairs()) {
    const std::size_t part = pair.ItemId ? text(*pair.ItemId) + 1 : 0;  // an absent slot differs from ""
    // The running seed is shifted into each step, so the position of an id counts: the same two
    // ids in swapped slots normally give different hashes.
    seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  }
  return seed;
}

AvatarSkinLoadController* AvatarSkinLoadController::Instance() {
  if (instance_) return instance_;
  // Made on first use from its template in the content (which initialises it while it wakes).
  static bool creating = false;
  // `creating` stops a second prefab from being made when code that wakes with the first one calls
  // Instance() again. That inner call gets null, as does a call before the content system exists,
  // so callers must test the result.
  if (creating || !lv::services::content::ContentSystem::Current()) return nullptr;
  creating = true;
  lv::engine::GameObject* made = Lumaville::AddressableHelper::InstantiatePrefabSync(TemplateAddress, nullptr);
  creating = false;
  // Kept across scenes only if waking the prefab has run Initialize, which sets `instance_`.
  // Otherwise null is returned and the next call tries again.
  if (made && instance_) lv::engine::Object::DontDestroyOnLoad(made);
  return instance_;
}

void AvatarSkinLoadController::OnDestroy() {
  EndLifetime();
  if (instance_ == this) instance_ = nullptr;
}

int AvatarSkinLoadController::GetMaxAtlasSize(Lumaville::TextureQualityLevel level) {
  switch (level) {
    case Lumaville::TextureQualityLevel::Low: return 512;
    case Lumaville::TextureQualityLevel::High: return 2048;
    // Any level other than Low and High gets the middle size.
    default: return 1024;
  }
}

// Gives picture width, height and camera size for each pose that has a picture. `usernode` uses
// the camera size and height of `profile` with half the width, so the figure has the same scale in
// a narrower frame. PoseIconJob refuses poses without a row.
const std::map<AvatarPoseType, AvatarSkinLoadController::PoseTransform>& AvatarSkinLoadController::mapPoseToTransform() {
  static const std::map<AvatarPoseType, PoseTransform> table = {
      {AvatarPoseType::statue, {512, 512, 4.f}},
      {AvatarPoseType::profile, {512, 512, 2.8f}},
      {AvatarPoseType::usernode, {256, 512, 2.8f}},
  };
  return table;
}

void AvatarSkinLoadController::Initialize(std::shared_ptr<const sk::SkeletonData> skeletonDataAsset,
                                          const lv::engine::Material& defaultMaterial,
                                          std::shared_ptr<lv::engine::Material> blitMaterial,
                                          std::vector<ItemTypeData> itemTypeDatas,
                                          std::shared_ptr<const IAvatarPartImages> partImages) {
  skeleton_ = std::make_unique<sk::Skeleton>(std::move(skeletonDataAsset));
  // Has to come before the builder is made, because the builder reads the skeleton's current skin
  // as its template. The item skeletons below follow the same order.
  skeleton_->SetSkin("template");
  defaultSkin_ = skeleton_->skin();
  skinBuilder_ = std::make_unique<AvatarSkinBuilder>(*skeleton_, defaultMaterial, blitMaterial);
  for (auto& entry : itemTypeDatas) {
    // Two entries of one subtype would leave it unclear which builder serves it. The throw comes
    // before `instance_` is set and the runner started.
    if (itemSkinBuilders_.contains(entry.Subtype)) throw std::invalid_argument("AvatarSkinLoadController: repeated item type");
    auto skeleton = std::make_unique<sk::Skeleton>(entry.skeletonDataAsset);
    skeleton->SetSkin("template");
    // An entry without a material of its own falls back to the avatar's default material.
    const lv::engine::Material material = entry.defaultMaterial ? *entry.defaultMaterial : defaultMaterial;
    itemSkinBuilders_.emplace(entry.Subtype, std::make_unique<AvatarSkinBuilder>(*skeleton, material, blitMaterial));
    itemSkeletons_.push_back(std::move(skeleton));
  }
  // May be null; ImagesFor then loads the pictures for each build.
  partImages_ = std::move(partImages);
  iconCache_ = std::make_unique<Lumaville::MultiTierCache<AvatarDataV2, std::shared_ptr<RenderTexture>, AvatarDataKeyHash>>(
      IconLruCacheCount, [](const AvatarDataV2&, std::shared_ptr<RenderTexture> texture) {
        // The cache calls this for an icon it gives up, so a borrowed icon must not be released by
        // its user.
        if (texture) texture->Release();
      });
  // Set after the builders and cache exist, so Instance() does not hand out this loader half made.
  instance_ = this;
  BuildRunner(this, AliveToken()).Forget();
}

void AvatarSkinLoadController::Enqueue(Job job) { queue_.push_back(std::move(job)); }

// Takes the loader as a plain pointer and the lifetime token by value, because the coroutine can
// outlast the loader. The token is read after each wait before `self` is used.
Task<void> AvatarSkinLoadController::BuildRunner(AvatarSkinLoadController* self, lv::core::LifetimeToken alive) {
  const lv::core::LifetimeToken* live = &alive;
  for (;;) {
    // The lifetime is tested first: once it has ended, the queue is gone and must not be read.
    auto ready = [live, self] { return !*live || !self->queue_.empty(); };
    co_await lv::engine::WaitUntil(ready);
    if (!*live) co_return;
    // Moved into a local before the pop, so the job and what it captured stay alive while it is
    // awaited.
    Job job = std::move(self->queue_.front());
    self->queue_.pop_front();
    self->running_ = true;
    try {
      co_await job();
    } catch (...) {
      // The job completed its caller's result already; the runner goes on.
    }
    // The loader may have been destroyed while the job ran, so this test must come before
    // `running_` is written.
    if (!*live) co_return;
    self->running_ = false;
  }
}

Task<AvatarSkin> AvatarSkinLoadController::EnqueueLoadAsync(AvatarDataV2 avatarData, bool repack, CancellationToken token,
                                                            bool forceStatic) {
  CompletionSource<AvatarSkin> source;
  // The captures are copies, since the job runs later. The captured `source` and the one awaited
  // below stand for the same result, which is how the job reaches this caller.
  Enqueue([this, avatarData, repack, token, forceStatic, source] {
    return AvatarSkinJob(this, avatarData, repack, token, forceStatic, source);
  });
  AvatarSkin skin = co_await source;
  co_return skin;
}

Task<void> AvatarSkinLoadController::AvatarSkinJob(AvatarSkinLoadController* self, AvatarDataV2 avatar, bool repack,
                                                   CancellationToken token, bool forceStatic, CompletionSource<AvatarSkin> source) {
  // A request cancelled while it waited in the queue ends here, before any picture is loaded.
  if (token.IsCancellationRequested()) {
    source.TrySetCanceled(token);
    co_return;
  }
  (void)repack;  // every build is repacked: the unpacked build keeps its pictures alive only while it runs
  std::exception_ptr error;
  try {
    // Listing and build get the same `forceStatic`, so the loaded pictures are the ones the build
    // asks for.
    auto images = co_await self->ImagesFor(self->skinBuilder_->ListAssetPartForAvatar(avatar, forceStatic));
    // The quality level is read when the build starts, so a change made while the request was
    // queued still counts.
    AvatarSkin skin = co_await self->skinBuilder_->BuildAvatarSkin(avatar, GetMaxAtlasSize(currentQualityLevel()), Padding,
                                                                   images, token, forceStatic);
    source.TrySetResult(std::move(skin));
  } catch (...) {
    // Kept and reported after the handler has ended, so the waiting caller is completed outside
    // the catch block. The other jobs do the same.
    error = std::current_exception();
  }
  if (error) source.TrySetException(error);  // a cancellation stays a cancellation
}

Task<AvatarSkin> AvatarSkinLoadController::EnqueueLoadItemIconAsync(std::string itemId, CancellationToken token) {
  CompletionSource<AvatarSkin> source;
  Enqueue([this, itemId, token, source] { return ItemSkinJob(this, itemId, token, source); });
  AvatarSkin skin = co_await source;
  co_return skin;
}

Task<void> AvatarSkinLoadController::ItemSkinJob(AvatarSkinLoadController* self, std::string itemId, CancellationToken token,
                                                 CompletionSource<AvatarSkin> source) {
  if (token.IsCancellationRequested()) {
    source.TrySetCanceled(token);
    co_return;
  }
  std::exception_ptr error;
  try {
    // Parsing and the search for a builder stand inside the try, so an unusable id or a subtype
    // without a builder reaches the caller as an error instead of leaving it waiting.
    const Lumaville::ItemId id = Lumaville::ItemId::Parse(itemId);
    auto it = self->itemSkinBuilders_.find(id.Subtype);
    if (it == self->itemSkinBuilders_.end()) throw std::invalid_argument("No item skin builder for item " + itemId);
    auto images = co_await self->ImagesFor(it->second->ListAssetPartForItemId(id));
    // Item icons use a fixed atlas size, whatever the texture quality level.
    AvatarSkin skin = co_await it->second->BuildItemSkin(itemId, ItemIconAtlasSize, Padding, images, token);
    source.TrySetResult(std::move(skin));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) source.TrySetException(error);  // a cancellation stays a cancellation
}

Task<std::shared_ptr<RenderTexture>> AvatarSkinLoadController::EnqueueLoadStaticIconAsync(AvatarDataV2 avatarData,
                                                                                          CancellationToken token) {
  std::shared_ptr<RenderTexture> cached;
  // A cached icon is returned without queueing, so it does not wait for builds in progress. It is
  // borrowed and has to be given back through ReturnStaticIcon.
  if (iconCache_->TryBorrow(avatarData, cached)) co_return cached;
  CompletionSource<std::shared_ptr<RenderTexture>> source;
  Enqueue([this, avatarData, token, source] { return StaticIconJob(this, avatarData, token, source); });
  std::shared_ptr<RenderTexture> texture = co_await source;
  co_return texture;
}

Task<void> AvatarSkinLoadController::StaticIconJob(AvatarSkinLoadController* self, AvatarDataV2 avatar, CancellationToken token,
                                                   CompletionSource<std::shared_ptr<RenderTexture>> source) {
  std::shared_ptr<RenderTexture> cached;
  // Looked up again because the icon may have been made since the request was queued: of two
  // requests for the same avatar, the first draws it and the second finds it here. A hit comes
  // before the cancellation test, so it is delivered even to a cancelled request.
  if (self->iconCache_->TryBorrow(avatar, cached)) {
    source.TrySetResult(cached);
    co_return;
  }
  if (token.IsCancellationRequested()) {
    source.TrySetCanceled(token);
    co_return;
  }
  std::exception_ptr error;
  try {
    // The -1 leaves the icon camera at the size it already has.
    auto texture =
        co_await RenderWithAvatar(self, avatar, self->iconWidth, self->iconHeight, self->iconCamera, token, -1.0f);
    self->iconCache_->Add(avatar, texture);  // the cache keeps its own copy of the key
    source.TrySetResult(texture);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) source.TrySetException(error);  // a cancellation stays a cancellation
}

// The key must equal the record the icon was requested with; a record changed since then would
// name another entry.
void AvatarSkinLoadController::ReturnStaticIcon(AvatarDataV2 iconKey) { iconCache_->Return(iconKey); }

Task<std::shared_ptr<RenderTexture>> AvatarSkinLoadController::EnqueueLoadPoseIconAsync(AvatarDataV2 avatarData,
                                                                                        AvatarPoseType poseType,
                                                                                        CancellationToken token) {
  // No cache is consulted: each request draws a new texture, which the caller hands to
  // ReturnPoseIcon when done.
  CompletionSource<std::shared_ptr<RenderTexture>> source;
  Enqueue([this, avatarData, poseType, token, source] { return PoseIconJob(this, avatarData, poseType, token, source); });
  std::shared_ptr<RenderTexture> texture = co_await source;
  co_return texture;
}

Task<void> AvatarSkinLoadController::PoseIconJob(AvatarSkinLoadController* self, AvatarDataV2 avatar, AvatarPoseType pose,
                                                 CancellationToken token,
                                                 CompletionSource<std::shared_ptr<RenderTexture>> source) {
  if (token.IsCancellationRequested()) {
    source.TrySetCanceled(token);
    co_return;
  }
  auto row = mapPoseToTransform().find(pose);
  if (row == mapPoseToTransform().end()) {
    // Reported through the source directly, as this part runs outside the try below and the runner
    // swallows what a job throws.
    source.TrySetException(std::make_exception_ptr(std::invalid_argument("No picture for this pose")));
    co_return;
  }
  std::exception_ptr error;
  try {
    auto texture = co_await RenderWithAvatar(self, avatar, row->second.width, row->second.height, self->poseCamera,
                                             token, row->second.orthographicSize);
    source.TrySetResult(texture);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) source.TrySetException(error);  // a cancellation stays a cancellation
}

// Dresses the off-screen figure, draws it once into a new texture and clears it for the next job.
// It relies on the queue: two renders at the same time would dress the same figure.
Task<std::shared_ptr<RenderTexture>> AvatarSkinLoadController::RenderWithAvatar(
    AvatarSkinLoadController* self, AvatarDataV2 avatar, int width, int height,
    lv::engine::Ref<lv::engine::Camera> camera, CancellationToken token, float orthographicSize) {
  lv::engine::Ref<AvatarManager> manager = self->avatarManager;
  if (!manager || !camera) {
    // A loader without its off-screen figure: the skin is built (what it needs is checked), the
    // picture stays empty.
    auto images = co_await self->ImagesFor(self->skinBuilder_->ListAssetPartForAvatar(avatar, true));
    // Both calls pass true for `forceStatic`, so functional items are built from their own ids.
    AvatarSkin skin = co_await self->skinBuilder_->BuildAvatarSkin(avatar, GetMaxAtlasSize(currentQualityLevel()),
                                                                   Padding, images, token, true);
    co_await lv::engine::Routines::NextFrame(token);
    auto texture = std::make_shared<RenderTexture>(width, height, 0);
    texture->Create();
    co_await lv::engine::Routines::NextFrame(token);
    skin.Dispose();
    co_return texture;
  }
  manager->gameObject()->SetActive(true);
  // The skin is built directly on the main builder: a job never waits for another job.
  co_await manager->ApplyAvatarDataForRenderAsync(avatar);
  // Figure and camera can be destroyed during the wait, so both are tested again. The exception
  // ends up in the calling job, which passes it to its caller.
  if (!manager || !camera) throw std::runtime_error("AvatarSkinLoadController: the off-screen avatar is gone");
  if (auto* figure = manager->skeletonAnimation.Get(); figure != nullptr && figure->valid()) {
    // A step of zero applies the new skin without moving the animation on, and the mesh is then
    // made at once from that state.
    figure->Step(0);
    figure->GenerateMesh();
  }
  // The old size is not put back. Each pose row sets its own, so successive pose pictures do not
  // depend on one another.
  if (orthographicSize != -1.0f) camera->SetOrthographicSize(orthographicSize);
  co_await lv::engine::Routines::NextFrame(token);
  auto texture = std::make_shared<RenderTexture>(width, height, 0);
  texture->Create();
  // Tested once more after the frame; if the camera has gone, the texture is returned without a
  // drawing.
  if (camera) {
    camera->SetTargetTexture(texture);
    camera->Render();
    // Detached at once, so the camera does not draw into or hold on to a texture that now belongs
    // to the caller.
    camera->SetTargetTexture(nullptr);
  }
  co_await lv::engine::Routines::NextFrame(token);
  if (manager) {
    // Emptied and switched off until the next render, which switches it on again before dressing
    // it.
    manager->Clear();
    manager->gameObject()->SetActive(false);
  }
  co_return texture;
}

Task<std::shared_ptr<const IAvatarPartImages>> AvatarSkinLoadController::ImagesFor(std::vector<std::string> paths) {
  // Pictures given to Initialize serve every build, and `paths` is then ignored. Otherwise the
  // listed paths are loaded for this build, and the set lives as long as someone holds the
  // returned pointer.
  if (partImages_) co_return partImages_;
  auto loaded = co_await ContentAvatarPartImages::LoadAsync(std::move(paths));
  co_return std::shared_ptr<const IAvatarPartImages>(std::move(loaded));
}

// For pose icons, which no cache owns. Static icons go through ReturnStaticIcon, since the cache
// may still lend the same texture to others. Null is accepted.
void AvatarSkinLoadController::ReturnPoseIcon(const std::shared_ptr<RenderTexture>& texture) {
  if (texture) texture->Release();
}

}  // namespace Orvenic::Hollowmere::Avatar

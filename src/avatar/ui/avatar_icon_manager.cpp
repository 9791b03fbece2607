/*
 * Loads avatar pictures for interface icons in cancellable runs that borrow a skin or a render
 * texture from AvatarSkinLoadController and hand it back. In AvatarIconManager a request cancels
 * the earlier run and starts LoadRun, which keeps the borrowed skin in skin_, waits a frame and
 * puts it on the skeleton; a stored skin leaves only through ReturnSkin. AvatarCharacterIconUI
 * works alike with a still picture, but gives its borrow back by the avatar record, without
 * needing the component. Both loads can outlast their component, so they test a lifetime token
 * after waiting and before they touch self.
 */
#include "avatar/ui/avatar_icon_manager.hpp"

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/view/custom_spine_function.hpp"
#include "core/memory_utils.hpp"
#include "data/item_id.hpp"
#include "engine/game_object.hpp"
#include "engine/skeleton/repack.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/texture.hpp"
#include "engine/ui/image.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace sk = lv::engine::skeleton;

// ---- AvatarIconManager

AvatarIconManager::AvatarIconManager(const AvatarIconManager& other)
    : lv::engine::Cloneable<AvatarIconManager, BaseAvatarManager>(other),
      skeletonGraphic(other.skeletonGraphic),
      categoryData(other.categoryData),
      keepSpineOnDisabled(other.keepSpineOnDisabled) {}

// The lifetime ends before the action is disposed, so a dispose callback or a resumed run finds
// its token dead and leaves this object alone.
AvatarIconManager::~AvatarIconManager() {
  EndLifetime();
  if (loadAction_) loadAction_->Dispose();
}

void AvatarIconManager::Awake() { RebindInside(skeletonGraphic); }

// Binds once: a skeleton already set ends the call. With a graphic that is not valid yet nothing
// is bound, and LoadRun calls again when a skin is ready.
void AvatarIconManager::Init() {
  if (skeleton || !skeletonGraphic || !skeletonGraphic->valid()) return;
  BindSkeleton(skeletonGraphic->skeleton(), skeletonGraphic->state());
}

lv::engine::Task<void> AvatarIconManager::AddQueueReplaceItemAvatar(std::string rawItemId, Lumaville::CategoryData,
                                                                    std::function<void()> onFinish) {
  itemId = rawItemId;
  Lumaville::ItemId parsed;
  if (!Lumaville::ItemId::TryParse(rawItemId, parsed)) co_return;
  if (skeletonGraphic) skeletonGraphic->SetEnabled(false);
  if (!loadAction_) loadAction_ = std::make_unique<Lumaville::LoadAction>();
  loadAction_->Cancel();
  const lv::core::LifetimeToken alive = AliveToken();
  // LoadRun takes the id and both tokens by value, so the run keeps its own copies across its
  // waits.
  auto run = [this, rawItemId, alive](Lumaville::LoadAction& action, lv::engine::CancellationToken token) {
    return LoadRun(this, action, rawItemId, token, alive);
  };
  co_await loadAction_->StartNew(run);
  // The component may have been destroyed during the wait; the callback is then dropped, since it
  // may lead back to objects that went with it.
  if (alive && onFinish) onFinish();
}

lv::engine::Task<void> AvatarIconManager::LoadRun(AvatarIconManager* self, Lumaville::LoadAction& action, std::string rawItemId,
                                                  lv::engine::CancellationToken token, lv::core::LifetimeToken alive) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (!loader) throw std::logic_error("AvatarIconManager: no avatar skin loader");
  AvatarSkin built = co_await loader->EnqueueLoadItemIconAsync(rawItemId, token);
  // The skin came too late to be stored, so no dispose callback knows of it and it must be given
  // back here. A cancelled run then ends by exception; the plain return is for an owner that is
  // gone without a cancel.
  if (!alive || token.IsCancellationRequested()) {
    if (auto* live = AvatarSkinLoadController::Live()) live->ReturnItemIcon(built);
    token.ThrowIfCancellationRequested();
    co_return;
  }
  self->skin_ = built;
  // Registered right after the skin is stored, with no wait between, so a later cancel finds a way
  // to return it.
  action.AppendDisposeSubject([alive, self] {
    if (alive) self->ReturnSkin();
  });
  co_await lv::engine::NextFrame();
  token.ThrowIfCancellationRequested();
  // During the frame's wait OnDisable may have emptied skin_ or the component may have gone, so
  // both are tested again before use.
  if (!alive || !self->skin_) co_return;
  self->Init();
  // Without a bound skeleton the skin is not applied, but the graphic is still enabled and the run
  // still counts as executed.
  if (self->skeleton && self->skin_->Skin) {
    self->skeleton->SetSkin(self->skin_->Skin);
    CustomSpineFunction::SetSlotsToSetupPose(*self->skeleton, false);
  }
  if (self->skeletonGraphic) self->skeletonGraphic->SetEnabled(true);
  self->isExecute = true;
}

// A second call finds skin_ empty and does nothing. That matters because both OnDisable and the
// run's dispose callback come here. With no live loader to take the skin back, it is disposed
// directly.
void AvatarIconManager::ReturnSkin() {
  if (!skin_) return;
  if (auto* loader = AvatarSkinLoadController::Live()) {
    loader->ReturnItemIcon(*skin_);
  } else {
    skin_->Dispose();
  }
  skin_.reset();
}

void AvatarIconManager::ReplaceNewSkinItem(const std::string& rawItemId, const Lumaville::CategoryData& category,
                                           std::function<void()> onFinish) {
  // The skeleton moves to the template skin first, because the request below cancels the earlier
  // run and so gives back the skin it was wearing.
  if (skeleton) skeleton->SetSkin(std::string_view("template"));
  AddQueueReplaceItemAvatar(rawItemId, category, std::move(onFinish)).Forget();
}

void AvatarIconManager::CancelAction() {
  if (loadAction_) loadAction_->Cancel();
}

void AvatarIconManager::OnDisable() {
  if (!keepSpineOnDisabled) {
    if (isExecute) {
      // ReturnSkin empties skin_, so a dispose callback set off by the cancel cannot return the
      // same skin twice.
      ReturnSkin();
      CancelAction();
      isExecute = false;
    }
    itemId.clear();
  }
}

void AvatarIconManager::OnDestroy() { CancelAction(); }

// ---- AvatarIconSpine

lv::engine::Task<void> AvatarIconSpine::AddQueueReplaceItemAvatar(std::string itemId, Lumaville::SpineIconCategory category,
                                                                  std::function<void()> onFinish) {
  categoryData = category;
  auto* icon = GetComponent<AvatarIconManager>();
  // Without an AvatarIconManager on the same object the call ends and onFinish is not called.
  // Otherwise the icon's own categoryData is passed on, not the category given here.
  if (!icon) co_return;
  co_await icon->AddQueueReplaceItemAvatar(std::move(itemId), icon->categoryData, std::move(onFinish));
}

// ---- AvatarCharacterIconUI

AvatarCharacterIconUI::AvatarCharacterIconUI() : loadAction_(std::make_unique<Lumaville::LoadAction>()) {}

// The copy gets its own load action and starts with no shown picture: the source's picture is
// borrowed by the source's run, and cancelling one icon must not affect the other.
AvatarCharacterIconUI::AvatarCharacterIconUI(const AvatarCharacterIconUI& other)
    : lv::engine::Cloneable<AvatarCharacterIconUI>(other),
      lv::core::WithLifetime(other),
      image(other.image),
      loading(other.loading),
      loadAction_(std::make_unique<Lumaville::LoadAction>()) {}

AvatarCharacterIconUI::~AvatarCharacterIconUI() {
  EndLifetime();
  loadAction_->Dispose();
}

void AvatarCharacterIconUI::Apply(const Lumaville::AvatarDataV2& data) {
  loadAction_->Cancel();
  if (loading) loading->SetActive(true);
  const lv::core::LifetimeToken alive = AliveToken();
  // The record is captured by value because the caller's reference may end before the load does.
  auto run = [this, data, alive](Lumaville::LoadAction& action, lv::engine::CancellationToken) { return LoadRun(this, action, data, alive); };
  loadAction_->StartNew(run).Forget();
}

lv::engine::Task<void> AvatarCharacterIconUI::LoadRun(AvatarCharacterIconUI* self, Lumaville::LoadAction& action,
                                                      Lumaville::AvatarDataV2 data, lv::core::LifetimeToken alive) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (!loader) throw std::logic_error("AvatarCharacterIconUI: no avatar skin loader");
  std::shared_ptr<lv::engine::RenderTexture> picture = co_await loader->EnqueueLoadStaticIconAsync(data, {});
  // Destroyed meanwhile: its load action went with it, so the borrow goes back at once.
  if (!alive) {
    if (auto* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(data);
    co_return;
  }
  // The borrow goes back when this run is cancelled or disposed, whatever shows by then.
  action.AppendDisposeSubject([data] {
    if (auto* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(data);
  });
  self->shown_ = picture;
  if (self->image) {
    // Clear leaves the image disabled and fully transparent, so enabling it and setting it to
    // white undo that. A null picture gives an empty name and no texture.
    self->image->SetEnabled(true);
    // The canvas draws the render texture itself; its name is kept for the readers of the record.
    self->image->SetTexture(picture ? picture->name : std::string());
    self->image->SetTextureObject(picture);
    self->image->SetColor(lv::engine::Color::white());
    self->image->gameObject()->SetActive(true);
  }
  if (self->loading) self->loading->SetActive(false);
}

// The image and shown_ let go of the texture before the dispose gives the borrow back, so nothing
// here still draws a returned picture.
void AvatarCharacterIconUI::Clear() {
  if (image) {
    image->SetTexture({});
    image->SetTextureObject(nullptr);
    image->SetColor({0, 0, 0, 0});
    image->SetEnabled(false);
  }
  shown_.reset();
  loadAction_->Dispose();
}

void AvatarCharacterIconUI::OnDestroy() { loadAction_->Dispose(); }

// ---- SpineSkinManager

void SpineSkinManager::ReleaseAllItemIconSkin() {
  // The cache is emptied before the unload is requested, so that what only the cache held can
  // count as unused. The unload is not awaited and may still be running on return.
  sk::SkinRepacker::ClearCache();
  Lumaville::MemoryUtils::ReleaseAssets().Forget();
}

// Built on first use and returned by reference, as are the two below, so callers edit the one
// shared container until Clear empties it.
std::map<int, std::string>& SpineSkinManager::avatarSaveSkinReference() {
  static std::map<int, std::string> m;
  return m;
}
std::map<std::string, int>& SpineSkinManager::avatarSaveSkinReferenceCount() {
  static std::map<std::string, int> m;
  return m;
}
std::set<std::string>& SpineSkinManager::processingSkinAvatar() {
  static std::set<std::string> s;
  return s;
}

void SpineSkinManager::Clear() {
  avatarSaveSkinReference().clear();
  avatarSaveSkinReferenceCount().clear();
  processingSkinAvatar().clear();
}

}  // namespace Orvenic::Hollowmere::Avatar

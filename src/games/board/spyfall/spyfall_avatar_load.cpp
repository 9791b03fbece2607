/*
 * Brings a player's avatar icon into a view in two waits: first the avatar data by user id, then
 * the still icon borrowed from the skin loader. The view may be cleared or reused during either
 * wait, so the first result is checked against the load's generation count and the second against
 * the load action's cancellation token. Once the borrow's return is registered with the load
 * action, disposing that action gives the icon back, which ties the picture's borrow to the view's
 * load.
 */
#include "games/board/spyfall/spyfall_avatar_load.hpp"

#include <string>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "core/load_action.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/ui/raw_image.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::Ref;

}  // namespace

// ---- avatar icons

SpyfallAvatarLoad::SpyfallAvatarLoad() = default;
SpyfallAvatarLoad::SpyfallAvatarLoad(const SpyfallAvatarLoad&) {}
// The target keeps its own action and count, so assigning over a view with a running load does not
// disturb that load.
SpyfallAvatarLoad& SpyfallAvatarLoad::operator=(const SpyfallAvatarLoad&) { return *this; }
SpyfallAvatarLoad::~SpyfallAvatarLoad() {
  if (action_) action_->Dispose();
}

void SpyfallAvatarLoad::Create(std::function<void()> onCancel) {
  if (action_) action_->Dispose();
  if (onCancel) {
    action_ = std::make_unique<LoadAction>([onCancel = std::move(onCancel)](LoadAction&) { onCancel(); });
  } else {
    action_ = std::make_unique<LoadAction>();
  }
  // A fetch begun under the previous action would find a non-null action again after its wait; the
  // raised count is what turns it away.
  ++generation_;
}

void SpyfallAvatarLoad::Cancel() {
  // The avatar fetch is not run by the action, so cancelling the action cannot reach it. Raising
  // the count makes it drop its result.
  ++generation_;
  if (action_) action_->Cancel();
}

void SpyfallAvatarLoad::Dispose() {
  ++generation_;
  if (action_) action_->Dispose();
}

namespace {

using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;

// The icon step of one run: the still icon borrowed, its return registered, the picture shown.
lv::engine::Task<void> SpyfallIconStep(LoadAction* load, std::string userId, AvatarDataV2 record, Ref<ui::RawImage> image,
                                       std::function<void()> lastStep, lv::engine::CancellationToken token) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (loader == nullptr) co_return;
  std::shared_ptr<lv::engine::RenderTexture> picture = co_await loader->EnqueueLoadStaticIconAsync(record, token);
  if (!picture) co_return;
  if (token.IsCancellationRequested() || !image) {
    // Cancelled or gone meanwhile: the borrow goes back at once.
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(record);
    co_return;
  }
  // The record is captured by value because the return can run long after this coroutine has
  // ended.
  load->AppendDisposeSubject([record] {
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(record);
  });
  image->SetTextureObject(picture);
  image->SetColor(lv::engine::Color{1, 1, 1, 1});
  lv::engine::Debug::Log("Spyfall avatar icon of " + userId + " on " + image->gameObject()->transform()->parent()->gameObject()->name());
  if (lastStep) lastStep();
}

}  // namespace

lv::engine::Task<void> LoadSpyfallAvatarIcon(Ref<lv::engine::Component> owner, SpyfallAvatarLoad* load, std::string userId,
                                             Ref<ui::RawImage> image, std::function<void()> lastStep) {
  if (!owner || load == nullptr || userId.empty()) co_return;
  if (!*load) load->Create();
  // Read after Create, which raises the count itself. A fresh view goes from 0 to 1 and remembers
  // 1; a Cancel during the fetch makes it 2, and the result is dropped.
  const std::uint64_t generation = load->Generation();
  std::shared_ptr<AvatarData> avatar;
  try {
    // A failed fetch is logged and leaves avatar null, so it ends at the null check below instead
    // of throwing to the caller.
    avatar = co_await NetworkService::GetAvatarDataAsyncByUserId(userId);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning("Spyfall: the avatar of " + userId + " did not load: " + error.what());
  }
  // The view gone, set up again or cancelled meanwhile: this icon is not wanted any more.
  if (!owner || load->Generation() != generation || !*load) co_return;
  if (avatar == nullptr) co_return;
  AvatarDataV2 record = AvatarDataV2::From(*avatar);
  LoadAction::AsyncAction step = [userId, record, image, lastStep](LoadAction& action, lv::engine::CancellationToken token) {
    return SpyfallIconStep(&action, userId, record, image, lastStep, token);
  };
  co_await load->get()->StartNew(std::move(step));
}

}  // namespace Lumaville

/*
 * Builds a player's face as a small object tree and fills it once the player's avatar record
 * arrives. The built picture stays transparent at first. Showing goes through a hook the scene
 * supplies, and KKRFetchAvatarIcon has that hook's signature: it starts a coroutine that awaits
 * the record, then applies it to the icon or clears the icon.
 */
#include "games/vuduvadido/kkr_avatar_icon.hpp"

#include <memory>
#include <utility>

#include "avatar/ui/avatar_icon_manager.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "engine/ui/raw_image.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace {

// Both parameters are held by value because the caller has usually returned by the time the record
// comes, so a reference to its string could dangle.
lv::engine::Task<void> KKRFetchAvatarRun(lv::engine::Ref<KKRAvatarIconUI> icon, std::string userId) {
  std::shared_ptr<AvatarData> avatar = co_await NetworkService::GetAvatarDataAsyncByUserId(userId);
  KKRAvatarIconUI* shown = icon.Get();
  // The icon may be gone after the wait; the Ref then gives null and the record is dropped.
  if (shown == nullptr) co_return;
  if (!avatar) {
    lv::engine::Debug::LogWarning("VuduvAdido: no avatar record of " + userId + ", the face stays empty");
    shown->Clear();
    co_return;
  }
  shown->Apply(AvatarDataV2::From(*avatar));
}

}  // namespace

void KKRBuildAvatarIcon(lv::engine::Transform* parent, lv::engine::Ref<KKRAvatarIconUI>& made) {
  lv::engine::GameObject* face = lv::engine::GameObject::Create("Face", parent);
  face->AddComponent<lv::engine::RectTransform>();
  auto* icon = face->AddComponent<KKRAvatarIconUI>();
  lv::engine::GameObject* picture = lv::engine::GameObject::Create("Picture", face->transform());
  picture->AddComponent<lv::engine::RectTransform>();
  icon->image = picture->AddComponent<lv::engine::ui::RawImage>();
  // Nothing shows until the player's picture has come.
  icon->image->SetColor({0, 0, 0, 0});
  icon->loading = lv::engine::GameObject::Create("Loading", face->transform());
  icon->loading->SetActive(false);
  made = icon;
}

void KKRShowAvatarIcon(const KKRAvatarIconHook& hook, KKRAvatarIconUI* icon, const std::string& userId) {
  if (hook && icon != nullptr && !userId.empty()) hook(*icon, userId);
}

void KKRClearAvatarIcon(KKRAvatarIconUI* icon) {
  if (icon != nullptr) icon->Clear();
}

void KKRFetchAvatarIcon(KKRAvatarIconUI& icon, const std::string& userId) {
  KKRFetchAvatarRun(lv::engine::Ref<KKRAvatarIconUI>(&icon), userId).Forget();
}

}  // namespace Lumaville

/*
 * Puts a leaderboard's top player on a piece of furniture as a still picture. The public record is
 * read and parsed first, then a statue object is created and given the leader, and a detached task
 * asks the avatar loader for the statue pose. The finished render is copied into a texture that
 * the statue owns, so the loader gets its own picture back at once. A counter of renders ties each
 * pending task to the call that started it, and a tap uses the stored user id, name and metadata.
 */
#include "event/leader_statue.hpp"

#include <any>
#include <exception>

#include "base/json/json.hpp"
#include "base/json/ordered_map.hpp"
#include "engine/debug.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "dialog/location_guide.hpp"
#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "player/player_records.hpp"
#include "room/furniture/function/public_document.hpp"
#include "social/profile/user_profile_navigator.hpp"

namespace Lumaville {

// The stored shape of one entry; EntryOf copies it field by field into the public
// TopLeaderboardEntry.
struct TopLeaderboardRecord {
  std::int64_t score = 0;
  std::string userId;
  std::string username;
  std::shared_ptr<Metadata> playerMetadata;
};
LV_JSON_STRUCT(TopLeaderboardRecord, (), (score, userId, username, playerMetadata))

std::optional<TopLeaderboardEntry> TopLeaderboardFurniture::EntryOf(const std::string& text,
                                                                    const std::string& leaderboardId) {
  try {
    // The whole document is parsed in one go, so a single entry of the wrong shape makes every
    // leaderboard's lookup return none, not just its own.
    const auto entries = lv::json::Parse<lv::OrderedMap<std::string, TopLeaderboardRecord>>(text);
    const TopLeaderboardRecord* found = entries.Find(leaderboardId);
    // An id that is not in the record is a normal result and is not logged, unlike a text that
    // fails to parse.
    if (found == nullptr) return std::nullopt;
    return TopLeaderboardEntry{found->score, found->userId, found->username, found->playerMetadata};
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("The top leaderboards do not read: ") + error.what());
    return std::nullopt;
  }
}

lv::engine::Task<void> TopLeaderboardFurniture::GetDataAndSetAvatar(lv::engine::Ref<lv::engine::Transform> parent,
                                                                    std::string leaderboardId) {
  const PublicDocumentRead read =
      co_await ReadPublicDocumentAsync(std::string(Collection), std::string(Key), "the top leaderboards");
  if (!read.isRead || !read.text) co_return;
  std::optional<TopLeaderboardEntry> entry = EntryOf(*read.text, leaderboardId);
  // The parent is resolved only after the read, because it can be destroyed while the coroutine
  // waits.
  lv::engine::Transform* under = parent.Get();
  if (!entry || under == nullptr) co_return;
  lv::engine::GameObject* statue = lv::engine::GameObject::Create("TopLeaderboardFurniturePrefab", under);
  statue->AddComponent<TopLeaderboardFurniture>()->SetupAvatar(entry->playerMetadata, entry->userId, entry->username,
                                                               true);
}

void TopLeaderboardFurniture::SetupAvatar(std::shared_ptr<Metadata> metadata, std::string userId, std::string username,
                                          bool isEnable) {
  SetLeaderboardPlayerAvatar(std::move(metadata), std::move(userId), std::move(username), isEnable);
}

void TopLeaderboardFurniture::SetLeaderboardPlayerAvatar(std::shared_ptr<Metadata> metadata, std::string userId,
                                                         std::string username, bool isEnable) {
  isEnable_ = isEnable;
  userId_ = std::move(userId);
  username_ = std::move(username);
  metadata_ = std::move(metadata);
  // The renderer is found or added once and kept, so later calls for another leader reuse it.
  if (!spriteRenderer_) {
    spriteRenderer_ = GetComponent<lv::engine::SpriteRenderer>();
    if (!spriteRenderer_) spriteRenderer_ = gameObject()->AddComponent<lv::engine::SpriteRenderer>();
  }
  // Nothing stands on the piece until the leader's picture is there (a leader without a look has none).
  spriteRenderer_->enabled = spriteRenderer_->sprite != nullptr;
  // The counter goes up before the task starts, and the task carries the new value. If call 1
  // finishes after call 2 was made, it holds 1 while renders_ is 2, and its picture is not shown.
  RenderAvatar(lv::engine::Ref<TopLeaderboardFurniture>(this), metadata_, ++renders_).Forget();
}

lv::engine::Task<void> TopLeaderboardFurniture::RenderAvatar(lv::engine::Ref<TopLeaderboardFurniture> self,
                                                             std::shared_ptr<Metadata> metadata, std::uint64_t request) {
  ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController* loader = ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController::Instance();
  // Without a loader or avatar data no render is requested, and the sprite stays as it was.
  if (loader == nullptr || metadata == nullptr || metadata->AvatarData == nullptr) co_return;
  const AvatarDataV2 record = AvatarDataV2::From(*metadata->AvatarData);
  std::shared_ptr<lv::engine::RenderTexture> picture =
      co_await loader->EnqueueLoadPoseIconAsync(record, ::Orvenic::Hollowmere::Avatar::AvatarPoseType::statue, lv::engine::CancellationToken());
  if (!picture) co_return;
  // The task holds a reference rather than this, since the statue may be destroyed during the
  // render; nothing of the statue may be touched before this check.
  TopLeaderboardFurniture* statue = self.Get();
  // A later call's render replaces this one; a statue gone meanwhile shows nothing.
  if (statue != nullptr && statue->renders_ == request && statue->spriteRenderer_) {
    statue->spriteRenderer_->sprite = statue->ToTexture2D(picture);
    statue->spriteRenderer_->enabled = statue->spriteRenderer_->sprite != nullptr;
  }
  // Runs whether or not the picture was used, so a replaced render is handed back as well. The
  // loader is looked up again because the pointer from before the wait may no longer hold.
  if (::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController* live = ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController::Live()) live->ReturnPoseIcon(picture);
}

std::shared_ptr<lv::engine::Sprite> TopLeaderboardFurniture::ToTexture2D(
    const std::shared_ptr<lv::engine::RenderTexture>& renderTexture) {
  if (!renderTexture) return nullptr;
  // Drops the former sprite and texture first, so the statue owns at most one picture. It also
  // disables the renderer, which RenderAvatar enables again once the new sprite is set.
  Release();
  auto texture = std::make_shared<lv::engine::Texture2D>(renderTexture->width(), renderTexture->height(),
                                                          lv::engine::TextureFormat::ARGB32, false);
  // ReadPixels copies from the active render texture, so the picture is made active for the copy
  // and the former one is put back afterwards for other drawing code.
  const std::shared_ptr<lv::engine::RenderTexture> previous = lv::engine::RenderTexture::active();
  lv::engine::RenderTexture::SetActive(renderTexture);
  texture->ReadPixels(lv::engine::Rect(0, 0, static_cast<float>(renderTexture->width()),
                                       static_cast<float>(renderTexture->height())),
                      0, 0, false);
  // Uploads the copied pixels to the graphics card; without it the sprite would not show them.
  texture->Apply(false);
  lv::engine::RenderTexture::SetActive(previous);
  std::shared_ptr<lv::engine::Sprite> sprite = lv::engine::Sprite::Create(
      texture, lv::engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
      lv::engine::Vector2(0.5f, 0.0f));
  // The picture's two resources, each released by one action.
  auto heldSprite = std::make_shared<std::shared_ptr<lv::engine::Sprite>>(sprite);
  auto heldTexture = std::make_shared<std::shared_ptr<lv::engine::Texture2D>>(texture);
  disposables_.push_back([heldSprite] { heldSprite->reset(); });
  disposables_.push_back([heldTexture] { heldTexture->reset(); });
  return sprite;
}

std::shared_ptr<lv::engine::Sprite> TopLeaderboardFurniture::ShownSprite() const {
  return spriteRenderer_ ? spriteRenderer_->sprite : nullptr;
}

void TopLeaderboardFurniture::Release() {
  // The renderer lets go of its reference before the held ones are reset, so the sprite and its
  // texture can really be freed here. A second call finds an empty list and does nothing more.
  if (spriteRenderer_) {
    spriteRenderer_->sprite.reset();
    spriteRenderer_->enabled = false;
  }
  for (auto& release : disposables_) release();
  disposables_.clear();
}

bool TopLeaderboardFurniture::ExecuteInteraction() {
  // In location guide mode the tap is refused outright, and the base class does not see it either.
  if (LocationGuide::IsLocationGuideMode) return false;
  // A missing id or name, or a disabled statue, only skips the profile; the base interaction still
  // runs.
  if (!userId_.empty() && !username_.empty() && isEnable_) {
    UserProfileNavigator::ShowUserProfilePopup(userId_, username_, metadata_ ? *metadata_ : Metadata{}, nullptr, false);
  }
  return BaseInteractableObject::ExecuteInteraction();
}

void TopLeaderboardFurniture::OnDestroy() { Release(); }

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::TopLeaderboardRecord)

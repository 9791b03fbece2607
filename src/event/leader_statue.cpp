#include "event/leader_statue.hpp"

#include <any>
#include <exception>

#include "base/json/json.hpp"
#include "base/json/ordered_map.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "player/player_records.hpp"
#include "room/furniture/function/public_document.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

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
    const auto entries = lv::json::Parse<lv::OrderedMap<std::string, TopLeaderboardRecord>>(text);
    const TopLeaderboardRecord* found = entries.Find(leaderboardId);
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
  lv::engine::Transform* under = parent.Get();
  if (!entry || under == nullptr) co_return;
  lv::engine::GameObject* statue = lv::engine::GameObject::Create("TopLeaderboardFurniturePrefab", under);
  statue->AddComponent<TopLeaderboardFurniture>()->SetupAvatar(entry->playerMetadata, entry->userId, entry->username,
                                                               true);
}

void TopLeaderboardFurniture::SetupAvatar(std::shared_ptr<Metadata> metadata, std::string userId, std::string username,
                                          bool isEnable) {
  metadata_ = std::move(metadata);
  userId_ = std::move(userId);
  username_ = std::move(username);
  gameObject()->SetActive(isEnable);
}

void TopLeaderboardFurniture::SetLeaderboardPlayerAvatar(std::shared_ptr<Metadata> metadata, std::string userId,
                                                         std::string username, bool isInteractable) {
  SetupAvatar(std::move(metadata), std::move(userId), std::move(username), true);
  interactable_ = isInteractable;
}

bool TopLeaderboardFurniture::ExecuteInteraction() {
  if (userId_.empty() || !interactable_) return false;
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return false;
  navigator->GoTo(Node::UserProfile, OpenNodeParameters{std::any(userId_), std::any(username_)});
  return true;
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::TopLeaderboardRecord)

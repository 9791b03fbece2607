#pragma once
// TopLeaderboardFurniture: the statue of a leaderboard's top player standing on a piece: the
// leader's look and name from the public record of top leaderboards ("Configs", "TopLeaderboards",
// system-owned: leaderboard id -> {score, userId, username, playerMetadata}); the leader's avatar
// rendered in the statue pose stands on the piece as a flat picture (bottom centre on the piece's
// origin); a tap opens the leader's profile where the caller allows it. A new picture releases the
// one it replaces; the statue's end releases the last. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "protocol/storage_documents.hpp"
#include "world/characters/base_interactable_object.hpp"

namespace lv::engine {
class RenderTexture;
class Sprite;
class SpriteRenderer;
class Texture2D;
class Transform;
}

namespace Lumaville {

struct Metadata;

struct TopLeaderboardEntry {
  std::int64_t score = 0;
  std::string userId;
  std::string username;
  std::shared_ptr<Metadata> playerMetadata;
};

class TopLeaderboardFurniture : public BaseInteractableObject {
 public:
  static constexpr std::string_view TemplatePath = "Prefabs/Furniture/FunctionFurniture/TopLeaderboardFurniturePrefab";
  static constexpr std::string_view Collection = StorageDocuments::kConfigs;
  static constexpr std::string_view Key = StorageDocuments::kTopLeaderboards;

  TopLeaderboardFurniture() { executeType = ExecuteType::OnMouseUpAsButton; }

  // The entry of the leaderboard in the record's text; none for a missing entry or a text that
  // does not read (logged).
  static std::optional<TopLeaderboardEntry> EntryOf(const std::string& text, const std::string& leaderboardId);
  // Reads the record and, with an entry for the leaderboard, puts the statue under parent. A failed
  // read, a missing entry or a parent gone meanwhile leave the statue out.
  static lv::engine::Task<void> GetDataAndSetAvatar(lv::engine::Ref<lv::engine::Transform> parent,
                                                    std::string leaderboardId);
  // SetLeaderboardPlayerAvatar under the name the room's and the lobby's callers know.
  void SetupAvatar(std::shared_ptr<Metadata> metadata, std::string userId, std::string username, bool isEnable);
  // Shows the player: isEnable decides whether a tap opens the profile. Returns at once; the
  // picture shows when the avatar's render is done.
  void SetLeaderboardPlayerAvatar(std::shared_ptr<Metadata> metadata, std::string userId, std::string username,
                                  bool isEnable);
  // The rendered avatar copied into a picture the statue owns (pivot at the bottom centre), with
  // its release actions; the picture it replaces is released.
  std::shared_ptr<lv::engine::Sprite> ToTexture2D(const std::shared_ptr<lv::engine::RenderTexture>& renderTexture);

  const std::string& UserId() const { return userId_; }
  const std::string& Username() const { return username_; }
  const std::shared_ptr<Metadata>& PlayerMetadata() const { return metadata_; }
  bool IsEnable() const { return isEnable_; }
  // The picture shown (none before the first render).
  std::shared_ptr<lv::engine::Sprite> ShownSprite() const;
  // The release actions of the pictures still held.
  std::size_t HeldPictureResources() const { return disposables_.size(); }

  // While the location guide runs: false, nothing else. Otherwise, with a shown player and taps
  // allowed, the player's profile opens; then the base interaction.
  bool ExecuteInteraction() override;

 protected:
  void OnDestroy() override;

 private:
  static lv::engine::Task<void> RenderAvatar(lv::engine::Ref<TopLeaderboardFurniture> self, std::shared_ptr<Metadata> metadata,
                                             std::uint64_t request);
  void Release();

  std::shared_ptr<Metadata> metadata_;
  std::string userId_;
  std::string username_;
  bool isEnable_ = false;
  lv::engine::Ref<lv::engine::SpriteRenderer> spriteRenderer_;
  std::vector<std::function<void()>> disposables_;
  std::uint64_t renders_ = 0;
};

}  // namespace Lumaville

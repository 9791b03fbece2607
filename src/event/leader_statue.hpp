#pragma once
// TopLeaderboardFurniture: the statue of a leaderboard's top player standing on a piece: the
// leader's look and name from the public record of top leaderboards ("Configs", "TopLeaderboards",
// system-owned: leaderboard id -> {score, userId, username, playerMetadata}); a tap opens the
// leader's profile. Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "protocol/storage_documents.hpp"
#include "world/characters/base_interactable_object.hpp"

namespace lv::engine {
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
  void SetupAvatar(std::shared_ptr<Metadata> metadata, std::string userId, std::string username, bool isEnable);
  // The leader in the statue pose, shown; without interaction a tap opens no profile.
  void SetLeaderboardPlayerAvatar(std::shared_ptr<Metadata> metadata, std::string userId, std::string username,
                                  bool isInteractable);
  bool IsInteractable() const { return interactable_; }

  const std::string& UserId() const { return userId_; }
  const std::string& Username() const { return username_; }
  const std::shared_ptr<Metadata>& PlayerMetadata() const { return metadata_; }

  // Opens the leader's profile.
  bool ExecuteInteraction() override;

 private:
  std::shared_ptr<Metadata> metadata_;
  std::string userId_;
  std::string username_;
  bool interactable_ = true;
};

}  // namespace Lumaville

#include "social/community/friend_suggestion.hpp"

#include <optional>
#include <string>
#include <utility>

#include "base/date_time.hpp"
#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "player/local_save_manager.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

std::function<void()>& FriendSuggestion::OnClosePanel() {
  static std::function<void()> onClose;
  return onClose;
}

bool FriendSuggestion::IsSkippedDisplay() {
  const std::optional<std::string> saved = LocalSaveManager::Instance().LoadString(kSkipKey);
  if (!saved || saved->empty()) return false;
  const std::optional<lv::DateTimeOffset> skippedAt = lv::DateTimeOffset::TryParse(*saved);
  if (!skippedAt) return false;
  return *skippedAt > TimeUtils::ResetTimeDaily();
}

void FriendSuggestion::Close(bool skipToday) {
  if (skipToday) {
    LocalSaveManager::Instance().Save(kSkipKey, TimeUtils::Now().ToString(kSkipTimeFormat));
  } else {
    LocalSaveManager::Instance().DeleteKey(kSkipKey);
  }
  SceneNavigator::CloseCurrentNode();
  std::function<void()> onClose = std::exchange(OnClosePanel(), nullptr);
  if (onClose) onClose();
}

void FriendSuggestion::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::FriendSuggestion)), [](lv::engine::Scene&) {
    lv::engine::GameObject::Create("FriendSuggestion")->AddComponent<FriendSuggestion>();
  });
}

}  // namespace Lumaville

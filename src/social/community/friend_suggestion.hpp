#pragma once
// FriendSuggestion: the root of the additive scene FriendSuggestion, which suggests players to
// befriend. The player may skip it until the next daily reset; the skip time is kept in the local
// save store under "IsSkipFriendSuggestion".
#include <functional>
#include <string_view>

#include "engine/component.hpp"

namespace lv::engine {
class SceneManager;
}

namespace Lumaville {

class FriendSuggestion : public lv::engine::Behaviour {
 public:
  static constexpr std::string_view kSkipKey = "IsSkipFriendSuggestion";
  static constexpr std::string_view kSkipTimeFormat = "yyyy-MM-ddTHH:mm:sszzz";

  // Run once, when the node has closed and the skip time is saved or cleared (then forgotten).
  static std::function<void()>& OnClosePanel();

  // True while the saved skip time is later than the start of today's daily reset; a missing or
  // unreadable time counts as not skipped.
  static bool IsSkippedDisplay();

  // Closes the node; with skipToday the skip time (now) is saved, otherwise it is cleared.
  void Close(bool skipToday);

  // The scene "FriendSuggestion" with its root (composition root).
  static void RegisterScene(lv::engine::SceneManager& scenes);
};

}  // namespace Lumaville

#pragma once
// FriendSuggestion: the root of the additive scene FriendSuggestion, which suggests players to
// befriend (the player's activity record lists them), one row each with an add-friend button. The
// player may skip it until the next daily reset; the skip time is kept in the local save store
// under "IsSkipFriendSuggestion". A player with nobody to suggest never sees it: it closes itself.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lifetime.hpp"
#include "data/records/community_records.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "social/community/quick_add_friend_row.hpp"

namespace lv::engine {
class SceneManager;
}

namespace Lumaville {

class FriendSuggestion : public lv::engine::Behaviour, public lv::core::WithLifetime {
 public:
  static constexpr std::string_view kSkipKey = "IsSkipFriendSuggestion";
  static constexpr std::string_view kSkipTimeFormat = "yyyy-MM-ddTHH:mm:sszzz";
  // The rows of the screen: the most players suggested at once.
  static constexpr std::size_t kRowCount = 3;

  // Run once, when the node has closed and the skip time is saved or cleared (then forgotten).
  static std::function<void()>& OnClosePanel();
  // The skip toggle's state, applied at the close.
  static bool& ShouldSkipNextTime();
  static void SetSkipFlag(bool isSkip) { ShouldSkipNextTime() = isSkip; }

  // True while the saved skip time is later than the start of today's daily reset; a missing or
  // unreadable time counts as not skipped. A skip of an earlier day clears the toggle's state.
  static bool IsSkippedDisplay();

  // Saves the skip time (now) while the toggle is on, otherwise clears it; closes the node and
  // runs OnClosePanel.
  void OnClose();
  // The toggle set to skipToday, then OnClose.
  void Close(bool skipToday) {
    SetSkipFlag(skipToday);
    OnClose();
  }

  // Reads the suggested players and fills the rows; closes the screen when there is nobody.
  lv::engine::Task<void> GetUsersData();
  // Rows in order; a row without a player is hidden.
  const std::array<QuickAddFriendRow, kRowCount>& Rows() const { return userNodes_; }
  std::array<QuickAddFriendRow, kRowCount>& Rows() { return userNodes_; }
  // After an add from a row or a profile closed with a change: that player's state read again and
  // the row drawn again. The clear overlay is down at every end.
  lv::engine::Task<void> RefreshState(std::optional<CommunityUI::CommunityActionData> action);

  // The scene "FriendSuggestion" with its root (composition root).
  static void RegisterScene(lv::engine::SceneManager& scenes);

 protected:
  void Start() override;
  void OnDestroy() override { EndLifetime(); }

 private:
  struct Suggested {
    std::string userId;
    std::string displayName;
    ::Lumaville::Metadata metadata;
  };
  // Every row with no user id; with one, only that player's row.
  void DisplaySuggestFriendNodes(const std::string& specificUserId = {});

  std::array<QuickAddFriendRow, kRowCount> userNodes_;
  std::vector<std::string> suggestIds_;
  std::vector<Suggested> users_;
  std::map<std::string, CommunitySubtype> userIdFriendStatus_;
  bool closed_ = false;
};

}  // namespace Lumaville

#pragma once
// The community's player searches: by similar personality (the list the world computes, "query_psn",
// kept for the whole run while the player's personality stays the same) and by user name (one
// result row). Every result row opens that player's profile. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/personality_data.hpp"
#include "engine/tasks.hpp"
#include "player/account_records.hpp"
#include "player/player_records.hpp"

namespace Lumaville::CommunityUI {

struct SearchByPayload {
  std::string method;
};
LV_JSON_STRUCT(SearchByPayload, (), (method))

struct SearchedInfo {
  ::Lumaville::Metadata metadata;
  std::string displayName;
};
LV_JSON_STRUCT(SearchedInfo, (), (metadata, displayName))

// One hit of the personality search, in the world's order.
struct UserSearchData {
  std::string userId;
  SearchedInfo user;
  std::int32_t diff = 0;
};
LV_JSON_STRUCT(UserSearchData, (), (userId, user, diff))

using SearchRows = std::vector<std::shared_ptr<UserButtonData>>;

// The localized text of the key with the player's name for "{0}"; the text as it is (with a
// warning) when it does not format.
std::string TextWithName(std::string_view key, const std::string& name);

// The personality search: at most 10 rows of players wearing avatar costumes.
class PSNSearchCommunity {
 public:
  using Results = std::function<void(const SearchRows&)>;
  static constexpr std::size_t LimitShowSearch = 10;
  static constexpr const char* Method = "psn";

  // The rows of an earlier search of this instance at once; otherwise a search, and the callback
  // only when it gave rows.
  void Init(Results callback);
  lv::engine::Task<void> InitAsync(Results callback);
  // The world is asked again only when the player's personality changed since the last answer, or
  // when the last request failed; nothing (no rows) on failure.
  static lv::engine::Task<std::optional<SearchRows>> RequestSearch();
  // A row of a hit; none for a hit without avatar costumes.
  static std::shared_ptr<UserButtonData> TryCreateUserButtonData(const UserSearchData& hit);

  // The answer of the world kept for the whole run, with the personality it belongs to.
  static std::optional<PersonalityData>& CurrentPsnData();
  static std::optional<std::vector<UserSearchData>>& CurrentSearchResult();
  static void ResetForTests();

 private:
  SearchRows lastResults_;
  bool isInit_ = false;
};

// The name search: one result row, or an alert.
class NameSearchCommunity {
 public:
  using Alert = std::function<void(const std::string& text)>;

  // "community_search_myself" for the player's own name, "community_search_not_found" when no
  // single player (or the system owner) has the name; else the row of that player.
  lv::engine::Task<void> FindFriendAsync(std::string name);
  // Shows the row of the player; nothing when it shows that player already. A failed account read
  // takes the overlay down and leaves no row, so the search can be repeated.
  lv::engine::Task<void> ShowSearchFriend(std::string userId, std::string name);
  void ClearSearchField();

  const std::string& CurrentShowFriendId() const { return currentShowFriendId_; }
  // Null while no row shows.
  const UserButtonData* Row() const { return row_.get(); }

 private:
  std::string currentShowFriendId_;
  std::shared_ptr<UserButtonData> row_;
};

}  // namespace Lumaville::CommunityUI

LV_JSON_EXTERN(Lumaville::CommunityUI::SearchByPayload, Lumaville::CommunityUI::SearchedInfo,
               Lumaville::CommunityUI::UserSearchData)

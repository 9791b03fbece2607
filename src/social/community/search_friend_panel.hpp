#pragma once
// SearchFriendPanel: the community panel's add-friend content. The search tab looks a player up by
// name (one row, or an alert), the personality tab lists the players of similar personality, and
// the social-network tab's list stays empty. Each row opens that player's profile, whose change
// record goes to the panel. Main thread.
#include <functional>
#include <memory>

#include "core/lifetime.hpp"
#include "data/records/community_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "player/account_records.hpp"
#include "social/community/search_community.hpp"
#include "ui/lists/base_loop_scroll_controller.hpp"

namespace Lumaville::CommunityUI {

class SearchFriendPanel : public lv::core::WithLifetime {
 public:
  using OnSelect = UserButtonData::Callback;

  lv::engine::Ref<lv::engine::GameObject> nameSearchBox;
  lv::engine::Ref<lv::engine::ui::InputField> nameInput;
  lv::engine::Ref<lv::engine::ui::Button> nameSearchButton;
  VerticalScrollController searchScrollController;
  lv::engine::Ref<lv::engine::GameObject> userRowPrefab;

  SearchFriendPanel() = default;
  SearchFriendPanel(const SearchFriendPanel&) = delete;
  SearchFriendPanel& operator=(const SearchFriendPanel&) = delete;
  ~SearchFriendPanel() { EndLifetime(); }

  // Once, when the panel opens: a tapped row goes to onSelect (the panel opens the profile).
  void SetData(OnSelect onSelect);
  void Show(CommunitySubtype subtype);
  // The name search of the input's text; its row shows while the search tab does.
  lv::engine::Task<void> SearchByName();
  void Dispose() { searchScrollController.ClearCells(); }

  CommunitySubtype ShownSubtype() const { return shown_; }
  const SearchRows& ShownRows() const { return rows_; }

 private:
  void ShowRows(SearchRows rows);

  OnSelect onSelect_;
  // Shared with their requests, which may outlive the panel.
  std::shared_ptr<PSNSearchCommunity> psnSearch_ = std::make_shared<PSNSearchCommunity>();
  std::shared_ptr<NameSearchCommunity> nameSearch_ = std::make_shared<NameSearchCommunity>();
  CommunitySubtype shown_ = CommunitySubtype::unidentified;
  SearchRows rows_;
};

}  // namespace Lumaville::CommunityUI

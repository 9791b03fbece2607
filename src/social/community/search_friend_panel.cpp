/*
 * Connects the two searches to the scroll list of the add-friend content. SetData must run first,
 * since it prepares the scroll and stores the handler that ShowRows puts on each row. Show
 * switches tabs and records the choice in shown_, which late search results are checked against
 * before they may touch the list.
 */
#include "social/community/search_friend_panel.hpp"

#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville::CommunityUI {

void SearchFriendPanel::SetData(OnSelect onSelect) {
  onSelect_ = std::move(onSelect);
  searchScrollController.SetupScroll();
  searchScrollController.SetPrefab(userRowPrefab.Get());
  if (lv::engine::ui::Button* button = nameSearchButton.Get()) {
    BindOnlyClick(button, [this, alive = AliveToken()] {
      if (alive) SearchByName().Forget();
    });
  }
}

void SearchFriendPanel::ShowRows(SearchRows rows) {
  // Null rows, and all rows while no handler is set, pass through unchanged; the latter keep the
  // onSelect the search gave them.
  for (auto& row : rows) {
    if (!row || !onSelect_) continue;
    // A copy, so that the search's own kept rows stay as they are.
    row = std::make_shared<UserButtonData>(*row);
    row->onSelect = onSelect_;
  }
  rows_ = std::move(rows);
  searchScrollController.SetAndFillScrollByData(rows_);
}

void SearchFriendPanel::Show(CommunitySubtype subtype) {
  // Recorded before any search starts, because the personality callback compares against it and
  // kept rows can be delivered without a new request.
  shown_ = subtype;
  if (lv::engine::GameObject* box = nameSearchBox.Get(); box && box->activeSelf() != (subtype == CommunitySubtype::search)) {
    box->SetActive(subtype == CommunitySubtype::search);
  }
  switch (subtype) {
    case CommunitySubtype::search: {
      SearchRows rows;
      if (const UserButtonData* row = nameSearch_->Row()) rows.push_back(std::make_shared<UserButtonData>(*row));
      ShowRows(std::move(rows));
      break;
    }
    case CommunitySubtype::personality:
      // Emptied first, so the previous tab's rows do not stay while the search runs or when it
      // gives no answer.
      ShowRows({});
      psnSearch_->Init([this, alive = AliveToken()](const SearchRows& rows) {
        // The token is tested first, since shown_ may be read only while the panel exists. Rows
        // arriving after a tab change are dropped here, and the next visit gets them from the
        // search object.
        if (alive && shown_ == CommunitySubtype::personality) ShowRows(rows);
      });
      break;
    default:
      // The social network's friend list is not offered: the list stays empty.
      ShowRows({});
      break;
  }
}

lv::engine::Task<void> SearchFriendPanel::SearchByName() {
  const std::string name = nameInput ? nameInput->text() : std::string();
  if (name.empty()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  // The local pointer keeps the search object alive across the wait, even if the panel is
  // destroyed meanwhile.
  const std::shared_ptr<NameSearchCommunity> search = nameSearch_;
  co_await search->FindFriendAsync(name);
  // After a tab change the found row remains in nameSearch_, and Show puts it on the list when the
  // search tab returns.
  if (!alive || shown_ != CommunitySubtype::search) co_return;
  SearchRows rows;
  if (const UserButtonData* row = search->Row()) rows.push_back(std::make_shared<UserButtonData>(*row));
  ShowRows(std::move(rows));
}

}  // namespace Lumaville::CommunityUI

/*
 * Keeps one list, CurrentShowData, as the rows a community tab shows, and passes it through the
 * raw data and the sort control. SetDataAndComponent loads the raw data and then gives the sort
 * control callbacks that read and replace the list. Sorting and wallet loading hand over a copy,
 * wait, and ask a lifetime token before touching members again. Gift mode swaps the list for newly
 * built rows.
 */
#include "social/community/community_users_data.hpp"

#include <memory>
#include <utility>

#include "player/community.hpp"
#include "player/player_social.hpp"

namespace Lumaville::CommunityUI {

using lv::engine::Task;

Task<void> CommunityUsersData::SetDataAndComponent(Refresh refreshUserItem) {
  // The token is a local taken before the wait, because this object may be gone when the coroutine
  // resumes; the members can be used only after it has been asked.
  const lv::core::LifetimeToken alive = communityRawData_.Alive();
  co_await communityRawData_.RefreshRawData();
  if (!alive) co_return;
  InitSort(std::move(refreshUserItem), [this] { return IsWalletInit(); },
           [this] { return InitAndSetWalletDataToCurrentShow(); });
}

void CommunityUsersData::InitSort(Refresh refreshUserItem, SortUserUI::IsWalletInitCheck isWalletInit,
                                  SortUserUI::InitWallet initWallet) {
  // The control reaches the list only through these two callbacks. They capture this, which stays
  // valid as long as sortUser does, since sortUser is a member and the class cannot be copied.
  sortUser.SetDataAndComponent([this] { return CurrentShowData; },
                               [this](UserButtonList datas) { CurrentShowData = std::move(datas); },
                               std::move(refreshUserItem), std::move(isWalletInit), std::move(initWallet));
}

Task<std::optional<UserButtonList>> CommunityUsersData::InitAndSetWalletDataToCurrentShow() {
  UserButtonList shown = CurrentShowData;
  const lv::core::LifetimeToken alive = communityRawData_.Alive();
  // The result goes to the caller and CurrentShowData is not written here. An empty optional also
  // stands for an owner that ended during the wait.
  std::optional<UserButtonList> withWallets = co_await communityRawData_.InitWalletData(std::move(shown));
  if (!alive) co_return std::nullopt;
  co_return withWallets;
}

void CommunityUsersData::SortDatasByCurrnetSort(UserButtonList datas, bool isNew, bool isSortOnlineUser,
                                                Refresh showUser) {
  SortDatasByCurrnetSortAsync(std::move(datas), isNew, isSortOnlineUser, std::move(showUser)).Forget();
}

Task<void> CommunityUsersData::SortDatasByCurrnetSortAsync(UserButtonList datas, bool isNew, bool isSortOnlineUser,
                                                           Refresh showUser) {
  // Without isNew the passed datas are ignored and the list already shown is sorted again.
  if (isNew) CurrentShowData = std::move(datas);
  UserButtonList shown = CurrentShowData;
  const SortUserBy sortBy = sortUser.CurrentSortBy;
  const lv::core::LifetimeToken alive = communityRawData_.Alive();
  SortUserUI::SortResult result = co_await sortUser.SortShowData(std::move(shown), isNew, isSortOnlineUser, sortBy);
  if (!alive) co_return;
  // A false first leaves the shown list as it was, yet showUser still runs, so the view is redrawn
  // either way.
  if (result.first) CurrentShowData = std::move(result.second);
  if (showUser) showUser();
}

void CommunityUsersData::SwitchDatasToGiftMode(UserButtonData::Callback updateUserToSendGift,
                                               UserButtonData::Predicate isSelected,
                                               UserButtonData::Predicate canSelect) {
  const Community& community = PlayerSocial::Community();
  UserButtonList giftList;
  for (const std::shared_ptr<UserButtonData>& data : CurrentShowData) {
    if (!data || community.IsGift(data->userId)) continue;
    // Rows are shared pointers, so a new row is filled instead of changing the old one, whose
    // onSelect and mode stay as they were for other holders.
    auto button = std::make_shared<UserButtonData>();
    button->userId = data->userId;
    button->displayName = data->displayName;
    button->communityCategoryData = data->communityCategoryData;
    button->metadata = data->metadata;
    button->wallet = data->wallet;
    button->onAccept = data->onAccept;
    button->onReject = data->onReject;
    button->searchSource = data->searchSource;
    button->fbPic = data->fbPic;
    button->isShowOnlineStatus = data->isShowOnlineStatus;
    button->lastUpdateTime = data->lastUpdateTime;
    button->onSelect = updateUserToSendGift;
    button->isGiftMode = true;
    button->isSelected = isSelected;
    button->canSelect = canSelect;
    giftList.push_back(std::move(button));
  }
  // Assigned only after the loop, which is still walking CurrentShowData. From rows A, null and B,
  // with B already sent a gift, only a copy of A is left.
  CurrentShowData = std::move(giftList);
}

}  // namespace Lumaville::CommunityUI

#pragma once
// CommunityUsersData: the shown list of a community tab in display order, with the tab data it
// owns and its sort control; it also turns the list into the gift-sending form. Main thread.
#include <functional>
#include <string>

#include "engine/tasks.hpp"
#include "player/account_records.hpp"
#include "social/community/community_raw_data.hpp"
#include "social/community/sort_user_ui.hpp"

namespace Lumaville::CommunityUI {

class CommunityUsersData {
 public:
  using Refresh = std::function<void()>;

  CommunityUsersData() = default;
  CommunityUsersData(const CommunityUsersData&) = delete;
  CommunityUsersData& operator=(const CommunityUsersData&) = delete;

  // Refreshes the tab data, then sets the sort control up with the wallet read.
  lv::engine::Task<void> SetDataAndComponent(Refresh refreshUserItem);
  void InitSort(Refresh refreshUserItem, SortUserUI::IsWalletInitCheck isWalletInit, SortUserUI::InitWallet initWallet);
  bool IsWalletInit() const { return communityRawData_.IsWalletInit; }
  lv::engine::Task<std::optional<UserButtonList>> InitAndSetWalletDataToCurrentShow();

  // With isNew the list becomes the shown one; it is sorted by the current key and direction,
  // then showUser runs. Started without waiting (a failure is logged as unobserved).
  void SortDatasByCurrnetSort(UserButtonList datas, bool isNew, bool isSortOnlineUser, Refresh showUser);
  lv::engine::Task<void> SortDatasByCurrnetSortAsync(UserButtonList datas, bool isNew, bool isSortOnlineUser,
                                                     Refresh showUser);
  // The shown users the player has not sent a gift to today, as new rows in gift mode.
  void SwitchDatasToGiftMode(UserButtonData::Callback updateUserToSendGift, UserButtonData::Predicate isSelected,
                             UserButtonData::Predicate canSelect);

  CommunityRawData& CommunityRawDataOf() { return communityRawData_; }
  const CommunityRawData& CommunityRawDataOf() const { return communityRawData_; }

  UserButtonList CurrentShowData;
  SortUserUI sortUser;

 private:
  CommunityRawData communityRawData_;
};

}  // namespace Lumaville::CommunityUI

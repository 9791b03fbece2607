/*
 * Orders a community list by a chosen key and keeps the direction and online-first settings
 * applied on top of it. A tap on an option fetches the current list through a callback, runs it
 * through SortShowData and, only if that reports a change, hands the result back and refreshes the
 * screen. Reversal takes a shorter path that flips the current list without comparing keys.
 * CurrentSortBy, isReversed and isSortOnlineUser carry the state between taps, so a later sort
 * respects an earlier reversal.
 */
#include "social/community/sort_user_ui.hpp"

#include <algorithm>
#include <array>
#include <exception>

#include "content/in_game_color_const.hpp"
#include "engine/debug.hpp"
#include "player/community.hpp"
#include "player/player_social.hpp"
#include "social/community/community_town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville::CommunityUI {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

using Less = bool (*)(const UserButtonData&, const UserButtonData&);

std::int32_t VipPoint(const UserButtonData& data) {
  return data.metadata.Activity ? data.metadata.Activity->VipPoint : 0;
}
std::int64_t Mint(const UserButtonData& data) { return data.wallet ? data.wallet->Mint() : 0; }
std::int64_t Moon(const UserButtonData& data) { return data.wallet ? data.wallet->Moon() : 0; }

// The keys by SortUserBy value. A user without an activity record or a wallet counts as 0.
constexpr std::array<Less, SortUserUI::SortKeyCount> kSortKeys{
    [](const UserButtonData& a, const UserButtonData& b) {
      return a.metadata.BaseLevel.Level < b.metadata.BaseLevel.Level;
    },
    [](const UserButtonData& a, const UserButtonData& b) {
      return a.metadata.Profile.PopularPoint < b.metadata.Profile.PopularPoint;
    },
    [](const UserButtonData& a, const UserButtonData& b) {
      return a.metadata.Profile.GenderInt < b.metadata.Profile.GenderInt;
    },
    [](const UserButtonData& a, const UserButtonData& b) { return a.metadata.Career < b.metadata.Career; },
    [](const UserButtonData& a, const UserButtonData& b) {
      return a.metadata.Profile.FollowerCount < b.metadata.Profile.FollowerCount;
    },
    [](const UserButtonData& a, const UserButtonData& b) { return VipPoint(a) < VipPoint(b); },
    [](const UserButtonData& a, const UserButtonData& b) { return Mint(a) < Mint(b); },
    [](const UserButtonData& a, const UserButtonData& b) { return Moon(a) < Moon(b); },
};

// A new key that reads the wallet has to be added here, or its sort would run before the wallets
// are read and treat the missing ones as 0.
bool IsWalletKey(SortUserBy sortBy) { return sortBy == SortUserBy::mint || sortBy == SortUserBy::moon; }

bool IsOnline(const UserButtonData& data) { return PlayerSocial::Community().IsOnline(data.userId); }

}  // namespace

// Must run once per object: listeners are appended, so a second call would make one tap on the
// swap button reverse the list twice, back to where it was.
void SortUserUI::SetDataAndComponent(GetDatas getCurrentDatas, SetDatas setSortDatas, Refresh refreshUserItem,
                                     IsWalletInitCheck isWalletInit, InitWallet initWallet) {
  getCurrentDatas_ = std::move(getCurrentDatas);
  setSortDatas_ = std::move(setSortDatas);
  refreshUserItem_ = std::move(refreshUserItem);
  isWalletInit_ = std::move(isWalletInit);
  initWallet_ = std::move(initWallet);
  activeSortColor = InGameColor::InGameColorConst::Active();
  inactiveSortColor = InGameColor::InGameColorConst::InActive();
  if (swapSortButton) listeners_.emplace_back(swapSortButton->onClick.AddListener([this] { ReverseSort(); }));
  if (openSortTypeButton) listeners_.emplace_back(openSortTypeButton->onClick.AddListener([this] { ToggleSortPanel(); }));
  InitSortButton();
}

void SortUserUI::InitSortButton() {
  if (!sortNodeContainer) return;
  for (int i = 0; i < sortNodeContainer->childCount(); ++i) {
    auto* button = sortNodeContainer->GetChild(i)->GetComponent<BaseSubMenuButton>();
    // A child without the button component still uses up its index, so the others keep their keys:
    // child 2 sorts by gender even if child 1 is no button. A ninth child would carry value 8,
    // which the sort rejects.
    if (!button) continue;
    const auto sortBy = static_cast<SortUserBy>(i);
    button->SetClickListener([this, sortBy](const std::string& icon) { OnClickSortNode(sortBy, icon).Forget(); });
  }
}

void SortUserUI::ToggleSortPanel() {
  if (!sortPanelObject) return;
  if (sortPanelObject->activeSelf()) {
    sortPanelObject->SetActive(false);
    return;
  }
  sortPanelObject->SetActive(true);
  // The colours are refreshed on each opening, because a successful sort closes the panel without
  // repainting the options.
  SetSelectedSort();
}

void SortUserUI::SetSelectedSort() {
  if (!sortNodeContainer) return;
  for (int i = 0; i < sortNodeContainer->childCount(); ++i) {
    auto* button = sortNodeContainer->GetChild(i)->GetComponent<BaseSubMenuButton>();
    if (button) button->SetBgColor(i == static_cast<int>(CurrentSortBy) ? activeSortColor : inactiveSortColor);
  }
}

// The icon is taken by value, since the coroutine uses it after a wait that may outlast the
// listener's argument. When nothing was sorted, as on a tap on the current key, the list, the icon
// and the open panel stay as they are.
Task<void> SortUserUI::OnClickSortNode(SortUserBy sortBy, std::string icon) {
  UserButtonList datas = getCurrentDatas_ ? getCurrentDatas_() : UserButtonList();
  SortResult result = co_await SortShowData(std::move(datas), false, isSortOnlineUser, sortBy);
  if (!result.first) co_return;
  if (setSortDatas_) setSortDatas_(std::move(result.second));
  if (mainSortImage) mainSortImage->SetSprite(icon);
  if (sortPanelObject) sortPanelObject->SetActive(false);
  if (refreshUserItem_) refreshUserItem_();
}

Task<SortUserUI::SortResult> SortUserUI::SortShowData(UserButtonList datas, bool isNew, bool isSortOnlineUser,
                                                      SortUserBy sortBy) {
  // A missing check callback counts as wallets not read, so the read is then attempted for every
  // wallet sort.
  if (IsWalletKey(sortBy) && !(isWalletInit_ && isWalletInit_())) {
    if (!initWallet_) co_return SortResult(false, std::move(datas));
    std::optional<UserButtonList> withWallets;
    std::exception_ptr error;
    try {
      withWallets =
          co_await CommunityTown::Overlays().ExecuteWithAlphaOverlay<std::optional<UserButtonList>>(initWallet_);
    } catch (...) {
      error = std::current_exception();
    }
    if (error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& failure) {
        Debug::LogWarning(std::string("The sort by wallet is not applied: ") + failure.what());
      }
      co_return SortResult(false, std::move(datas));
    }
    if (!withWallets) co_return SortResult(false, std::move(datas));
    // The list returned with the wallets replaces the one passed in; sorting the old one could
    // rank users without their wallets.
    datas = std::move(*withWallets);
  }
  // The parameter hides the member, hence this->. It is stored before the same-key exit, so
  // ReverseSort follows the new setting even when no sort runs, while a failed wallet read leaves
  // the old setting.
  this->isSortOnlineUser = isSortOnlineUser;
  // isNew bypasses this exit, so a freshly loaded list is sorted even by the key that is already
  // current.
  if (!isNew && sortBy == CurrentSortBy) co_return SortResult(false, std::move(datas));
  std::optional<UserButtonList> sorted = GetSortDatasBySortUserBy(datas, sortBy);
  if (!sorted) {
    Debug::LogWarning("Unknown sort key " + std::to_string(static_cast<std::int32_t>(sortBy)) + "; the list stays");
    co_return SortResult(false, std::move(datas));
  }
  // Changed only after the sort succeeded; a rejected wallet read or unknown key leaves the former
  // option highlighted.
  CurrentSortBy = sortBy;
  // Reversal comes before the online grouping, as the other order would put online users last.
  // Levels A3, B5, C3 sort to A, C, B and reverse to B, C, A; with only C online the result is C,
  // B, A.
  if (isReversed) std::reverse(sorted->begin(), sorted->end());
  if (isSortOnlineUser) *sorted = OnlineFirst(std::move(*sorted));
  co_return SortResult(true, std::move(*sorted));
}

std::optional<UserButtonList> SortUserUI::GetSortDatasBySortUserBy(const UserButtonList& datas, SortUserBy sortBy) {
  const auto index = static_cast<std::int32_t>(sortBy);
  if (index < 0 || index >= SortKeyCount) return std::nullopt;
  const Less less = kSortKeys[static_cast<std::size_t>(index)];
  UserButtonList sorted = datas;
  // Null entries are removed first because the comparison dereferences both sides. This works on a
  // copy, so the caller's list is untouched.
  std::erase(sorted, nullptr);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [less](const std::shared_ptr<UserButtonData>& a, const std::shared_ptr<UserButtonData>& b) {
                     return less(*a, *b);
                   });
  return sorted;
}

UserButtonList SortUserUI::OnlineFirst(UserButtonList datas) {
  std::stable_partition(datas.begin(), datas.end(),
                        [](const std::shared_ptr<UserButtonData>& data) { return data && IsOnline(*data); });
  return datas;
}

void SortUserUI::ReverseSort() {
  // Flipped even if the list is empty or a callback is missing, so the next SortShowData applies
  // the new direction.
  isReversed = !isReversed;
  if (setSortDatas_) setSortDatas_(GetReverseDatas());
  if (refreshUserItem_) refreshUserItem_();
  if (!swapSortButton) return;
  if (auto* image = swapSortButton->GetComponentInChildren<lv::engine::ui::Image>(true)) {
    image->SetColor(isReversed ? activeSortColor : inactiveSortColor);
  }
}

UserButtonList SortUserUI::GetReverseDatas() {
  UserButtonList datas = getCurrentDatas_ ? getCurrentDatas_() : UserButtonList();
  // Reversing also moves the online users to the end, so they are brought forward again. Online 1,
  // 2 and offline 3, 4 become 4, 3, 2, 1 and then 2, 1, 4, 3: each group is reversed, with the
  // online one still first.
  std::reverse(datas.begin(), datas.end());
  if (isSortOnlineUser) return OnlineFirst(std::move(datas));
  return datas;
}

}  // namespace Lumaville::CommunityUI

#pragma once
// SortUserUI: the sort control of a community list. The player orders the list by one of eight
// keys (SortUserBy, each ascending and stable), reverses it, and sees online users first where the
// list asks for it; the wallet keys read the listed users' wallets first, under the dimming
// overlay. The option buttons are the children of sortNodeContainer: child i sorts by value i.
// CommunitySortButton is the kind of those buttons. Main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/event.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "player/account_records.hpp"
#include "ui/items/sub_menu_buttons.hpp"

namespace Lumaville {

class CommunitySortButton : public lv::engine::Cloneable<CommunitySortButton, BaseSubMenuButton> {};

namespace CommunityUI {

enum class SortUserBy : std::int32_t { level = 0, pop = 1, gender = 2, career = 3, follow = 4, vip = 5, mint = 6, moon = 7 };

class SortUserUI {
 public:
  using Refresh = std::function<void()>;
  using GetDatas = std::function<UserButtonList()>;
  using SetDatas = std::function<void(UserButtonList)>;
  using IsWalletInitCheck = std::function<bool()>;
  // Reads the wallets into the list; nothing when there is no user to read.
  using InitWallet = std::function<lv::engine::Task<std::optional<UserButtonList>>()>;
  // (whether the list changed, the list).
  using SortResult = std::pair<bool, UserButtonList>;

  static constexpr std::int32_t SortKeyCount = 8;

  lv::engine::Ref<lv::engine::GameObject> sortPanelObject;
  lv::engine::Ref<lv::engine::ui::Button> openSortTypeButton;
  lv::engine::Ref<lv::engine::ui::Button> swapSortButton;
  lv::engine::Ref<lv::engine::ui::Image> mainSortImage;
  lv::engine::Ref<lv::engine::Transform> sortNodeContainer;
  bool isReversed = false;
  bool isSortOnlineUser = false;
  lv::engine::Color activeSortColor;
  lv::engine::Color inactiveSortColor;

  // Stores the callbacks (without the wallet ones the wallet keys change nothing), takes the
  // colours and listens to the two buttons and the option buttons; once per screen.
  void SetDataAndComponent(GetDatas getCurrentDatas, SetDatas setSortDatas, Refresh refreshUserItem,
                           IsWalletInitCheck isWalletInit = {}, InitWallet initWallet = {});
  void InitSortButton();
  void ToggleSortPanel();
  void SetSelectedSort();
  lv::engine::Task<void> OnClickSortNode(SortUserBy sortBy, std::string icon);
  // Reads the wallets first for a wallet key not read yet (a failed or empty read applies no
  // sort); sorts when the list is new or the key changes, then reverses and puts online users
  // first as set. A key outside the table changes nothing.
  lv::engine::Task<SortResult> SortShowData(UserButtonList datas, bool isNew, bool isSortOnlineUser, SortUserBy sortBy);
  // The stable ascending order by the key; nothing for a key outside the table.
  static std::optional<UserButtonList> GetSortDatasBySortUserBy(const UserButtonList& datas, SortUserBy sortBy);
  // Online users first, each group keeping its order.
  static UserButtonList OnlineFirst(UserButtonList datas);
  void ReverseSort();
  UserButtonList GetReverseDatas();

  SortUserBy CurrentSortBy = SortUserBy::level;

 private:
  GetDatas getCurrentDatas_;
  SetDatas setSortDatas_;
  Refresh refreshUserItem_;
  IsWalletInitCheck isWalletInit_;
  InitWallet initWallet_;
  std::vector<lv::ScopedConnection> listeners_;
};

}  // namespace CommunityUI
}  // namespace Lumaville

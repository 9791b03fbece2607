// User lists and their sorting: the eight keys as one table (stable, ascending), reversing and
// online-first, the wallet keys read once under the overlay and their failure, a key outside the
// table, the sort control's buttons, and the gift form of the shown list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "community_fixture.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "player/player_data.hpp"
#include "social/community/community_users_data.hpp"
#include "social/community/sort_user_ui.hpp"
#include "ui_state/navigator_state.hpp"

namespace lv::test {
namespace {

using Lumaville::UserButtonData;
using Lumaville::UserButtonList;
using Lumaville::CommunityUI::CommunityUsersData;
using Lumaville::CommunityUI::SortUserBy;
using Lumaville::CommunityUI::SortUserUI;

// Holds only the values that the sort keys read. The optional vip keeps a user without an activity
// record apart from one with 0 points.
struct Row {
  std::string id;
  int level = 0;
  float pop = 0;
  int gender = 0;
  std::string career;
  std::int64_t followers = 0;
  std::optional<int> vip;
};

// The id doubles as the display name, and the level is narrowed to eight bits, so a test level
// must lie within 0 to 255. The wallet stays unset, which the mint case relies on.
std::shared_ptr<UserButtonData> Make(const Row& row) {
  auto data = std::make_shared<UserButtonData>();
  data->userId = row.id;
  data->displayName = row.id;
  data->metadata.BaseLevel.Level = static_cast<std::uint8_t>(row.level);
  data->metadata.Profile.PopularPoint = row.pop;
  data->metadata.Profile.GenderInt = row.gender;
  data->metadata.Career = row.career;
  data->metadata.Profile.FollowerCount = row.followers;
  if (row.vip) {
    data->metadata.Activity = std::make_shared<Lumaville::PlayerActivityMetadata>();
    data->metadata.Activity->VipPoint = *row.vip;
  }
  return data;
}

std::vector<std::string> IdsOf(const UserButtonList& list) {
  std::vector<std::string> ids;
  for (const auto& data : list) ids.push_back(data->userId);
  return ids;
}

class SortUserTest : public CommunityFixture {
 protected:
  // The values are picked for ties: a and c share level 5, and a and d share popularity, career
  // and followers. An unstable sort or a wrong tie rule would therefore show in the expected
  // orders.
  SortUserTest() {
    rows = {Make({"a", 5, 3.5f, 2, "chef", 10, 30}), Make({"b", 1, 9.0f, 1, "", 0, std::nullopt}),
            Make({"c", 5, 0.5f, 0, "artist", 40, 5}), Make({"d", 90, 3.5f, 1, "chef", 10, 0})};
  }
  void MarkOnline(const std::string& userId) {
    Presence().Data().AddFollowUserData(Sub::friend_, userId, userId);
    Presence().Data().SetOnlineStatus(userId, true);
  }
  // The list is taken by value, so sorting a test's rows leaves the originals in order for the
  // next comparison.
  SortUserUI::SortResult Sort(SortUserUI& sort, UserButtonList list, bool isNew, bool onlineFirst, SortUserBy by) {
    return Await(sort.SortShowData(std::move(list), isNew, onlineFirst, by));
  }

  UserButtonList rows;
};

TEST_F(SortUserTest, EachKeyOrdersAscendingAndKeepsEqualUsersInTheirOrder) {
  struct Case {
    SortUserBy by;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases{
      {SortUserBy::level, {"b", "a", "c", "d"}},
      {SortUserBy::pop, {"c", "a", "d", "b"}},
      {SortUserBy::gender, {"c", "b", "d", "a"}},
      {SortUserBy::career, {"b", "c", "a", "d"}},  // no career first
      {SortUserBy::follow, {"b", "a", "d", "c"}},
      {SortUserBy::vip, {"b", "d", "c", "a"}},  // no activity record counts as 0, before d's 0 by order
  };
  for (const Case& c : cases) {
    const auto sorted = SortUserUI::GetSortDatasBySortUserBy(rows, c.by);
    ASSERT_TRUE(sorted.has_value());
    EXPECT_EQ(IdsOf(*sorted), c.order) << static_cast<int>(c.by);
  }
  // Every key is equal here, so the stable sort has to return the input order untouched.
  EXPECT_EQ(IdsOf(*SortUserUI::GetSortDatasBySortUserBy(rows, SortUserBy::mint)), IdsOf(rows))
      << "no wallet counts as 0 for everybody";
  // The eight keys are 0 to 7, which makes 8 the first value outside. An unknown key gives
  // nullopt, while an empty list under a known key gives an empty list, so the two stay
  // distinguishable.
  EXPECT_FALSE(SortUserUI::GetSortDatasBySortUserBy(rows, static_cast<SortUserBy>(8)).has_value());
  EXPECT_TRUE(SortUserUI::GetSortDatasBySortUserBy({}, SortUserBy::level)->empty());
}

TEST_F(SortUserTest, OnlineUsersComeFirstAndReversingKeepsThemThere) {
  MarkOnline("b");
  MarkOnline("c");
  SortUserUI sort;
  UserButtonList shown = rows;
  // The sort owns no list: it reads the shown one through the first callback and replaces it
  // through the second. That is how ReverseSort below works without arguments.
  sort.SetDataAndComponent([&] { return shown; }, [&](UserButtonList list) { shown = std::move(list); }, [] {});
  // Level is already the current key, so without isNew set to true this call would count as a
  // repeat and sort nothing.
  auto result = Sort(sort, rows, true, true, SortUserBy::level);
  ASSERT_TRUE(result.first);
  EXPECT_EQ(IdsOf(result.second), (std::vector<std::string>{"b", "c", "a", "d"})) << "online level 1 before offline 90";
  shown = result.second;

  sort.ReverseSort();
  EXPECT_TRUE(sort.isReversed);
  // Online b, c becomes c, b and offline a, d becomes d, a. Reversing the whole list at once would
  // give d, a, c, b and put an offline user first.
  EXPECT_EQ(IdsOf(shown), (std::vector<std::string>{"c", "b", "d", "a"})) << "each group reversed";

  // A new key while reversed comes out descending; the same key again changes nothing.
  result = Sort(sort, shown, false, true, SortUserBy::pop);
  ASSERT_TRUE(result.first);
  // The input now has d before a. Ascending by popularity gives c, d, a, b with the tie kept,
  // reversed b, a, d, c, and moving the online users up gives b, c, a, d.
  EXPECT_EQ(IdsOf(result.second), (std::vector<std::string>{"b", "c", "a", "d"})) << "a and d, of equal popularity, reversed";
  EXPECT_EQ(sort.CurrentSortBy, SortUserBy::pop);
  const auto again = Sort(sort, result.second, false, true, SortUserBy::pop);
  EXPECT_FALSE(again.first);
  EXPECT_EQ(IdsOf(again.second), IdsOf(result.second));

  // Without online-first, reversed pop: highest first.
  const auto plain = Sort(sort, rows, true, false, SortUserBy::pop);
  // Starting from rows, where a stands before d, the tie comes out the other way: ascending c, a,
  // d, b and reversed b, d, a, c. Online users get no preference although b and c are still
  // marked.
  EXPECT_EQ(IdsOf(plain.second), (std::vector<std::string>{"b", "d", "a", "c"}));
}

TEST_F(SortUserTest, AKeyOutsideTheTableChangesNothing) {
  SortUserUI sort;
  // The setter fails the test when called, so it also covers the click at the end, which returns
  // no result to check.
  sort.SetDataAndComponent([&] { return rows; }, [](UserButtonList) { FAIL() << "the list is never replaced"; }, [] {});
  const auto result = Sort(sort, rows, true, false, static_cast<SortUserBy>(9));
  EXPECT_FALSE(result.first);
  EXPECT_EQ(IdsOf(result.second), IdsOf(rows));
  // The refused key is not remembered either; otherwise a later sort by it would pass for a
  // repeat.
  EXPECT_EQ(sort.CurrentSortBy, SortUserBy::level);
  Await(sort.OnClickSortNode(static_cast<SortUserBy>(8), "icon"));
}

TEST_F(SortUserTest, TheSortControlsButtonsSortReverseAndShowTheChosenKey) {
  auto* panel = lv::engine::GameObject::Create("SortPanel");
  auto* openButton = lv::engine::GameObject::Create("Open")->AddComponent<lv::engine::ui::Button>();
  auto* swapObject = lv::engine::GameObject::Create("Swap");
  auto* swapButton = swapObject->AddComponent<lv::engine::ui::Button>();
  // The sort is never given this image. It has to reach it through the swap button, so the icon
  // must stay a child of that button's object.
  auto* swapImage = lv::engine::GameObject::Create("SwapIcon", swapObject->transform())->AddComponent<lv::engine::ui::Image>();
  auto* mainImage = lv::engine::GameObject::Create("Main")->AddComponent<lv::engine::ui::Image>();
  auto* container = lv::engine::GameObject::Create("Options");
  std::vector<Lumaville::CommunitySortButton*> options;
  // An option's position under the container is its key: options[0] stands for level and
  // options[4] for followers. Reordering the children would change what each button sorts by.
  for (int i = 0; i < SortUserUI::SortKeyCount; ++i) {
    auto* go = lv::engine::GameObject::Create("Option" + std::to_string(i), container->transform());
    auto* option = go->AddComponent<Lumaville::CommunitySortButton>();
    option->button = go->AddComponent<lv::engine::ui::Button>();
    option->iconImg = lv::engine::GameObject::Create("Icon", go->transform())->AddComponent<lv::engine::ui::Image>();
    // A sprite name of its own for each option lets the test see which key's icon was copied to
    // the main image.
    option->iconImg->SetSprite("sort_icon_" + std::to_string(i));
    options.push_back(option);
  }
  panel->SetActive(false);

  SortUserUI sort;
  sort.sortPanelObject = panel;
  sort.openSortTypeButton = openButton;
  sort.swapSortButton = swapButton;
  sort.mainSortImage = mainImage;
  sort.sortNodeContainer = container->transform();
  UserButtonList shown = rows;
  int refreshed = 0;
  // The buttons get their handlers in this call, so the control's fields must be filled before it.
  sort.SetDataAndComponent([&] { return shown; }, [&](UserButtonList list) { shown = std::move(list); },
                           [&] { ++refreshed; });

  ASSERT_TRUE(openButton->Click());
  EXPECT_TRUE(panel->activeSelf());
  // The current key (level) is taken again: nothing changes and the panel stays open.
  ASSERT_TRUE(options[0]->button->Click());
  // The click only starts the sort; the frames let it finish before the results are checked.
  Ticks(2);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(refreshed, 0);
  // Followers: sorted, the icon shown, the panel closed, the list redrawn.
  ASSERT_TRUE(options[4]->button->Click());
  Ticks(2);
  // Followers are b 0, a 10, d 10 and c 40, and a stays before d as in the shown list.
  EXPECT_EQ(IdsOf(shown), (std::vector<std::string>{"b", "a", "d", "c"}));
  EXPECT_EQ(mainImage->sprite(), "sort_icon_4");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(refreshed, 1);

  ASSERT_TRUE(swapButton->Click());
  // Nobody is online, so the list is one group and is reversed as a whole. This needs no ticks,
  // because reversing is done within the click.
  EXPECT_EQ(IdsOf(shown), (std::vector<std::string>{"c", "d", "a", "b"}));
  EXPECT_EQ(swapImage->color(), sort.activeSortColor);
  EXPECT_EQ(refreshed, 2);
  ASSERT_TRUE(swapButton->Click());
  EXPECT_EQ(swapImage->color(), sort.inactiveSortColor);

  // Choosing followers closed the panel, so the first click opens it again and the second closes
  // it.
  ASSERT_TRUE(openButton->Click());
  ASSERT_TRUE(openButton->Click());
  EXPECT_FALSE(panel->activeSelf()) << "a second tap closes it";

  // Only the root objects are listed; the options, their icons and the swap icon hang below
  // container and swapObject.
  for (auto* object : {panel, openButton->gameObject(), swapObject, mainImage->gameObject(), container}) {
    lv::engine::Object::DestroyImmediate(object);
  }
}

// Adds a live community with three users whose wallets order them oppositely: by mint carol 100,
// dave 300, bob 500, and by moon bob 1, dave 7, carol 30. A sort by the wrong currency can thus
// not pass unnoticed.
class WalletSortTest : public SortUserTest {
 protected:
  void SetUp() override {
    ConnectSocket();
    Await(Community().Init());
    bob = NewPlayer("bob");
    carol = NewPlayer("carol");
    dave = NewPlayer("dave");
    BeFriends(session, bob);
    BeFriends(session, carol);
    // Dave is only followed and not a friend, so the friend tab holds bob and carol alone.
    SetFollowings(session.UserId, {dave.UserId});
    SetWallet(bob.UserId, 500, 1);
    SetWallet(carol.UserId, 100, 30);
    SetWallet(dave.UserId, 300, 7);
    Await(users.SetDataAndComponent([this] { ++refreshed; }));
  }
  // Builds fresh rows from the raw data of a tab, so a test can change or mix lists without
  // touching that data. Metadata and wallet come from the raw entry; the display name stays empty,
  // since these tests compare ids.
  UserButtonList Tab(Sub subtype) {
    UserButtonList list;
    for (const auto& [id, entry] : *users.CommunityRawDataOf().GetDataOrDefault(subtype)) {
      auto row = std::make_shared<UserButtonData>();
      row->userId = id;
      row->metadata = entry->Metadata;
      row->wallet = entry->Wallet;
      list.push_back(row);
    }
    return list;
  }
  void Show(UserButtonList list) {
    // Passed as a new list, so it is sorted even when the key has not changed. The counter shows
    // that the sorted list was really delivered.
    users.SortDatasByCurrnetSort(std::move(list), true, false, [this] { ++shown; });
    Ticks(2);
  }

  Session bob, carol, dave;
  CommunityUsersData users;
  int refreshed = 0;
  int shown = 0;
};

TEST_F(WalletSortTest, TheFirstWalletSortReadsTheWalletsUnderTheOverlayAndTheNextDoesNot) {
  UserButtonList friends = Tab(Sub::friend_);
  // Adding dave from another tab gives three rows and shows that the wallet read is not limited to
  // friends.
  friends.push_back(Tab(Sub::following).front());
  Show(friends);
  ASSERT_EQ(shown, 1);
  // Showing by level needs no wallets, so none may have been read so far.
  ASSERT_FALSE(users.IsWalletInit());

  // The overlay's switches as they happen: the read may end before the first frame.
  std::vector<bool> overlay;
  // The presenter writes into a local vector, so it has to be removed again before the test ends.
  Lumaville::NavigatorState::SetAlphaOverlayPresenter([&overlay](bool shown) { overlay.push_back(shown); });
  // The list is not new, but mint differs from the current level, and that is enough to make the
  // sort run.
  auto task = users.sortUser.SortShowData(users.CurrentShowData, false, false, SortUserBy::mint);
  while (!task.IsCompleted()) Tick();
  Lumaville::NavigatorState::SetAlphaOverlayPresenter(nullptr);
  EXPECT_EQ(overlay, (std::vector<bool>{true, false})) << "the read runs under the dimming overlay";
  EXPECT_FALSE(Lumaville::NavigatorState::IsAlphaOverlayShown()) << "and takes it down";
  auto result = task.GetResult();
  ASSERT_TRUE(result.first);
  EXPECT_EQ(IdsOf(result.second), (std::vector<std::string>{carol.UserId, dave.UserId, bob.UserId}));
  EXPECT_TRUE(users.IsWalletInit());
  // Taken after the first read as the baseline: the moon sort must be served from the same
  // wallets, because one read covers both currencies.
  const int accountsReads = server.RequestCount(services::gameserver::RpcOperation("get_accounts"));

  result = Await(users.sortUser.SortShowData(result.second, false, false, SortUserBy::moon));
  ASSERT_TRUE(result.first);
  EXPECT_EQ(IdsOf(result.second), (std::vector<std::string>{bob.UserId, dave.UserId, carol.UserId}));
  EXPECT_EQ(server.RequestCount(services::gameserver::RpcOperation("get_accounts")), accountsReads) << "read once";
}

TEST_F(WalletSortTest, AFailedWalletReadAppliesNoSortAndTheNextTriesAgain) {
  Show(Tab(Sub::friend_));
  const std::vector<std::string> before = IdsOf(users.CurrentShowData);
  server.InjectFault(services::gameserver::RpcOperation("get_accounts"), services::gameserver::Fault{});
  server.InjectFault(services::gameserver::RpcOperation("get_accounts"), services::gameserver::Fault{});
  // The retry offers are declined, so the task ends with a failure instead of waiting for an
  // answer.
  const auto failed = AwaitDecliningRetries(users.sortUser.SortShowData(users.CurrentShowData, false, false, SortUserBy::moon));
  EXPECT_FALSE(failed.first);
  EXPECT_EQ(IdsOf(failed.second), before);
  // The key must stay at level. Had moon been stored, the second attempt below, which is not a new
  // list, would count as a repeat and return false.
  EXPECT_EQ(users.sortUser.CurrentSortBy, SortUserBy::level);
  EXPECT_FALSE(Lumaville::NavigatorState::IsAlphaOverlayShown()) << "the overlay is taken down";
  EXPECT_FALSE(users.IsWalletInit());

  const auto retried = Await(users.sortUser.SortShowData(users.CurrentShowData, false, false, SortUserBy::moon));
  ASSERT_TRUE(retried.first);
  EXPECT_EQ(IdsOf(retried.second), (std::vector<std::string>{bob.UserId, carol.UserId}));
}

TEST_F(WalletSortTest, ANewTabComesOutInTheCurrentOrderAndGiftModeLeavesOutTodaysReceivers) {
  // No tab has been shown yet; this call is there to make mint the current key and to have the
  // wallets read.
  Await(users.sortUser.SortShowData(users.CurrentShowData, true, false, SortUserBy::mint));
  Show(Tab(Sub::friend_));
  // Show names no key, so the order comes from the key stored above: carol with 100 before bob
  // with 500.
  EXPECT_EQ(IdsOf(users.CurrentShowData), (std::vector<std::string>{carol.UserId, bob.UserId})) << "by mint";

  auto counts = std::make_shared<Lumaville::PlayerRewardCount>();
  // The list holds one id, carol's, which marks her as having received a gift already.
  counts->LastGiftUids = std::make_shared<std::vector<std::string>>(1, carol.UserId);
  Lumaville::PlayerData::PlayerInfo.RewardCount = counts;
  std::vector<std::string> selected;
  // Both checks answer the same for every user, so the difference between bob and carol can only
  // come from LastGiftUids.
  users.SwitchDatasToGiftMode([&](const UserButtonData& data) { selected.push_back(data.userId); },
                              [](const std::string&) { return false; }, [](const std::string&) { return true; });
  ASSERT_EQ(IdsOf(users.CurrentShowData), std::vector<std::string>{bob.UserId});
  const auto& row = *users.CurrentShowData.front();
  EXPECT_TRUE(row.isGiftMode);
  // Unlike the row of the name search, a gift row is marked to be cleared when it is disabled.
  EXPECT_TRUE(row.isClearOnDisable);
  EXPECT_EQ(row.metadata.BaseLevel.Level, 1);
  // Called by hand as a tap would do it, to prove that the row carries the callback given to
  // SwitchDatasToGiftMode and passes on its own data.
  row.onSelect(row);
  EXPECT_EQ(selected, std::vector<std::string>{bob.UserId});
}

}  // namespace
}  // namespace lv::test

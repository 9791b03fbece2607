// The profile's collections and their pickers as the client builds them, in the profile screen
// against the embedded world with two accounts: what the rows show of the own and of another
// player's lists (short lists, an absent entry, an id without an account, one account request for
// the distinct close friends), the pickers the own slots open and what a choice saves, a choice the
// world refuses (the stored profile as it was, and no later update sending it), the trophy
// picker's empty entry, the item picker's empty entry and sort cycle, and the friend picker's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "content/in_game_color_const.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "profile_content_fixture.hpp"
#include "server/player_records.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/friend.hpp"
#include "social/profile/profile_collections.hpp"
#include "social/profile/profile_selections.hpp"
#include "social/profile/update_profile.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;
namespace json = boost::json;

// Runs the own and another player's collection rows against the embedded world and checks both
// sides of each choice. A test first writes records through the helpers, then opens the profile
// screen, and then compares the slots with the lists the world stored. The order matters: the rows
// are filled while the screen opens, so a record changed later would not be in them. Request
// counts are taken just before the step under test and compared as differences. The last two tests
// build a picker straight from its template, without the screen, and dispose of it themselves.
class ProfileCollections : public ProfileContentFixture {
 protected:
  void SetUp() override {
    ProfileContentFixture::SetUp();
    // The server clock is pinned before the database loads, so no result depends on the day the
    // test runs; TearDown resets it.
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
    LoadGameDatabase();
    P::RegisterSelectionTemplates();
    P::RegisterCollectionComponents();
    P::UserProfileScene::RegisterScene(*scenes);
    bo = Other("bo");
  }
  void TearDown() override {
    // Tests that build a picker by hand never load the scene, and a SetUp that failed early may
    // leave no scenes at all, hence both conditions. The unload has to finish while the world and
    // content still exist, so it comes before the base TearDown.
    if (scenes && scenes->GetSceneByName("UserProfile")) {
      auto unload = scenes->UnloadScene("UserProfile");
      TickUntilReal([&unload] { return unload->isDone(); });
    }
    // These registrations and tables are static and would otherwise carry over into the next test.
    P::UserProfileScene::ClearRegisteredComponents();
    InGameColor::InGameColorConst::ResetForTests();
    TimeUtils::ResetForTests();
    ProfileContentFixture::TearDown();
  }

  // The player's record changed as the world keeps it, then loaded as the client holds it.
  template <class Change>
  void ChangeRecord(const std::string& userId, Change change) {
    // Reads the whole record, lets the caller edit it in place and writes it back, so members the
    // change does not touch survive.
    Server::PlayerRecords records(server);
    json::object info = records.Read(userId);
    change(info);
    records.Write(userId, info);
    // For the local player the client's own copy must follow, or it would still hold the old
    // record: the record is read back from the world and parsed, then the metadata is refreshed.
    // For another account the world's record is enough, as the client fetches it when the screen
    // opens.
    if (userId == session.UserId) {
      PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(userId))));
      Await(PlayerHub::RefreshMetadata(true, Metadata()));
    }
  }
  void SetProfileLists(const std::string& userId, json::array likes, json::array trophies, json::array friends) {
    // Replaces all three lists as given, without padding them to the slot count or checking their
    // ids; that is how the tests store short lists and unknown ids. The arrays are captured by
    // reference and moved from, which works because ChangeRecord calls the change exactly once.
    ChangeRecord(userId, [&](json::object& info) {
      json::object& profile = Server::ObjectMember(info, "profile");
      profile["like"] = std::move(likes);
      profile["achievements"] = std::move(trophies);
      profile["friends"] = std::move(friends);
    });
  }
  void Finish(const std::string& userId, const char* achievementId) {
    // Writes the finish straight into the quest record of the given account. The tests that expect
    // the trophy trp00401 finish ach_growth_002 this way first.
    ChangeRecord(userId, [&](json::object& info) {
      Server::ObjectMember(Server::ObjectMember(info, "quest"), "achievementFinishes")[achievementId] =
          "2026-01-01T00:00:00+07:00";
    });
  }
  void BeFriends(const gs::Session& other) {
    // Each side adds the other, so the friendship exists in both directions, and the client's
    // friend list is then refreshed to contain it.
    server.AddFriends(session, {other.UserId}, {});
    server.AddFriends(other, {session.UserId}, {});
    Await(CommunityParts::Friends().RefreshFriendsData());
  }

  template <class Row>
  static Row* RowOf(P::UserProfileScene& profile) {
    // Returns the first component of the requested type, or null when the screen has none. The
    // components are held by base type, so the dynamic cast does the picking.
    for (const auto& ref : profile.profileComponents) {
      if (auto* row = dynamic_cast<Row*>(ref.Get())) return row;
    }
    return nullptr;
  }
  // Ticks until the overlay jobs have ended.
  void Settle() {
    // Passes at once when no overlay is up; the three extra ticks let work that follows the
    // overlay's end run. The result is not asserted, so the expectations after a call must catch a
    // job that hangs.
    TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); });
    Ticks(3);
  }
  json::array StoredList(const char* name) {
    // Read from the world, not from the client, so it proves what was saved. A missing list and an
    // empty one both come back as an empty array.
    const json::object profile = StoredProfile(session.UserId);
    const json::value* list = profile.if_contains(name);
    return list && list->is_array() ? list->as_array() : json::array();
  }
  static std::string Sprite(const lv::engine::Ref<lv::engine::ui::Image>& image) {
    // A missing or disabled image gives an empty string, so a match with a sprite name also proves
    // that the image is visible.
    return image && image->enabled() ? image->sprite() : std::string();
  }
  // Looks at the object's own active flag and ignores whether its parents are active.
  static bool EmptyShown(const P::BaseCollectionItem& slot) { return slot.emptyImage->gameObject()->activeSelf(); }

  gs::Session bo;
};

TEST_F(ProfileCollections, TheOwnRowsShowTheStoredListsAndAskForTheDistinctCloseFriendsOnce) {
  Finish(session.UserId, "ach_growth_002");
  BeFriends(bo);
  // Each list covers another case: one favourite for four slots, a trophy list that starts with an
  // empty entry, and the same friend twice around an empty entry.
  SetProfileLists(session.UserId, json::array{"con00001__"}, json::array{"", "trp00401"},
                  json::array{bo.UserId, "", bo.UserId});
  // Taken after the set-up calls, so the difference checked below counts just the requests made
  // while the screen opens.
  const std::size_t asked = Calls("get_accounts");
  P::UserProfileScene* profile = OpenProfileScreen(session.UserId);
  ASSERT_NE(profile, nullptr);

  auto* favourites = RowOf<P::FavoriteItems>(*profile);
  ASSERT_NE(favourites, nullptr);
  // Asserted before the loop, which would otherwise pass without checking a single slot if the row
  // were empty.
  ASSERT_EQ(favourites->favoriteItems.size(), P::FavoriteItem::MaxIndex);
  for (std::size_t i = 0; i < favourites->favoriteItems.size(); ++i) {
    P::FavoriteItem& slot = *favourites->favoriteItems[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(slot.index, static_cast<int>(i)) << "the slot's position under its row";
    EXPECT_TRUE(slot.button->interactable());
    EXPECT_EQ(slot.itemId, i == 0 ? "con00001__" : "") << "a shorter list leaves the later slots empty";
    EXPECT_EQ(EmptyShown(slot), i != 0);
    EXPECT_TRUE(slot.placeholderImage->enabled());
  }
  EXPECT_EQ(Sprite(favourites->favoriteItems[0]->itemImage), "con00001__") << "a consumable shows its sprite";

  auto* trophies = RowOf<P::TrophyItems>(*profile);
  ASSERT_NE(trophies, nullptr);
  // One finished achievement gives two entries: the empty one and its trophy.
  ASSERT_EQ(trophies->datas.size(), 2u);
  EXPECT_EQ(trophies->datas[0].id, "") << "the picker's empty entry first";
  EXPECT_EQ(trophies->datas[1].id, "trp00401");
  // The stored list is an empty entry followed by trp00401, so slot 0 stays empty although the
  // player has a trophy, and slot 1 shows it.
  const P::TrophyItem& noTrophy = *trophies->trophyItems[0];
  EXPECT_FALSE(noTrophy.trophyData.has_value()) << "an empty entry matches no trophy";
  EXPECT_TRUE(EmptyShown(noTrophy));
  const P::TrophyItem& trophy = *trophies->trophyItems[1];
  ASSERT_TRUE(trophy.trophyData.has_value());
  EXPECT_EQ(trophy.trophyData->name, LocalizationSystem::GetTrophyName("trp00401"));
  EXPECT_EQ(Sprite(trophy.image), "trp00401");

  auto* friends = RowOf<P::CloseFriendItems>(*profile);
  ASSERT_NE(friends, nullptr);
  EXPECT_EQ(Calls("get_accounts"), asked + 1) << "one request";
  // The newest logged request is the one the row made. Its targets show the reduction: bo, an
  // empty entry and bo again become a list with bo once.
  const auto log = server.RequestLog(gs::RpcOperation("get_accounts"));
  EXPECT_EQ(json::parse(log.back().payload).at("targetIds"), (json::array{bo.UserId})) << "distinct, non-empty";
  EXPECT_EQ(friends->friendItems[0]->username, "bo");
  EXPECT_EQ(friends->friendItems[0]->nameText->text(), "bo");
  EXPECT_EQ(friends->friendItems[1]->username, "") << "an empty entry";
  EXPECT_TRUE(EmptyShown(*friends->friendItems[1]));
  EXPECT_FALSE(EmptyShown(*friends->friendItems[0]));
  // The one account that came back fills both slots that name it.
  EXPECT_EQ(friends->friendItems[2]->username, "bo");

  auto* donations = RowOf<P::DonateItems>(*profile);
  ASSERT_NE(donations, nullptr);
  for (const auto& slot : donations->donateItems) {
    EXPECT_TRUE(slot->emptyImage->enabled() && slot->placeholderImage->enabled()) << "both frames shown";
  }
}

TEST_F(ProfileCollections, AnotherPlayersSlotsOnlyShowTheirListsAndAnIdWithoutAnAccountStaysEmpty) {
  // The achievement is finished in bo's record and not in the local player's, so the trophy shown
  // below can come only from bo's own progress.
  Finish(bo.UserId, "ach_growth_002");
  // The first friend id belongs to no account. It can be stored because the helper writes the
  // record directly.
  SetProfileLists(bo.UserId, json::array{"", "con00001__"}, json::array{"trp00401"},
                  json::array{"00000000-0000-0000-0000-00000000dead", session.UserId});
  P::UserProfileScene* profile = OpenProfileScreen(bo.UserId);
  ASSERT_NE(profile, nullptr);
  auto* favourites = RowOf<P::FavoriteItems>(*profile);
  auto* trophies = RowOf<P::TrophyItems>(*profile);
  auto* friends = RowOf<P::CloseFriendItems>(*profile);
  // All three rows are checked together before any is dereferenced.
  ASSERT_TRUE(favourites && trophies && friends);
  EXPECT_EQ(favourites->favoriteItems[1]->itemId, "con00001__");
  EXPECT_EQ(trophies->trophyItems[0]->trophyData->id, "trp00401") << "bo's own trophies";
  EXPECT_EQ(friends->friendItems[0]->username, "") << "no account came back for the id";
  EXPECT_TRUE(EmptyShown(*friends->friendItems[0]));
  EXPECT_FALSE(friends->friendItems[1]->username.empty()) << "the local player, listed by bo";
  const std::size_t updates = Calls("update_profile");
  // The slots have three different types; the casts give the list one element type, so the same
  // checks run on the shared base.
  for (P::BaseCollectionItem* slot :
       {static_cast<P::BaseCollectionItem*>(favourites->favoriteItems[0].Get()),
        static_cast<P::BaseCollectionItem*>(trophies->trophyItems[0].Get()),
        static_cast<P::BaseCollectionItem*>(friends->friendItems[0].Get())}) {
    EXPECT_FALSE(slot->button->interactable());
    EXPECT_FALSE(slot->button->Click()) << "no picker";
  }
  // Gives a picker that was opened by mistake time to appear, so the check below does not pass
  // merely because it looked too early.
  Settle();
  EXPECT_FALSE(favourites->favoriteItems[0]->HasPicker() || trophies->trophyItems[0]->HasPicker() ||
               friends->friendItems[0]->HasPicker());
  EXPECT_EQ(Calls("update_profile"), updates);
}

TEST_F(ProfileCollections, APickedFavouriteTrophyAndFriendAreSavedIntoListsOfTheSlotCount) {
  Finish(session.UserId, "ach_growth_002");
  BeFriends(bo);
  P::UserProfileScene* profile = OpenProfileScreen(session.UserId);
  ASSERT_NE(profile, nullptr);

  // The third slot is used so that the saved list needs empty entries both before and after the
  // choice.
  P::FavoriteItem& favourite = *RowOf<P::FavoriteItems>(*profile)->favoriteItems[2];
  ASSERT_TRUE(favourite.button->Click());
  // The picker can exist before its data is shown, and the lines below use the data, so both are
  // awaited.
  ASSERT_TRUE(TickUntilReal([&favourite] { return favourite.HasPicker() && favourite.itemSelection->IsDataShown(); }));
  EXPECT_TRUE(profile->overlayPopupObject->activeSelf()) << "the popup backdrop while a picker is open";
  P::ItemSelection& items = *favourite.itemSelection;
  // The category is looked up from the item, so the test follows the master data and does not
  // repeat its values.
  const auto category = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("con00001__")->CategoryData();
  ASSERT_GT(PlayerData::Inventory.GetItemAmount("con00001__"), 0) << "a starting item";
  ASSERT_TRUE(items.itemDictionaryDict.count(category.category)) << "the bag menu's categories";
  items.isUpdateData = true;
  items.ShowItemBySubtype(category, true);
  const auto& shown = items.ShownItems();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front()->ItemId, "") << "the empty entry first";
  auto held = std::find_if(shown.begin(), shown.end(), [](const auto& d) { return d->ItemId == "con00001__"; });
  ASSERT_NE(held, shown.end());
  // The choice ends with the picker released, so neither items nor shown may be used after this
  // call.
  items.OnSelectItem(*held);
  Settle();
  EXPECT_FALSE(favourite.HasPicker()) << "released after the choice";
  EXPECT_FALSE(profile->overlayPopupObject->activeSelf());
  EXPECT_EQ(StoredList("like"), (json::array{"", "", "con00001__", ""})) << "a new list of four";
  EXPECT_EQ(favourite.itemId, "con00001__");

  P::TrophyItem& trophy = *RowOf<P::TrophyItems>(*profile)->trophyItems[3];
  ASSERT_TRUE(trophy.button->Click());
  ASSERT_TRUE(TickUntilReal([&trophy] { return trophy.HasPicker(); }));
  const std::vector<TrophyData>& offered = trophy.trophySelection->Shown();
  ASSERT_EQ(offered.size(), 2u) << "exactly the row's list, the empty entry first";
  // Copied out of the picker's list: the callback runs on this copy, which stays valid when the
  // choice releases the picker that owns the list.
  TrophyData earned = offered[1];
  ASSERT_TRUE(earned.onClick);
  earned.onClick(earned);
  Settle();
  // The choice was made in slot 3, so it lands at index 3 behind three empty entries.
  EXPECT_EQ(StoredList("achievements"), (json::array{"", "", "", "trp00401"}));
  EXPECT_EQ(Sprite(trophy.image), "trp00401");
  // The empty entry clears the slot.
  ASSERT_TRUE(trophy.button->Click());
  ASSERT_TRUE(TickUntilReal([&trophy] { return trophy.HasPicker(); }));
  // Copied for the same reason. Entry 0 carries an empty id, and saving it blanks index 3 while
  // the list keeps its four entries.
  TrophyData none = trophy.trophySelection->Shown()[0];
  none.onClick(none);
  Settle();
  EXPECT_EQ(StoredList("achievements"), (json::array{"", "", "", ""}));
  EXPECT_TRUE(EmptyShown(trophy));

  P::CloseFriendItem& closeFriend = *RowOf<P::CloseFriendItems>(*profile)->friendItems[1];
  ASSERT_TRUE(closeFriend.button->Click());
  // The rows arrive after the picker itself, so waiting for the picker alone could read an empty
  // list.
  ASSERT_TRUE(TickUntilReal([&closeFriend] { return closeFriend.HasPicker() && !closeFriend.selection->ScrollRows().empty(); }));
  const UserButtonList rows = closeFriend.selection->ScrollRows();
  ASSERT_EQ(rows.size(), 2u) << "the empty row, then the one friend";
  EXPECT_EQ(rows[0]->userId, "");
  // The last seven characters are exactly the length of "(1/100)". The count is 1 although two
  // rows are shown, so the empty row is not counted as a friend. The text before it is localized
  // and left unchecked.
  EXPECT_EQ(closeFriend.selection->subtitleText->text().substr(closeFriend.selection->subtitleText->text().size() - 7),
            "(1/100)");
  // The name is kept before the row is tapped, because the tap releases the picker.
  const std::string shownName = rows[1]->displayName;
  rows[1]->onSelect(*rows[1]);
  Settle();
  // This row has three slots, so a choice in slot 1 is stored between two empty entries.
  EXPECT_EQ(StoredList("friends"), (json::array{"", bo.UserId, ""}));
  EXPECT_EQ(closeFriend.username, shownName) << "the row's name";
}

TEST_F(ProfileCollections, ARefusedChoiceLeavesTheStoredProfileAndTheSlotAndNoLaterUpdateSendsIt) {
  BeFriends(bo);
  // The lists are deliberately shorter than their rows. The exact comparison at the end then also
  // shows that no refused choice padded them to the slot count.
  SetProfileLists(session.UserId, json::array{"con00001__", ""}, json::array{""}, json::array{""});
  P::UserProfileScene* profile = OpenProfileScreen(session.UserId);
  ASSERT_NE(profile, nullptr);
  // A copy by value, so it keeps the lists as they were before the first choice.
  const PlayerProfileInfo before = PlayerData::Metadata.Profile;
  P::FavoriteItem& favourite = *RowOf<P::FavoriteItems>(*profile)->favoriteItems[1];
  P::TrophyItem& trophy = *RowOf<P::TrophyItems>(*profile)->trophyItems[0];
  P::CloseFriendItem& closeFriend = *RowOf<P::CloseFriendItems>(*profile)->friendItems[0];
  // Each choice the world refuses: an item not held, a trophy not earned, a friend no longer one.
  server.DeleteFriends(session, {bo.UserId}, {});
  // The choice is held as a function so that its request starts inside the loop, after the stored
  // profile has been read for comparison.
  struct Case {
    const char* name;
    std::function<lv::engine::Task<void>()> choose;
  };
  const std::vector<Case> cases = {
      {"favourite", [&favourite] { return favourite.OnSelectFavoriteItem("cht99999__"); }},
      {"trophy",
       [&trophy] {
         // Carries nothing but the id; the handler is called directly, because the picker would
         // not offer a trophy that was not earned.
         TrophyData record;
         record.id = "trp00402";
         return trophy.OnSelectTrophy(record);
       }},
      {"close friend", [this, &closeFriend] { return closeFriend.OnSelectFriend(bo.UserId, "bo", Metadata()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew for each case and compared as a whole, so a side effect on any other profile field
    // would fail under that case's name.
    const json::object stored = StoredProfile(session.UserId);
    AwaitDecliningRetries(c.choose());
    EXPECT_FALSE(DismissAlerts().empty()) << "the request-failed message";
    EXPECT_EQ(StoredProfile(session.UserId), stored) << "the world's profile as it was";
  }
  EXPECT_EQ(PlayerData::Metadata.Profile.Likes, before.Likes) << "the player's stored lists as they were";
  EXPECT_EQ(PlayerData::Metadata.Profile.Achievements, before.Achievements);
  EXPECT_EQ(PlayerData::Metadata.Profile.Friends, before.Friends);
  // The slots must also be as they were, each still empty, and not show the refused choice.
  EXPECT_EQ(favourite.itemId, "");
  EXPECT_FALSE(trophy.trophyData.has_value());
  EXPECT_EQ(closeFriend.username, "");

  // A successful update of an unrelated field. Its payload carries the three lists as well, so a
  // refused id left behind in the client's state would appear in it.
  ASSERT_TRUE(Await(P::UpdateProfile::UpdateStatus("single")));
  const auto log = server.RequestLog(gs::RpcOperation("update_profile"));
  const json::object sent = json::parse(log.back().payload).as_object();
  EXPECT_EQ(sent.at("like"), (json::array{"con00001__", ""})) << "no refused choice goes with a later update";
  EXPECT_EQ(sent.at("achievements"), (json::array{""}));
  EXPECT_EQ(sent.at("friends"), (json::array{""}));
}

TEST_F(ProfileCollections, TheItemPickerShowsAnEmptyEntryForASubtypeWithoutItemsAndCyclesItsSort) {
  // The profile data is set without loading the scene, as the picker is built directly from its
  // template.
  ShowProfile(session.UserId);
  lv::engine::GameObject* object = P::ItemSelection::BuildTemplate();
  auto* picker = object->GetComponent<P::ItemSelection>();
  std::vector<std::string> chosen;
  bool cancelled = false;
  // Both callbacks write to locals by reference, so the picker must be disposed of before the test
  // returns. They only record, so unlike in the profile screen a choice does not release the
  // picker and it can be used further.
  picker->Initialize([&chosen](std::string id) { chosen.push_back(id); }, [&cancelled] { cancelled = true; });
  ASSERT_TRUE(picker->IsDataShown());
  EXPECT_EQ(picker->headerText->text(), LocalizationSystem::GetProfileLocalized("FavoriteItems_Profile"));
  EXPECT_EQ(picker->maxSubtypeButtonInsideMask, 6);
  // A subtype of which the player holds nothing, so whatever is listed does not come from the
  // inventory.
  const CategoryData unheld(ItemCategory::furniture, ItemType::indoor, ItemSubtype::seat);
  picker->ShowItemBySubtype(unheld, true);
  ASSERT_EQ(picker->ShownItems().size(), 1u) << "only the empty entry";
  // Choosing the empty entry reports an empty id, which a slot saves as cleared.
  picker->OnSelectItem(picker->ShownItems().front());
  EXPECT_EQ(chosen, (std::vector<std::string>{""}));
  const std::size_t shownBefore = picker->ShownItems().size();
  picker->ShowItemBySubtype(unheld, true);
  EXPECT_EQ(picker->ShownItems().size(), shownBefore) << "the current subtype again rebuilds nothing";

  std::vector<SortItemBy> sorts;
  // The sort is read after each switch, so the order of the steps is checked as well as the last
  // one: tier, price, then name, whose icon is shown at the end.
  for (int i = 0; i < 3; ++i) {
    picker->SwitchSort();
    sorts.push_back(picker->itemPicker->CurrentSort());
  }
  EXPECT_EQ(sorts, (std::vector<SortItemBy>{SortItemBy::tier, SortItemBy::price, SortItemBy::name}));
  EXPECT_EQ(picker->SortIconName(), "icon_sort_name");
  ASSERT_TRUE(picker->closeButton->Click());
  EXPECT_TRUE(cancelled) << "the close button is the caller's cancel";
  // Disposed of first and then destroyed at once, so the object does not outlive the test's
  // locals.
  picker->Dispose();
  lv::engine::Object::DestroyImmediate(object);
}

TEST_F(ProfileCollections, TheFriendPickerOfAPlayerWithoutFriendsShowsNoRowAndCountsZero) {
  lv::engine::GameObject* object = P::CloseFriendSelection::BuildTemplate();
  auto* picker = object->GetComponent<P::CloseFriendSelection>();
  picker->Initialize([](std::string, std::string, Metadata) {}, [] {});
  // Fixed ticks are used here: no row is expected, so there is nothing to wait for.
  Ticks(3);
  // With one friend the picker showed two rows, the empty one included; with none it leaves that
  // row out as well.
  EXPECT_TRUE(picker->ScrollRows().empty()) << "no empty row either";
  const std::string subtitle = picker->subtitleText->text();
  EXPECT_EQ(subtitle.substr(subtitle.size() - 7), "(0/100)");
  picker->Dispose();
  lv::engine::Object::DestroyImmediate(object);
}

}  // namespace
}  // namespace Lumaville::profile_test

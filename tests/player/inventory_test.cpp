/*
 * Checks a player's inventory, and a club's, against maps of item instances parsed from JSON. A
 * test hands Init an owned map and a map of changes, then compares the returned map with what the
 * inventory answers about amounts, bag lists, markers and capacity. The inventory also reads
 * PlayerData and the loaded careers, so these are set before Init is called. The later tests cover
 * how the result of one merge is fed into the next: Init may then change the given map in place,
 * and the outcome has to equal a full rebuild.
 */
#include "player/inventory.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "player/player_data.hpp"
#include "player_fixture.hpp"
#include "support/log_capture.hpp"
#include "support/game/test_texts.hpp"

namespace Lumaville::test {
namespace {

// What the bag badge hears of the inventory.
struct BadgeRecorder {
  std::vector<std::string> saved;
  int bagRefreshes = 0;
};

// Wires a fresh inventory to a recorder for each test, so a test can check both the inventory's
// answers and the events it raised on the way.
class InventoryTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // Both handlers are added before a test calls Init, so the counts in badges_ cover the
    // inventory's whole life in the test.
    inventory_.OnBagItemSeen.Add([this](const std::string& id) { badges_.saved.push_back(id); });
    inventory_.OnBagItemsRebuilt.Add([this] { ++badges_.bagRefreshes; });
    // Each listed key becomes a text that shows the key itself and the place of its argument, for
    // instance "<item_locked_specific:{0}>". A test can then tell from a popup which text was
    // chosen, whatever the wording in the game.
    lv::test::UseTexts(lv::test::MarkedTexts({"alert_cannot_remove_items", "alert_item_is_equipped_specific", "item_locked_specific",
                          "alert_item_amount_not_enough"},
                         "<", ":{0}>"));
  }
  void TearDown() override {
    // The marked texts go before the base fixture is torn down, the reverse of the order in SetUp.
    lv::test::ResetTexts();
    PlayerFixture::TearDown();
  }

  // Gives each call its own map, so a test can keep the pointer and look at what Init did to the
  // very map it passed in.
  static std::shared_ptr<ItemInstanceMap> Items(std::string_view json) {
    return std::make_shared<ItemInstanceMap>(Parse<ItemInstanceMap>(json));
  }
  // `count` furniture ids "fur00101__" on, one of each.
  static std::shared_ptr<ItemInstanceMap> Furniture(int count) {
    auto map = std::make_shared<ItemInstanceMap>();
    for (int i = 1; i <= count; ++i) {
      // "fur", five digits and "__" make 10 characters, 11 with the closing zero, so 16 is enough
      // for the counts used here.
      char id[16];
      // Numbering starts at 101: a count of 99 gives fur00101__ to fur00199__. The id fur00001__
      // is therefore new in the capacity cases, while fur00101__ is already owned.
      std::snprintf(id, sizeof id, "fur%05d__", 100 + i);
      auto item = std::make_shared<ItemInstance>();
      item->amount = 1;
      map->Set(id, item);
    }
    return map;
  }

  // Declared before inventory_, so it is destroyed after it and the handlers that write to it have
  // a live target as long as the inventory exists.
  BadgeRecorder badges_;
  PlayerInventory inventory_;
};

// One capacity question: how much furniture is owned, the bonus on top of the base capacity, the
// ids to add, and the expected answer. `overflow` is the category that ran out of room, or unknown
// when everything fits or the id has no master data.
struct CapacityCase {
  const char* name;
  int furnitureOwned;
  std::int32_t bonus;
  std::vector<std::string> adding;
  bool fits;
  ItemCategory overflow;
};

// Room is counted per bag list and only ids not yet owned take a place. With 99 owned, two new ids
// make 101 of 100 and fail, while one new and one owned make exactly 100 and fit. Repeats in the
// request are not merged, so the same new id twice also makes 101. A full furniture list does not
// keep a costume out, and a bonus of 1 lets the 101st item in.
TEST_F(InventoryTest, CapacityCountsDistinctNewIdsPerBagList) {
  const std::vector<CapacityCase> cases = {
      {"99 of 100, two new", 99, 0, {"fur00001__", "fur00002__"}, false, ItemCategory::furniture},
      {"99 of 100, one new and one owned", 99, 0, {"fur00001__", "fur00101__"}, true, ItemCategory::unknown},
      {"99 of 100, the same new id twice counts twice", 99, 0, {"fur00001__", "fur00001__"}, false,
       ItemCategory::furniture},
      {"100 of 100, one owned", 100, 0, {"fur00101__"}, true, ItemCategory::unknown},
      {"100 of 100, one new", 100, 0, {"fur00001__"}, false, ItemCategory::furniture},
      {"100 of 100 with a bonus of 1, one new", 100, 1, {"fur00001__"}, true, ItemCategory::unknown},
      {"full furniture list, a new costume", 100, 0, {"cos00001__"}, true, ItemCategory::unknown},
      {"an id without master data", 0, 0, {"zzz00001__"}, false, ItemCategory::unknown},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::PlayerInfo.ItemCapacityBonus = c.bonus;
    inventory_.Init(Furniture(c.furnitureOwned), nullptr);
    // Starts from a category that no case expects, so the check below passes only if CanAddItem
    // sets it, on success as well as on failure.
    ItemCategory overflow = ItemCategory::stat;
    EXPECT_EQ(inventory_.CanAddItem(c.adding, overflow), c.fits);
    EXPECT_EQ(overflow, c.overflow);
    // The overload for a single id has to give the same answer as the list form, so each one-id
    // case is asked both ways.
    if (c.adding.size() == 1) {
      std::shared_ptr<const RawItemData> raw;
      EXPECT_EQ(inventory_.CanAddItem(c.adding[0], raw), c.fits);
    }
  }
  // The last case left the bonus at 0, so this is the capacity without any bonus.
  EXPECT_EQ(inventory_.GetTotalCapacity(), 100);
}

// An item with amount 0 counts only through a rent that is still running. The end is exclusive:
// the rent ending at exactly 12:00:00 is already over on the test clock, like the one that ended a
// second earlier, while the one ending the next midnight still counts. Furniture with amount 0 and
// no rent is treated like an ended rent.
TEST_F(InventoryTest, RentedItemsCountOnlyWhileTheRentRuns) {
  inventory_.Init(Items(R"({"cos00001__": {"amount": 0, "rentEndAt": "2025-01-15T11:59:59+07:00"},
                            "cos00002__": {"amount": 0, "rentEndAt": "2025-01-15T12:00:00+07:00"},
                            "cos00003__": {"amount": 0, "rentEndAt": "2025-01-16T00:00:00+07:00"},
                            "fur00001__": {"amount": 0}})"),
                  nullptr);
  for (const char* ended : {"cos00001__", "cos00002__", "fur00001__"}) {
    SCOPED_TRACE(ended);
    EXPECT_FALSE(inventory_.ContainItem(ItemCategory::avatar, ended));
    EXPECT_FALSE(inventory_.GetItemInstanceById(ended));
    EXPECT_FALSE(inventory_.IsItemAvailable(ended));
    EXPECT_EQ(inventory_.GetItemAmount(ended), 0);
    // An ended rent is hidden by the queries but not erased from the dictionary, so code that
    // walks the dictionary directly still meets it.
    EXPECT_TRUE(inventory_.ItemInstanceDict()->ContainsKey(ended)) << "stays owned until a change removes it";
  }
  EXPECT_TRUE(inventory_.ContainItem(ItemCategory::avatar, "cos00003__"));
  EXPECT_TRUE(inventory_.GetItemInstanceById("cos00003__"));
  EXPECT_TRUE(inventory_.IsItemAvailable("cos00003__"));
}

// For a player, a change holds the final state of an item and not a difference: fur00001__ goes
// from 1 to 5, not to 6. An owned id whose new state has amount 0 and an ended rent is removed.
TEST_F(InventoryTest, FinalStateChangesReplaceAddOrRemove) {
  auto owned = Items(R"({"cos00001__": {"amount": 2}, "fur00001__": {"amount": 1}})");
  const auto merged = inventory_.Init(owned, Items(R"({
      "cos00001__": {"amount": 0, "rentEndAt": "2025-01-01T00:00:00+07:00"},
      "fur00001__": {"amount": 5},
      "cos00002__": {"amount": 0, "rentEndAt": "2025-01-01T00:00:00+07:00"},
      "csm00001__": {"amount": 1}})"));
  EXPECT_FALSE(merged->ContainsKey("cos00001__"));
  EXPECT_EQ(merged->At("fur00001__")->amount, 5);
  EXPECT_TRUE(merged->ContainsKey("cos00002__")) << "an id not owned is added whatever its amount";
  // Being in the merged map is not the same as being available: this id was added with amount 0
  // and an ended rent, so the query by category still denies it.
  EXPECT_FALSE(inventory_.ContainItem(ItemCategory::avatar, "cos00002__"));
  EXPECT_TRUE(inventory_.ContainItem(ItemCategory::consume, "csm00001__"));
  // The map given to this first merge keeps its two entries and its amounts, so the merge may not
  // write through to the items of the original map.
  EXPECT_EQ(owned->size(), 2u) << "the original map is not changed";
  EXPECT_EQ(owned->At("fur00001__")->amount, 1);
}

// A club adds the change to what it owns, 5 + 3 = 8, where a player would end with 3. An amount of
// 0 does not mean "add nothing": it removes the owned fur00001__ although 2 were there, and an id
// not owned with amount 0 is not added at all.
TEST_F(InventoryTest, ClubChangesAddAmounts) {
  // The club's bonus is set through a static call and not on the object. It raises the capacity
  // from 100 to 102.
  ClubInventory::SetLocalClubCapacityBonus(2);
  ClubInventory club;
  const auto merged = club.Init(Items(R"({"csm00001__": {"amount": 5}, "fur00001__": {"amount": 2}})"),
                                Items(R"({"csm00001__": {"amount": 3}, "fur00001__": {"amount": 0},
                                          "fur00002__": {"amount": 4}, "cos00001__": {"amount": 0}})"));
  EXPECT_EQ(merged->At("csm00001__")->amount, 8);
  EXPECT_FALSE(merged->ContainsKey("fur00001__"));
  EXPECT_EQ(merged->At("fur00002__")->amount, 4);
  EXPECT_FALSE(merged->ContainsKey("cos00001__"));
  EXPECT_EQ(club.GetTotalCapacity(), 102);
}

// Init erases the unknown id from the caller's own map, not only from its internal dictionary, and
// logs it once. The capture must exist before Init runs, or the line would be missed.
TEST_F(InventoryTest, ItemsWithoutMasterDataAreDroppedFromTheRecordsMap) {
  lv::test::LogCapture log;
  auto items = Items(R"({"zzz00009__": {"amount": 1}, "cos00001__": {"amount": 1}})");
  inventory_.Init(items, nullptr);
  EXPECT_FALSE(items->ContainsKey("zzz00009__"));
  EXPECT_EQ(log.Count("Cannot find masterdata for zzz00009__. Please check this item on DB!!!"), 1);
  EXPECT_EQ(inventory_.ItemInstanceDict()->size(), 1u);
}

// The id has a colour part where a plain id has nothing between its two underscores. Its category
// comes from the base item, yet the item is kept and found under its full id.
TEST_F(InventoryTest, ColouredIdsFallBackToTheirBaseItem) {
  inventory_.Init(Items(R"({"cos00001_abc123_": {"amount": 1}})"), nullptr);
  EXPECT_TRUE(inventory_.ContainItem(ItemCategory::avatar, "cos00001_abc123_"));
}

// Skill items of the current career are merged into the inventory's dictionary on every Init. The
// result of each round is the input of the next, so a grant that leaked into the returned map or
// added to an owned amount would show up after three rounds.
TEST_F(InventoryTest, CareerSkillItemsAreGrantedOnceAndOnlyInTheInventory) {
  CareerSkillData skills;
  skills.careerId = "car_0002";
  skills.tier = 1;
  // Career data names items without the closing "__" that inventory ids carry: "cos00002" is
  // granted as "cos00002__". An entry that is no item id must not stop the grants around it.
  skills.passiveItemIds = {"cos00002", "bad_id"};
  skills.activeItemIds = {"cos00001"};
  LoadCareers({skills});
  PlayerData::PlayerInfo.Career = "car_0002";
  auto items = Items(R"({"cos00001__": {"amount": 3}})");
  for (int rebuild = 0; rebuild < 3; ++rebuild) items = inventory_.Init(items, nullptr);
  EXPECT_EQ(inventory_.GetItemAmount("cos00002__"), 1);
  EXPECT_TRUE(inventory_.GetItemInstanceById("cos00002__")->isSkillItem);
  EXPECT_EQ(inventory_.GetItemAmount("cos00001__"), 3) << "an owned item does not grow with each rebuild";
  // An owned item that the career also names keeps its own amount but is flagged as a skill item
  // too.
  EXPECT_TRUE(inventory_.GetItemInstanceById("cos00001__")->isSkillItem);
  EXPECT_FALSE(items->ContainsKey("cos00002__")) << "granted items are not part of the record's map";
}

// The first Init fills the inventory without a refresh event; the event comes from the second one
// on. Items whose ids are not among the seen ones are marked, grouped by category and then
// subtype.
TEST_F(InventoryTest, RebuildsRefreshTheBagBadgeAndNewItemsAreMarked) {
  // Seen ids are given before the first Init, so cos00001__ gets no mark and only cos00002__ is
  // new.
  inventory_.SetSeenBagItemIds({"cos00001__"});
  inventory_.Init(Items(R"({"cos00001__": {"amount": 1}, "cos00002__": {"amount": 1}})"), nullptr);
  EXPECT_EQ(badges_.bagRefreshes, 0);
  inventory_.Init(inventory_.ItemInstanceDict(), nullptr);
  EXPECT_EQ(badges_.bagRefreshes, 1);
  const auto& marks = inventory_.NotiBagItemDict();
  ASSERT_TRUE(marks.contains(ItemCategory::avatar));
  EXPECT_EQ(marks.at(ItemCategory::avatar).at(ItemSubtype::hat), std::vector<std::string>{"cos00002__"});
  const CategoryData hat(ItemCategory::avatar, ItemType::costume, ItemSubtype::hat);
  EXPECT_TRUE(inventory_.RemoveNotiItem(hat, "cos00002__"));
  // The second removal finds no mark and returns false, and it must not raise OnBagItemSeen again:
  // the recorder below holds the id once.
  EXPECT_FALSE(inventory_.RemoveNotiItem(hat, "cos00002__"));
  EXPECT_EQ(badges_.saved, std::vector<std::string>{"cos00002__"});
  // Removing the last mark also removes the subtype and category entries around it, so empty() is
  // enough to ask whether anything is marked.
  EXPECT_TRUE(inventory_.NotiBagItemDict().empty());
  inventory_.Init(inventory_.ItemInstanceDict(), nullptr);
  EXPECT_TRUE(inventory_.NotiBagItemDict().empty()) << "a seen item stays seen after the next rebuild";
  EXPECT_EQ(inventory_.SeenBagItemIds(), (std::vector<std::string>{"cos00001__", "cos00002__"}));
}

// A refused removal hands back a callback that shows the reason; nothing pops up until it is
// called. The checks have an order: cos00001__ is both worn and locked, and the worn reason wins.
TEST_F(InventoryTest, RemovalChecksGiveTheirReason) {
  PlayerData::AvatarData = std::make_shared<AvatarData>();
  PlayerData::AvatarData->costumes.Set(ItemSubtype::hat, "cos00001__");
  inventory_.Init(Items(R"({"cos00001__": {"amount": 1, "isLocked": true}, "cos00002__": {"amount": 1, "isLocked": true},
                            "cos00003__": {"amount": 1}, "fur00001__": {"amount": 0}})"),
                  nullptr);
  struct Case {
    const char* id;
    bool removable;
    const char* messageKey;
  };
  for (const Case& c : std::vector<Case>{{"cos00001__", false, "alert_item_is_equipped_specific"},
                                         {"cos00002__", false, "item_locked_specific"},
                                         {"fur00001__", false, "alert_item_amount_not_enough"},
                                         {"cos00003__", true, nullptr}}) {
    SCOPED_TRACE(c.id);
    // Popups pile up in the fixture, so they are cleared for each case to make the count of one
    // below meaningful.
    popups_.clear();
    std::function<void()> callback;
    EXPECT_EQ(inventory_.CanBeRemoved(c.id, callback), c.removable);
    if (!c.messageKey) {
      // A removable item leaves the callback empty, so callers can test it before calling.
      EXPECT_FALSE(callback);
      continue;
    }
    // Calling an empty std::function would throw, so the test stops here if no reason was given.
    ASSERT_TRUE(callback);
    callback();
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_NE(popups_[0].message.find(c.messageKey), std::string::npos);
    // The title is shown without an argument, so its placeholder remains in the text.
    EXPECT_EQ(popups_[0].title, "<alert_cannot_remove_items:{0}>");
  }
}

// A change merged into the map the last merge gave (applied in place where it can be) against the
// same change merged into a copy of that map (always a rebuild): the maps, the bag lists, the
// markers, the badge refreshes and the log lines are the same.
struct MergeCase {
  const char* name;
  const char* owned;
  const char* change;
  bool career = false;      // a career granting "cos00002__" (not owned) and "cos00001__"
  // May be negative, which sets the clock back before the change is merged.
  int hoursLater = 0;       // the clock moves on between the first merge and the change
  bool inPlace = true;      // the change is applied to the given map itself
};

// Everything a player of the inventory can observe, as text.
struct InventoryView {
  // `merged` is the map Init returned and `items` the inventory's own dictionary; they differ when
  // a career grants items.
  std::string merged, items, bags, bagIds, marks;
  int refreshes = 0, updates = 0;
  std::vector<std::string> logs;
  // Compares every field, the log lines included, so a field added later takes part without
  // further work.
  bool operator==(const InventoryView&) const = default;
};

// Writes entries in the map's own order, so two maps with equal content in a different order give
// different texts. The rent mark is judged by the fixed test time and not by a clock that a case
// has moved.
std::string Describe(const ItemInstanceMap& map) {
  std::string text;
  for (const auto& [id, item] : map) {
    text += id + "=" + item->ItemId + ":" + std::to_string(item->amount) + (item->isSkillItem ? ":skill" : "") +
            (item->rentEndAt > TestNow() ? ":rent" : "") + " ";
  }
  return text;
}

// GoogleTest finds this by argument type and uses it to print both views when they differ.
void PrintTo(const InventoryView& view, std::ostream* out) {
  *out << "\n merged " << view.merged << "\n items " << view.items << "\n bags " << view.bags << "\n ids " << view.bagIds
       << "\n marks " << view.marks << "\n refreshes " << view.refreshes << " updates " << view.updates;
  for (const auto& line : view.logs) *out << "\n log " << line;
}

// Merges `change` into the map a first merge of `owned` gave; a copy of that map when `rebuild`.
InventoryView MergeOnce(const MergeCase& c, bool rebuild, bool& inPlace) {
  // Each run gets its own inventory, so the two runs of a case cannot affect each other through
  // it.
  PlayerInventory inventory;
  InventoryView view;
  inventory.OnBagItemsRebuilt.Add([&] { ++view.refreshes; });
  inventory.OnInventoryUpdated.Add([&](const ItemInstanceMap&) { ++view.updates; });
  inventory.SetSeenBagItemIds({"fur00001__"});
  auto first = inventory.Init(std::make_shared<ItemInstanceMap>(lv::json::Parse<ItemInstanceMap>(c.owned)),
                              std::make_shared<ItemInstanceMap>());
  // The copy has the same content at another address, so the inventory cannot take it for the map
  // it returned before and has to rebuild.
  if (rebuild) first = std::make_shared<ItemInstanceMap>(*first);
  // Moves the clock only after the first merge: a rent until 13:00 runs during that merge and, two
  // hours later, is over when the change arrives.
  if (c.hoursLater) TimeUtils::SetServerTime(TestNow() + lv::TimeSpan::FromHours(c.hoursLater));
  std::shared_ptr<ItemInstanceMap> merged;
  {
    // Lives only for the second merge, so messages of the first one do not enter the view.
    lv::test::LogCapture logs;
    // Kept because `first` is moved from in the next statement; afterwards only the address is
    // compared.
    const ItemInstanceMap* given = first.get();
    merged = inventory.Init(std::move(first),
                            std::make_shared<ItemInstanceMap>(lv::json::Parse<ItemInstanceMap>(c.change)));
    inPlace = merged.get() == given;
    for (const auto& line : logs.Lines()) view.logs.push_back(line.text);
  }
  // Both runs are read with the clock back at the test time, and the next run starts from there
  // too.
  TimeUtils::SetServerTime(TestNow());
  view.merged = Describe(*merged);
  view.items = Describe(*inventory.ItemInstanceDict());
  for (ItemCategory category : {ItemCategory::avatar, ItemCategory::furniture, ItemCategory::consume,
                                ItemCategory::material, ItemCategory::etc}) {
    // The separator is written for empty categories as well, so an item that lands in the wrong
    // list changes the text.
    view.bags += "|";
    for (const auto& item : inventory.GetItemInstanceListByItemCategory(category)) {
      view.bags += item->ItemId + ":" + std::to_string(item->amount) + " ";
    }
  }
  for (const auto& id : inventory.BagItemIds()) view.bagIds += id + " ";
  for (const auto& [category, bySubtype] : inventory.NotiBagItemDict()) {
    for (const auto& [subtype, ids] : bySubtype) {
      view.marks += std::to_string(static_cast<int>(category)) + "/" + std::to_string(static_cast<int>(subtype)) + ":";
      for (const auto& id : ids) view.marks += id + " ";
    }
  }
  return view;
}

// Runs each case twice and requires equal views, then checks which way was taken. Changed amounts,
// removals and plain additions are applied in place. A rebuild is expected when an id already in
// the map enters a bag list, when a rent ended since the last merge, when the clock went back, and
// when a change adds an item beside a granted one, makes the granted item owned or removes a skill
// item.
TEST_F(InventoryTest, MergingInPlaceGivesWhatARebuildGives) {
  constexpr const char* kOwned = R"({"cos00001__": {"amount": 1}, "fur00001__": {"amount": 2},
      "csm00001__": {"amount": 5}, "skn00001__": {"amount": 1}, "fur00002__": {"amount": 1}})";
  // The rent ended before the first merge, so cos00003__ stands in the map but in no bag list.
  constexpr const char* kWithEnded = R"({"cos00001__": {"amount": 1}, "fur00001__": {"amount": 2},
      "cos00003__": {"amount": 0, "rentEndAt": "2025-01-15T11:00:00+07:00"}})";
  // The rent ends an hour after the test time: still running with an unmoved clock, over in the
  // case that moves it by two hours.
  constexpr const char* kWithRent = R"({"cos00001__": {"amount": 1}, "fur00001__": {"amount": 2},
      "cos00003__": {"amount": 0, "rentEndAt": "2025-01-15T13:00:00+07:00"}})";
  const std::vector<MergeCase> cases = {
      {"amount changed", kOwned, R"({"fur00001__": {"amount": 4}})"},
      {"added to a bag list", kOwned, R"({"cos00002__": {"amount": 1}})"},
      {"added in no bag list", kOwned, R"({"cos00003__": {"amount": 0}})"},
      {"added by rent", kOwned, R"({"cos00003__": {"amount": 0, "rentEndAt": "2025-01-16T00:00:00+07:00"}})"},
      {"removed", kOwned, R"({"csm00001__": {"amount": 0}, "skn00001__": {"amount": 0}})"},
      {"out of the bag lists, kept", kOwned, R"({"fur00002__": {"amount": 0, "rentEndAt": "2025-01-15T12:00:00+07:00"}})"},
      {"into the bag lists where it stands", kWithEnded, R"({"cos00003__": {"amount": 1}})", false, 0, false},
      {"from owned to rented", kOwned, R"({"cos00001__": {"amount": 0, "rentEndAt": "2025-01-16T00:00:00+07:00"}})"},
      {"without a master record", kOwned, R"({"zzz00001__": {"amount": 1}, "fur00001__": {"amount": 3}})"},
      {"several at once", kOwned, R"({"cos00002__": {"amount": 2}, "fur00001__": {"amount": 0},
          "csm00001__": {"amount": 7}, "cos00003__": {"amount": 1}})"},
      {"a rent ended since", kWithRent, R"({"fur00001__": {"amount": 3}})", false, 2, false},
      {"a rent still running", kWithRent, R"({"fur00001__": {"amount": 3}})", false, 0, true},
      {"the clock set back", kOwned, R"({"fur00001__": {"amount": 3}})", false, -2, false},
      {"skill item's amount changed", kOwned, R"({"cos00001__": {"amount": 4}})", true},
      {"added before a granted item", kOwned, R"({"cos00003__": {"amount": 1}})", true, 0, false},
      {"granted item owned", kOwned, R"({"cos00002__": {"amount": 1}})", true, 0, false},
      {"skill item removed", kOwned, R"({"cos00001__": {"amount": 0}})", true, 0, false},
      {"other items beside the granted ones", kOwned, R"({"fur00002__": {"amount": 0}, "csm00001__": {"amount": 2}})",
       true},
  };
  CareerSkillData skills;
  skills.careerId = "car_0002";
  skills.tier = 1;
  skills.passiveItemIds = {"cos00002"};
  skills.activeItemIds = {"cos00001"};
  LoadCareers({skills});
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The career record stays loaded for the whole test; this id alone decides whether a case has
    // granted items.
    PlayerData::PlayerInfo.Career = c.career ? "car_0002" : "";
    bool inPlace = false;
    bool rebuilt = false;
    const InventoryView merged = MergeOnce(c, false, inPlace);
    const InventoryView expected = MergeOnce(c, true, rebuilt);
    EXPECT_EQ(merged, expected);
    EXPECT_EQ(inPlace, c.inPlace);
    // If the copy were also changed in place, the comparison above would test the same path twice
    // and prove nothing.
    EXPECT_FALSE(rebuilt);
  }
}

// State outside the two maps also decides whether a merge may work in place. New seen ids after
// the last merge force a rebuild, or the old marks of cos00001__ and cos00002__ would remain
// beside the new one.
TEST_F(InventoryTest, NewSeenItemsOrACareerChangeRebuildTheBagLists) {
  auto items = inventory_.Init(Items(R"({"cos00001__": {"amount": 1}, "cos00002__": {"amount": 1}})"), nullptr);
  inventory_.SetSeenBagItemIds({"cos00001__", "cos00002__"});
  const ItemInstanceMap* given = items.get();
  items = inventory_.Init(std::move(items), Items(R"({"cos00003__": {"amount": 1}})"));
  EXPECT_NE(items.get(), given);
  const auto& marks = inventory_.NotiBagItemDict();
  ASSERT_TRUE(marks.contains(ItemCategory::avatar));
  EXPECT_EQ(marks.at(ItemCategory::avatar).at(ItemSubtype::hat), std::vector<std::string>{"cos00003__"});

  CareerSkillData skills;
  skills.careerId = "car_0002";
  skills.tier = 1;
  skills.passiveItemIds = {"fur00002"};
  LoadCareers({skills});
  // Switching the career between two merges has to bring in its item although the change itself
  // names only cos00003__.
  PlayerData::PlayerInfo.Career = "car_0002";
  items = inventory_.Init(std::move(items), Items(R"({"cos00003__": {"amount": 2}})"));
  EXPECT_TRUE(inventory_.ContainItem(ItemCategory::furniture, "fur00002__")) << "the new career's item is granted";
  EXPECT_EQ(inventory_.GetItemAmount("cos00003__"), 2);
}

}  // namespace
}  // namespace Lumaville::test

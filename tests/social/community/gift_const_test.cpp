// The gift definitions against the embedded world and its master data: what each purpose offers
// and shows, how an opener's payload sets the exchange, the NPC gift and the exchange requests
// with their refusals, and the points bar's values.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/client_town.hpp"
#include "world/match/match_fixture.hpp"
#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "social/community/gift_const.hpp"
#include "social/community/gift_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

using Target = GiftConst::eGiftTarget;
using Exchange = GiftConst::EventEvchangeDataDefine;

// category, group count, category id, group, confirm, success, header, achievement type.
std::vector<std::string> ExchangePayload(std::string groupCount, std::string group, std::string type = "Event",
                                         std::string category = "EventRefill0107") {
  // The exchange reads these eight entries by position, so their order is part of the contract.
  // The category id and the group together pick the exchange records, such as exc_event00003_1_02
  // for group 1.
  return {std::move(category), std::move(groupCount), "event00003", std::move(group), "confirm_send_pineapple",
          "send_pineapple_success", "send_pineapple", std::move(type)};
}

// The gift definitions, the game database, the hooks and the clock are shared by the whole
// process. SetUp and TearDown therefore bracket each test with resets, or an exchange opened in
// one test would still be set in the next.
class GiftDefinitions : public lv::test::MatchFixture {
 protected:
  // Seeds the world before SetUp runs, because LoadAllGameData there reads the master data back
  // from it.
  GiftDefinitions() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }

  void SetUp() override {
    GiftConst::ResetForTests();
    // The points of the NPCs and the exchanges come through the client's doors, as in the client.
    HandClientTown();
    // A fixed server time keeps anything dated in the master data independent of the day the tests
    // run.
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
    // Both hooks have to be in place before the load, which goes through them. If the load fails,
    // the assertion leaves SetUp early and the test body does not run.
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    LoadPlayer();
  }

  void TearDown() override {
    TakeBackClientTown();
    GiftConst::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    TimeUtils::ResetForTests();
    MatchFixture::TearDown();
  }

  // Copies the player's record from the world's storage into the client's PlayerData without a
  // client request. Any test that writes to the record directly must call this afterwards, or the
  // client keeps its old view.
  void LoadPlayer() {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(boost::json::serialize(info)));
  }
  // The player's items as the world keeps them (then loaded): id -> {amount, isLocked, rentEndAt}.
  void Hold(const boost::json::object& items) {
    WriteHeldItems(server, session.UserId, items);
    LoadPlayer();
  }
  // rentEndAt is written only when given, so an item without it counts as owned outright rather
  // than as rented with an empty end.
  static boost::json::object Item(std::int64_t amount, bool locked = false, const char* rentEnd = nullptr) {
    boost::json::object item{{"amount", amount}, {"isLocked", locked}};
    if (rentEnd) item["rentEndAt"] = rentEnd;
    return item;
  }
  // Reads the world's record, not the client's inventory, and gives 0 for an item that is not
  // there. Tests compare it with PlayerData::Inventory to see that both sides agree after a
  // request.
  std::int64_t Owned(const std::string& itemId) {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? Server::IntMember(item->as_object(), "amount") : 0;
  }
  // Keeps the order of the items, so the comparisons of offers also check their order.
  static std::vector<std::string> Ids(const std::vector<ItemInstance>& items) {
    std::vector<std::string> ids;
    for (const ItemInstance& item : items) ids.push_back(item.ItemId);
    return ids;
  }
  // RetrieveDataMethod returns a function, hence the second call. It belongs to the purpose opened
  // last, so Open has to come first.
  std::vector<std::string> Offered() { return Ids(GiftConst::DataDefine->RetrieveDataMethod()()); }
  // Not for Friends, whose GetGiftPoint is null.
  std::optional<GiftConst::GiftPointData> Points() { return Await(GiftConst::DataDefine->GetGiftPoint()()); }
  // Puts the item id in front of the opener's payload, as the request expects, and calls the
  // request directly. That skips the callbacks of OnConfirm and shows the plain result. Friends
  // have no request method, so this serves NPCs and exchanges.
  bool Send(const std::string& itemId, std::int32_t amount) {
    std::vector<std::string> input{itemId};
    input.insert(input.end(), GiftConst::CustomPayload.begin(), GiftConst::CustomPayload.end());
    return Await(GiftConst::DataDefine->RequestMethod()(input, amount));
  }
};

TEST_F(GiftDefinitions, EachPurposeHasItsOwnTexts) {
  struct Row {
    Target target;
    const char* confirm;
    const char* success;
    std::int32_t maxAmount;
    bool points;
    TooltipType tooltip;
    bool request;
  };
  const Row rows[] = {
      {Target::Friends, "community_sendGift_confirm_item", "community_sendGift_success", 10000, false,
       TooltipType::Unknown, false},
      {Target::NPCs, "npc_sendGift_confirm_item", "npc_sendGift_success", 10000, true, TooltipType::Gift, true},
      {Target::EventExchange, "", "", 1000, true, TooltipType::Unknown, true},
  };
  for (const Row& row : rows) {
    // No payload reaches the exchange here, so it shows its values after the reset: empty confirm
    // and success ids, while the header falls back to send_gift.
    GiftConst::Open(row.target, std::nullopt);
    const GiftConst::GiftDataDefine& define = *GiftConst::DataDefine;
    // Each purpose has one lasting definition object. Values set on it by one Open are still there
    // at the next, which the exchange payload test depends on.
    EXPECT_EQ(&define, &GiftConst::GiftDataDefines(row.target));
    EXPECT_EQ(GiftConst::GiftTarget, row.target);
    EXPECT_EQ(define.ConfirmDescId(), row.confirm) << static_cast<int>(row.target);
    EXPECT_EQ(define.NotiMessageOnSuccessId(), row.success) << static_cast<int>(row.target);
    EXPECT_EQ(define.HeaderAndButtonLocalizeKey(), "send_gift") << static_cast<int>(row.target);
    EXPECT_EQ(define.MaxSendAmount(), row.maxAmount) << static_cast<int>(row.target);
    EXPECT_EQ(define.IsSetPoint(), row.points) << static_cast<int>(row.target);
    // A purpose without points or a request returns a null function, so callers have to check
    // before calling it.
    EXPECT_EQ(define.GetGiftPoint() != nullptr, row.points) << static_cast<int>(row.target);
    EXPECT_EQ(define.GetTooltipType(), row.tooltip) << static_cast<int>(row.target);
    EXPECT_EQ(define.RequestMethod() != nullptr, row.request) << static_cast<int>(row.target);
    // No payload is one empty text.
    EXPECT_EQ(GiftConst::CustomPayload, std::vector<std::string>{""});
  }
  // The friend confirm step is the opener's.
  EXPECT_FALSE(GiftConst::Friends().OnConfirmSendGift());
  // The handler is null until an opener sets it, and OnConfirmSendGift has to be asked again
  // afterwards to return the new one.
  int confirmed = 0;
  GiftConst::FriendGiftDataDefine::OnConfirmGiftFriend = [&](std::shared_ptr<const RawItemData>, GiftConst::RefreshAction) {
    ++confirmed;
  };
  GiftConst::Friends().OnConfirmSendGift()(nullptr, nullptr);
  EXPECT_EQ(confirmed, 1);
}

TEST_F(GiftDefinitions, TheExchangePayloadSetsTheExchangeOnlyWhenItIsWholeAndReads) {
  // This valid payload is the baseline for the refused ones below. Its category, group count,
  // group and type all differ from theirs, so a value taken over from a refused payload would
  // show.
  GiftConst::Open(Target::EventExchange, ExchangePayload("2", "1", "Server", "EventGoldenPie2506"));
  Exchange& exchange = GiftConst::Exchange();
  EXPECT_EQ(exchange.Category(), AchievementCategory::EventGoldenPie2506);
  EXPECT_EQ(exchange.GroupCount(), 2);
  EXPECT_EQ(exchange.CategoryId(), "event00003");
  EXPECT_EQ(exchange.GroupId(), "1");
  EXPECT_EQ(exchange.GroupIdInt(), 1);
  EXPECT_EQ(exchange.ConfirmDescId(), "confirm_send_pineapple");
  EXPECT_EQ(exchange.NotiMessageOnSuccessId(), "send_pineapple_success");
  EXPECT_EQ(exchange.HeaderAndButtonLocalizeKey(), "send_pineapple");
  EXPECT_EQ(exchange.GetAchievementType(), Exchange::AchievementType::Server);

  struct Case {
    const char* name;
    std::vector<std::string> payload;
    const char* logged;
  };
  std::vector<std::string> seven = ExchangePayload("3", "2");
  seven.pop_back();
  // Each payload is wrong in one place and valid elsewhere. With "3" and "2b" the group count
  // reads well, yet it must stay 2: everything has to be read before anything is set.
  const Case cases[] = {
      {"seven entries", seven, nullptr},
      {"a group count that is no number", ExchangePayload("two", "2"), "the group count \"two\" is no number"},
      {"a group that is no number", ExchangePayload("3", "2b"), "the group \"2b\" is no number"},
      {"an unknown achievement type", ExchangePayload("3", "2", "Club"), "neither Event nor Server"},
  };
  for (const Case& c : cases) {
    lv::test::LogCapture log;
    GiftConst::Open(Target::EventExchange, c.payload);
    // The raw payload is kept even when the exchange refuses it, so CustomPayload and the
    // exchange's own values can differ after such an Open.
    EXPECT_EQ(GiftConst::CustomPayload, c.payload) << c.name;
    EXPECT_EQ(exchange.GroupCount(), 2) << c.name;
    EXPECT_EQ(exchange.GroupId(), "1") << c.name;
    EXPECT_EQ(exchange.Category(), AchievementCategory::EventGoldenPie2506) << c.name;
    EXPECT_EQ(exchange.GetAchievementType(), Exchange::AchievementType::Server) << c.name;
    EXPECT_EQ(exchange.HeaderAndButtonLocalizeKey(), "send_pineapple") << c.name;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
  }
  // An unknown category text is the player category.
  GiftConst::Open(Target::EventExchange, ExchangePayload("1", "1", "Event", "NoSuchCategory"));
  // An unknown category does not refuse the payload. The category becomes Player and the other
  // entries are still taken over, as the type shows by going from Server to Event.
  EXPECT_EQ(exchange.Category(), AchievementCategory::Player);
  EXPECT_EQ(exchange.GetAchievementType(), Exchange::AchievementType::Event);
}

TEST_F(GiftDefinitions, EachPurposeOffersItsOwnItems) {
  // The same five holdings serve two purposes. The friend list ignores them: it names 15 catalogue
  // items, and the held mat00003__ and mat00071__ are not among them. The NPC list starts from
  // them and keeps only mat00002__.
  Hold({{"mat00002__", Item(5)},
        {"mat00001__", Item(3)},
        {"mat00071__", Item(4)},
        {"mat00003__", Item(2)},
        {"con00001__", Item(1)}});
  // Friends: the catalogue's giftable items but avatar ones (the giftable cht10001__ and
  // cht20002_ff6699_), owned or not.
  GiftConst::Open(Target::Friends, std::nullopt);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"eis00002__", "fiw00002_a3c4f3_", "fit00001__", "fis00001__",
                                                 "fid00001__", "fip00001__", "con00001__", "con00002__",
                                                 "ccf00001__", "mat00001__", "mat00002__", "eis00096__",
                                                 "ccf00002__", "con00004__", "con00035__"}));
  // NPCs: owned materials, not the excepted one, not tier 0.
  GiftConst::Open(Target::NPCs, std::vector<std::string>{"npc001"});
  EXPECT_EQ(Offered(), std::vector<std::string>{"mat00002__"});
  // A rented material is not offered either.
  Hold({{"mat00002__", Item(5, false, "2099-01-01T00:00:00+07:00")}});
  // The rent runs until 2099, long after the fixed server time, so it is the rent itself and not
  // its expiry that keeps the item out.
  EXPECT_TRUE(Offered().empty());

  // The exchange: the owned cost items of the group, each mapped to the record read last.
  Hold({{"mat00002__", Item(5)}, {"mat00003__", Item(2)}});
  GiftConst::Open(Target::EventExchange, ExchangePayload("1", "1"));
  EXPECT_EQ(Offered(), std::vector<std::string>{"mat00002__"});
  // The mapping covers every cost item of the group, owned or not: mat00001__ is no longer held
  // but still has its record. mat00003__ is a cost of group 2 and so has none here.
  const auto& mapped = GiftConst::Exchange().MappedItems();
  EXPECT_EQ(mapped.at("mat00002__"), "exc_event00003_1_02");
  EXPECT_EQ(mapped.at("mat00001__"), "exc_event00003_1_02");
  EXPECT_FALSE(mapped.contains("mat00003__"));
  GiftConst::Open(Target::EventExchange, ExchangePayload("1", "2"));
  EXPECT_EQ(Offered(), std::vector<std::string>{"mat00003__"});
}

TEST_F(GiftDefinitions, AnNpcGiftRaisesTheRelationshipShownInThePointsBar) {
  Hold({{"mat00002__", Item(20)}});
  GiftConst::Open(Target::NPCs, std::vector<std::string>{"npc001"});
  std::optional<GiftConst::GiftPointData> before = Points();
  ASSERT_TRUE(before);
  EXPECT_EQ(before->Point, 0);
  EXPECT_EQ(before->MaxPoint, 300);

  int finished = 0;
  int refreshed = 0;
  GiftConst::OnSendGiftSuccess = [&] { ++finished; };
  // Four of the 20 items are sent, leaving 16, and the relationship rises from 0 to 40, which is
  // 10 points for each. The client's inventory must show 16 too, without LoadPlayer being called.
  Await(GiftConst::OnConfirm("mat00002__", [&] { ++refreshed; }, 4));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(Owned("mat00002__"), 16);
  const std::optional<GiftConst::GiftPointData> after = Points();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->Point, 40);
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("mat00002__"), 16);

  // A refused gift changes nothing, and the screen still refreshes.
  Await(GiftConst::OnConfirm("mat00002__", [&] { ++refreshed; }, 17));
  EXPECT_EQ(refreshed, 2);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(Owned("mat00002__"), 16);
  // 17 is one more than the 16 held. Sent directly, the refusal comes back as false, which the
  // callbacks of OnConfirm do not tell.
  EXPECT_FALSE(Send("mat00002__", 17));
}

TEST_F(GiftDefinitions, NoPointsForAnNpcWithoutARelationship) {
  // The empty text is what Open leaves when there is no payload. Both cases give no value at all,
  // unlike an exchange without achievements, which gives 0 of 0.
  for (const std::vector<std::string>& payload : {std::vector<std::string>{"npc999"}, std::vector<std::string>{""}}) {
    GiftConst::Open(Target::NPCs, payload);
    EXPECT_FALSE(Points()) << payload[0];
  }
}

TEST_F(GiftDefinitions, AnExchangeTradesTheMappedRecordOrNothing) {
  Hold({{"mat00002__", Item(7)}, {"mat00001__", Item(2)}});
  GiftConst::Open(Target::EventExchange, ExchangePayload("1", "1"));
  // Both cost items are held, so both are offered, though they lead to the same record.
  ASSERT_EQ(Offered().size(), 2u);
  const std::int64_t cups = Owned("con00001__");
  // mat00002__ maps to the second record: 2 of it and 1 mat00001__ for one potion.
  EXPECT_TRUE(Send("mat00002__", 2));
  EXPECT_EQ(Owned("mat00002__"), 3);
  EXPECT_EQ(Owned("mat00001__"), 0);
  EXPECT_EQ(Owned("con00001__"), cups + 2);
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("mat00002__"), 3);
  // The costs are short now: refused, nothing changes.
  EXPECT_FALSE(Send("mat00002__", 1));
  EXPECT_EQ(Owned("mat00002__"), 3);
  // An item of no exchange of the group sends nothing.
  const std::size_t requests = server.RequestLog().size();
  // con00001__ is what the exchange gives, not a cost, so it has no mapped record. The client
  // refuses it by itself, and the request log must not grow.
  EXPECT_FALSE(Send("con00001__", 1));
  EXPECT_EQ(server.RequestLog().size(), requests);
}

TEST_F(GiftDefinitions, ExchangePointsComeFromTheGroupsAchievements) {
  Server::PlayerRecords records(server);
  boost::json::object info = records.Read(session.UserId);
  // Sets the spent amount in the world's record, which the client sees only after LoadPlayer.
  Server::ObjectMember(Server::ObjectMember(info, "quest"), "achievementStats")["currency02"] = 40;
  records.Write(session.UserId, info);
  LoadPlayer();
  struct Case {
    const char* groupCount;
    const char* group;
    std::int64_t point;
    std::int64_t maxPoint;
  };
  // EventRefill0107's event achievements spend currency02 in steps up to 600, the first at 100: one
  // group holds them all, the first of two groups the first step.
  const Case cases[] = {{"1", "1", 40, 600}, {"0", "1", 0, 0}, {"1", "2", 0, 0}, {"2", "1", 40, 100}};
  for (const Case& c : cases) {
    GiftConst::Open(Target::EventExchange, ExchangePayload(c.groupCount, c.group));
    const std::optional<GiftConst::GiftPointData> points = Points();
    ASSERT_TRUE(points);
    EXPECT_EQ(points->Point, c.point) << c.groupCount << " groups, group " << c.group;
    EXPECT_EQ(points->MaxPoint, c.maxPoint) << c.groupCount << " groups, group " << c.group;
  }
}

TEST_F(GiftDefinitions, ThePointsBarIsEmptyForAMaximumOfZero) {
  struct Case {
    GiftConst::GiftPointData data;
    float fill;
    const char* text;
  };
  // The points are capped at the maximum before they are shown: 300 of 200 fills the bar and reads
  // 200/200, and 5 of 0 reads 0/0. A maximum of 0 has to give a fill of 0 without dividing by it.
  // Thousands are set off with a comma.
  const Case cases[] = {
      {{0, 0}, 0.0f, "0/0"},
      {{5, 0}, 0.0f, "0/0"},
      {{50, 200}, 0.25f, "50/200"},
      {{300, 200}, 1.0f, "200/200"},
      {{1500, 3000}, 0.5f, "1,500/3,000"},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(GiftConst::PointFill(c.data), c.fill) << c.text;
    EXPECT_EQ(GiftConst::PointText(c.data), c.text);
  }
}

}  // namespace
}  // namespace Lumaville::test

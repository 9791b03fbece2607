#pragma once
// FirebaseAnalyticsManager: the one gateway through which the game reports usage to the analytics
// service: the start-up funnel, sign-in errors, content download results, tutorials, screens and
// the use of features. Event names are the member names of EventType; many events carry as their
// value the member name of EventCountType. Without an installed service every call is a no-op.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/analytics.hpp"

namespace Lumaville {

class SlotList;

// The custom parameter keys (the standard ones are the service's own).
struct CustomParameterNames {
  static constexpr std::string_view MainEventId = "main_event_id";
  static constexpr std::string_view TutorialStart = "tutorial_start";
  static constexpr std::string_view TutorialEnd = "tutorial_end";
  static constexpr std::string_view Environment = "environment";
  static constexpr std::string_view Star = "star";
  static constexpr std::string_view Moon = "moon";
  static constexpr std::string_view Candy = "candy";
  static constexpr std::string_view TicketUsed = "ticket";
  static constexpr std::string_view ColorId = "color";
  static constexpr std::string_view TimeSec = "time_sec";
};

class FirebaseAnalyticsManager {
 public:
  using Parameter = lv::services::analytics::Parameter;

  // The event names, sent exactly as the members are spelled.
  enum class EventType : std::int32_t {
    Initialize = 0, Tutorial = 1, Craft = 2, GameDataBaseInitializeTime = 3, Travel = 4, Shop = 5,
    ShopTarn = 6, ShopAppearance = 7, ShopCostume = 8, Gacha = 9, Exchange = 10, ActivityGame = 11,
    GiftNpc = 12, GiftFriend = 13, EventExchange = 14, Fusion = 15, ActiveCareer = 16,
    AdvanceCraft = 17, ClaimReward = 18, ClaimEventAchievement = 19, Consume = 20, Sell = 21,
    NpcDailyReward = 22, ArcadeGame = 23, Plant = 24, Interact = 25, Club = 26, RingBell = 27,
    Compliment = 28, Workboard = 29, ExternalGame = 30, OpenNode = 31, Marry = 32,
    ChangeCostume = 33, RentWorkbaord = 34, StartWorkbaord = 35, FinishWorkbaord = 36, Action = 37,
    Face_emote = 38, Sticker = 39, Megaphone = 40, Pop = 41, AddFriend = 42, Follow = 43,
    OnsenEnter = 44, BagCap = 45, BagCapClub = 46, PurchasFloor = 47, PurchasFloorClub = 48,
    RenamePlayer = 49, RenameClub = 50, Divorce = 51, PurchaseStorePack = 52
  };

  // The step or action of a feature, sent as an event's value.
  enum class EventCountType : std::int32_t {
    SplashScene = 0, StartScene = 1, SignIn = 2, CreateCharacter = 3, GotoMaingame = 4,
    MaingameScene = 5, CheckPromptGameStart = 6, EndPromptGameStart = 7, StartKKR = 8,
    LeaveKKR = 9, EndKKR = 10, StartSpyfall = 11, LeaveSpyfall = 12, EndSpyfall = 13,
    StartUBT = 14, LeaveUBT = 15, EndUBT = 16, LoveActivity = 17, MarryEngageAccept = 18,
    MarryRegisAccept = 19, CreateWedding = 20, WeddingAccept = 21, Seed = 22, SeedAll = 23,
    Water = 24, WaterAll = 25, Harvest = 26, SystemHarvest = 27, HarvestAll = 28, Clear = 29,
    ClearAll = 30, SweepLeaves = 31, Bed = 32, MassageChair = 33, Treadmil = 34, Radio = 35,
    Set = 36, Fill = 37, Craft = 38, Claim = 39, Clean = 40, Abandon = 41, Create = 42,
    Disband = 43, Join = 44, Reject = 45, Approve = 46, Kick = 47, Leave = 48, Promote = 49,
    Demote = 50, UpdateDetail = 51, Upgrade = 52, Donate = 53, CheckIn = 54, Discard = 55,
    CancelJoin = 56, GachaClub = 57
  };

  // The service events go to (null: none, every call does nothing). The service must outlive it.
  static void SetService(lv::services::analytics::AnalyticsService* service);
  static lv::services::analytics::AnalyticsService* Service();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  static std::string Name(EventType type);
  static std::string Name(EventCountType type);

  // ---- set-up and user
  // Switches data collection on.
  static void Initialize();
  // The user id, the user property "environment", then the service's standard login event.
  static void Login(std::string userId, std::string environment);
  static void AnalyticsLogin(std::string userId, std::string environment) { Login(std::move(userId), std::move(environment)); }
  // Collection on for ordinary players, off for developer accounts.
  static void UpdateSendStatus(bool isDeveloper);

  // ---- generic events
  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, std::string_view value);
  static void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
  static void LogEvent(EventType type, EventCountType value) { LogEvent(Name(type), Name(value)); }
  static void LogEventParameters(std::string_view name, std::vector<Parameter> parameters);
  static void LogEventTimeSec(EventType type, double value);
  static void LogEventIdValue(EventType eventType, std::string itemId, std::int32_t value);

  // ---- typed events
  static void LogEventArcade(std::string gameId, std::int32_t score);
  static void LogEventEventExchange(std::string category, std::string itemId, std::string exchangeId,
                                    std::int32_t amount);
  static void LogEventEventAchievement(std::string category, std::string achievementId);
  static void LogEventReward(std::string type, std::string boardId, std::string rewardId);
  static void LogEventFusion(std::string itemId, std::string poolName, std::int32_t fusionPoint);
  static void LogEventAdvanceCraft(std::string itemId, std::string state, std::string rewardId);
  static void LogEventCraft(std::string itemId, std::int32_t useStar, std::int32_t useMoon,
                            std::int32_t useCandy);
  static void LogEventGiftFriend(std::string itemId, std::int32_t amount);
  static void LogEventGiftNpc(std::string npcId, std::string itemId, std::int32_t amount);
  static void LogEventActivityGame(std::string id, bool isFever);
  static void LogEventTravel(std::int32_t channel, std::string mapId, std::string zoneId);
  static void LogEventExchange(std::string shopId, std::string exchangeId, std::int32_t value);
  static void LogEventShop(std::string shopId, std::string itemId, std::string currency,
                           std::int64_t price, std::int32_t value);
  static void LogEventShopTarn(std::string type, std::int32_t floor, std::string currency,
                               std::int64_t price);
  static void LogEventShopAppearance(std::string shopId, std::string itemId, std::string color,
                                     std::string currency, std::int64_t price);
  static void LogEventGacha(std::string gachaId, bool isUseTicket, std::string currency,
                            std::int64_t price);
};

}  // namespace Lumaville

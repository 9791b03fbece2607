/*
 * Turns game actions into named analytics events and hands them to one process-wide service
 * pointer. A typed method packs its arguments into parameters, Send turns the EventType into its
 * text name, and LogEventParameters looks up the service and forwards the event. Login and the
 * collection switches talk to the service directly. Nothing is queued: whatever is reported while
 * no service is installed is dropped, so SetService has to come before the first call that
 * matters.
 */
#include "core/firebase_analytics_manager.hpp"

#include "core/slot_list.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include "engine/debug.hpp"

namespace Lumaville {

namespace {

namespace keys = lv::services::analytics::ParameterNames;
using Parameter = FirebaseAnalyticsManager::Parameter;

// Returns a reference to the pointer itself, so SetService writes the same variable that Service
// reads. It starts as null and does not own the service.
lv::services::analytics::AnalyticsService*& ServiceSlot() {
  static lv::services::analytics::AnalyticsService* service = nullptr;
  return service;
}

// A name's position must equal its enum value, for example ActivityGame at 11. A new member needs
// its name in the same position and a larger array size; a size without a matching name still
// compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, 53> kEventTypeNames = {
    "Initialize", "Tutorial", "Craft", "GameDataBaseInitializeTime", "Travel", "Shop", "ShopTarn",
    "ShopAppearance", "ShopCostume", "Gacha", "Exchange", "ActivityGame", "GiftNpc", "GiftFriend",
    "EventExchange", "Fusion", "ActiveCareer", "AdvanceCraft", "ClaimReward",
    "ClaimEventAchievement", "Consume", "Sell", "NpcDailyReward", "ArcadeGame", "Plant",
    "Interact", "Club", "RingBell", "Compliment", "Workboard", "ExternalGame", "OpenNode", "Marry",
    "ChangeCostume", "RentWorkbaord", "StartWorkbaord", "FinishWorkbaord", "Action", "Face_emote",
    "Sticker", "Megaphone", "Pop", "AddFriend", "Follow", "OnsenEnter", "BagCap", "BagCapClub",
    "PurchasFloor", "PurchasFloorClub", "RenamePlayer", "RenameClub", "Divorce",
    "PurchaseStorePack"};

// Follows the same position rule as the event names, with GachaClub at 57 as the last of 58. The
// tables are separate, so "Craft" stands at 38 here and at 2 above.
constexpr std::array<std::string_view, 58> kEventCountTypeNames = {
    "SplashScene", "StartScene", "SignIn", "CreateCharacter", "GotoMaingame", "MaingameScene",
    "CheckPromptGameStart", "EndPromptGameStart", "StartKKR", "LeaveKKR", "EndKKR", "StartSpyfall",
    "LeaveSpyfall", "EndSpyfall", "StartUBT", "LeaveUBT", "EndUBT", "LoveActivity",
    "MarryEngageAccept", "MarryRegisAccept", "CreateWedding", "WeddingAccept", "Seed", "SeedAll",
    "Water", "WaterAll", "Harvest", "SystemHarvest", "HarvestAll", "Clear", "ClearAll",
    "SweepLeaves", "Bed", "MassageChair", "Treadmil", "Radio", "Set", "Fill", "Craft", "Claim",
    "Clean", "Abandon", "Create", "Disband", "Join", "Reject", "Approve", "Kick", "Leave",
    "Promote", "Demote", "UpdateDetail", "Upgrade", "Donate", "CheckIn", "Discard", "CancelJoin",
    "GachaClub"};

// The member's name (the values are 0 to N-1 in order); the number for a value outside the enum.
template <std::size_t N, class E>
std::string MemberName(const std::array<std::string_view, N>& names, E value) {
  const auto index = static_cast<std::int32_t>(value);
  // The sign is tested before the cast to an unsigned index. With the event names, 11 gives
  // "ActivityGame", while 53 is past the end and gives "53" instead of reading outside the array.
  if (index < 0 || static_cast<std::size_t>(index) >= N) return std::to_string(index);
  return std::string(names[static_cast<std::size_t>(index)]);
}

void Send(FirebaseAnalyticsManager::EventType type, std::vector<Parameter> parameters) {
  // The name is a temporary string passed as a view. It lives until this call returns, so a callee
  // that needs it longer has to copy it.
  FirebaseAnalyticsManager::LogEventParameters(FirebaseAnalyticsManager::Name(type), std::move(parameters));
}

}  // namespace

void FirebaseAnalyticsManager::SetService(lv::services::analytics::AnalyticsService* service) {
  // Each method reads the slot anew, so the change applies from the next call on. The previous
  // service is neither flushed nor deleted here.
  ServiceSlot() = service;
}

lv::services::analytics::AnalyticsService* FirebaseAnalyticsManager::Service() { return ServiceSlot(); }

std::string FirebaseAnalyticsManager::Name(EventType type) { return MemberName(kEventTypeNames, type); }
std::string FirebaseAnalyticsManager::Name(EventCountType type) {
  return MemberName(kEventCountTypeNames, type);
}

void FirebaseAnalyticsManager::Initialize() {
  // Switches collection on whatever the account type, so for a developer account
  // UpdateSendStatus(true) has to run after this, not before.
  if (auto* service = Service()) service->SetAnalyticsCollectionEnabled(true);
}

void FirebaseAnalyticsManager::Login(std::string userId, std::string environment) {
  auto* service = Service();
  if (!service) return;
  // User id and environment are set first so that they are already in place when the login event
  // is logged.
  service->SetUserId(std::move(userId));
  service->SetUserProperty(std::string(CustomParameterNames::Environment), std::move(environment));
  service->LogEvent(lv::services::analytics::EventNames::kLogin);
}

void FirebaseAnalyticsManager::UpdateSendStatus(bool isDeveloper) {
  // The flag is inverted: true for a developer means collection off. The choice is not stored, so
  // a service installed later needs this call again.
  if (auto* service = Service()) service->SetAnalyticsCollectionEnabled(!isDeveloper);
}

void FirebaseAnalyticsManager::LogEvent(std::string_view name) { LogEventParameters(name, {}); }

// Files the value under the service's standard value key. The enum overload ends up here too:
// Marry with CreateWedding is sent as event "Marry" with value "CreateWedding".
void FirebaseAnalyticsManager::LogEvent(std::string_view name, std::string_view value) {
  LogEvent(name, keys::kValue, value);
}

void FirebaseAnalyticsManager::LogEvent(std::string_view name, std::string_view parameterName,
                                        std::string_view value) {
  std::vector<Parameter> parameters;
  parameters.emplace_back(parameterName, value);
  LogEventParameters(name, std::move(parameters));
}

void FirebaseAnalyticsManager::LogEventParameters(std::string_view name, std::vector<Parameter> parameters) {
  // Apart from the login event, each event passes through this line, so this one null check covers
  // the typed methods as well. Without a service the parameters already built are simply
  // discarded.
  if (auto* service = Service()) service->LogEvent(name, std::move(parameters));
}

// The value is passed on unconverted, so the caller must supply seconds: 1500 milliseconds go in
// as 1.5.
void FirebaseAnalyticsManager::LogEventTimeSec(EventType type, double value) {
  Send(type, {Parameter(CustomParameterNames::TimeSec, value)});
}

// For events that need just an item and a count; the caller picks the event type, and the number
// goes out as the quantity.
void FirebaseAnalyticsManager::LogEventIdValue(EventType eventType, std::string itemId, std::int32_t value) {
  Send(eventType, {Parameter(keys::kItemId, std::move(itemId)), Parameter(keys::kQuantity, value)});
}

void FirebaseAnalyticsManager::LogEventArcade(std::string gameId, std::int32_t score) {
  Send(EventType::ArcadeGame,
       {Parameter(CustomParameterNames::MainEventId, std::move(gameId)), Parameter(keys::kScore, score)});
}

// The exchange goes under main_event_id and the item under the item id key, unlike
// LogEventExchange, where the exchange itself takes the item id key.
void FirebaseAnalyticsManager::LogEventEventExchange(std::string category, std::string itemId,
                                                     std::string exchangeId, std::int32_t amount) {
  Send(EventType::EventExchange,
       {Parameter(keys::kItemCategory, std::move(category)), Parameter(keys::kItemId, std::move(itemId)),
        Parameter(CustomParameterNames::MainEventId, std::move(exchangeId)), Parameter(keys::kQuantity, amount)});
}

void FirebaseAnalyticsManager::LogEventEventAchievement(std::string category, std::string achievementId) {
  // Logged before Send because the strings are moved from there. The line is written even when no
  // service is installed.
  lv::engine::Debug::Log(category + " : " + achievementId);
  Send(EventType::ClaimEventAchievement,
       {Parameter(keys::kItemCategory, std::move(category)), Parameter(keys::kAchievementId, std::move(achievementId))});
}

void FirebaseAnalyticsManager::LogEventReward(std::string type, std::string boardId, std::string rewardId) {
  // Has to stay ahead of Send, which moves all three strings away.
  lv::engine::Debug::Log(type + " : " + boardId + " : " + rewardId);
  Send(EventType::ClaimReward,
       {Parameter(keys::kItemCategory, std::move(type)), Parameter(CustomParameterNames::MainEventId, std::move(boardId)),
        Parameter(keys::kItemId, std::move(rewardId))});
}

void FirebaseAnalyticsManager::LogEventFusion(std::string itemId, std::string poolName, std::int32_t fusionPoint) {
  Send(EventType::Fusion, {Parameter(keys::kItemId, std::move(itemId)), Parameter(keys::kItemCategory, std::move(poolName)),
                           Parameter(keys::kScore, std::to_string(fusionPoint))});
}

// The item being crafted is the main id here and the reward takes the item id key; the state
// travels as the category.
void FirebaseAnalyticsManager::LogEventAdvanceCraft(std::string itemId, std::string state, std::string rewardId) {
  Send(EventType::AdvanceCraft,
       {Parameter(CustomParameterNames::MainEventId, std::move(itemId)), Parameter(keys::kItemCategory, std::move(state)),
        Parameter(keys::kItemId, std::move(rewardId))});
}

// All three amounts are sent even when zero: a craft using 2 stars reports star 2, moon 0 and
// candy 0.
void FirebaseAnalyticsManager::LogEventCraft(std::string itemId, std::int32_t useStar, std::int32_t useMoon,
                                             std::int32_t useCandy) {
  Send(EventType::Craft, {Parameter(keys::kItemId, std::move(itemId)), Parameter(CustomParameterNames::Star, useStar),
                          Parameter(CustomParameterNames::Moon, useMoon), Parameter(CustomParameterNames::Candy, useCandy)});
}

void FirebaseAnalyticsManager::LogEventGiftFriend(std::string itemId, std::int32_t amount) {
  Send(EventType::GiftFriend, {Parameter(keys::kItemId, std::move(itemId)), Parameter(keys::kQuantity, amount)});
}

// Unlike LogEventGiftFriend, which does not report the receiver, this one names it under
// main_event_id.
void FirebaseAnalyticsManager::LogEventGiftNpc(std::string npcId, std::string itemId, std::int32_t amount) {
  Send(EventType::GiftNpc, {Parameter(CustomParameterNames::MainEventId, std::move(npcId)),
                            Parameter(keys::kItemId, std::move(itemId)), Parameter(keys::kQuantity, amount)});
}

void FirebaseAnalyticsManager::LogEventActivityGame(std::string id, bool isFever) {
  std::vector<Parameter> parameters{Parameter(keys::kItemCategory, std::move(id))};
  // The value parameter exists only for fever games; its absence is what marks an ordinary one.
  if (isFever) parameters.emplace_back(keys::kValue, "fever");
  Send(EventType::ActivityGame, std::move(parameters));
}

// Map and zone use the first and second category keys, and the channel number goes under the index
// key.
void FirebaseAnalyticsManager::LogEventTravel(std::int32_t channel, std::string mapId, std::string zoneId) {
  Send(EventType::Travel, {Parameter(keys::kIndex, channel), Parameter(keys::kItemCategory, std::move(mapId)),
                           Parameter(keys::kItemCategory2, std::move(zoneId))});
}

void FirebaseAnalyticsManager::LogEventExchange(std::string shopId, std::string exchangeId, std::int32_t value) {
  Send(EventType::Exchange, {Parameter(CustomParameterNames::MainEventId, std::move(shopId)),
                             Parameter(keys::kItemId, std::move(exchangeId)), Parameter(keys::kQuantity, value)});
}

// Price and quantity are sent side by side and never multiplied: price 50 with value 3 is reported
// as 50 and 3, not 150.
void FirebaseAnalyticsManager::LogEventShop(std::string shopId, std::string itemId, std::string currency,
                                            std::int64_t price, std::int32_t value) {
  Send(EventType::Shop, {Parameter(CustomParameterNames::MainEventId, std::move(shopId)),
                         Parameter(keys::kItemId, std::move(itemId)), Parameter(keys::kCurrency, std::move(currency)),
                         Parameter(keys::kPrice, price), Parameter(keys::kQuantity, value)});
}

// The floor number takes the place of an item id and is therefore converted to text, floor 3
// becoming "3".
void FirebaseAnalyticsManager::LogEventShopTarn(std::string type, std::int32_t floor, std::string currency,
                                                std::int64_t price) {
  Send(EventType::ShopTarn, {Parameter(keys::kItemCategory, std::move(type)), Parameter(keys::kItemId, std::to_string(floor)),
                             Parameter(keys::kCurrency, std::move(currency)), Parameter(keys::kPrice, price)});
}

// Like LogEventShop but with a color and without a quantity.
void FirebaseAnalyticsManager::LogEventShopAppearance(std::string shopId, std::string itemId, std::string color,
                                                      std::string currency, std::int64_t price) {
  Send(EventType::ShopAppearance,
       {Parameter(CustomParameterNames::MainEventId, std::move(shopId)), Parameter(keys::kItemId, std::move(itemId)),
        Parameter(CustomParameterNames::ColorId, std::move(color)), Parameter(keys::kCurrency, std::move(currency)),
        Parameter(keys::kPrice, price)});
}

void FirebaseAnalyticsManager::LogEventGacha(std::string gachaId, bool isUseTicket, std::string currency,
                                             std::int64_t price) {
  std::vector<Parameter> parameters{Parameter(CustomParameterNames::MainEventId, std::move(gachaId))};
  if (isUseTicket) {
    // TicketUsed serves as the value here, not as a parameter key. A draw paid without a ticket
    // carries no value parameter at all.
    parameters.emplace_back(keys::kValue, CustomParameterNames::TicketUsed);
    parameters.emplace_back(keys::kCurrency, std::move(currency));
    // The price argument is ignored for ticket draws: a call with price 300 reports 0. The
    // explicit 64-bit zero keeps the parameter the same type as in the other branch.
    parameters.emplace_back(keys::kPrice, std::int64_t{0});
  } else {
    parameters.emplace_back(keys::kCurrency, std::move(currency));
    parameters.emplace_back(keys::kPrice, price);
  }
  Send(EventType::Gacha, std::move(parameters));
}

void FirebaseAnalyticsManager::AddSlots(SlotList& list) {
  // The first lambda tells whether a service is installed and the second removes it. Neither
  // captures anything, so both stay valid however long the list keeps them.
  list.Add("`FirebaseAnalyticsManager` service", "core", "`FirebaseAnalyticsManager::SetService(env.analytics);`",
           [] { return Service() != nullptr; }, [] { SetService(nullptr); });
}

}  // namespace Lumaville

/*
 * Carries out the gift screen's purposes behind one shared hub. Open picks a definition, makes it
 * current in DataDefine and hands it the payload; the definition then supplies the item list, the
 * confirm step, the request and the points. For NPCs and exchanges the confirm step shows an
 * amount popup, whose confirmation runs OnConfirm, which sends the item id plus payload through
 * the current definition and then refreshes. The current definition, the payload and the callbacks
 * are statics, so a new opening replaces those of the last one. An exchange also depends on its
 * item list being built first, as that step fills the map its request looks up.
 */
#include "social/community/gift_const.hpp"

#include "ui_state/navigator_state.hpp"

#include <algorithm>
#include <charconv>
#include <exception>

#include "core/extensions.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/achievement_category_names.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/npc_data_container.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/community/community_town.hpp"
#include "town/gift_doors.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui_state/popup_manager.hpp"

// Counterpart of the LV_JSON_EXTERN list at the end of the header; both name the same types and
// have to change together.
LV_JSON_INSTANTIATE(Lumaville::GiftConst::GiftPointData, Lumaville::GiftConst::GiftNPCResponse,
                    Lumaville::GiftConst::GiftFriendRequest)

namespace Lumaville {

GiftConst::eGiftTarget GiftConst::GiftTarget = GiftConst::eGiftTarget::Friends;
std::vector<std::string> GiftConst::CustomPayload;
std::function<void()> GiftConst::OnSendGiftSuccess;
// Null until the first Open and after ResetForTests, which is why readers below test it and fall
// back to their own definition or value.
GiftConst::GiftDataDefine* GiftConst::DataDefine = nullptr;
GiftConst::ConfirmAction GiftConst::FriendGiftDataDefine::OnConfirmGiftFriend;

namespace {

// Accepts text that is a whole 32-bit decimal number and nothing else: "12" and "-3" read, while
// "", "12a", " 12", "+12" and a number beyond the 32-bit range give none.
std::optional<std::int32_t> ReadInt(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || rest != end || text.empty()) return std::nullopt;
  return value;
}

// The owned instance of an item the player may hand over; none when not owned. The locked-item
// message when it is locked (and none).
std::shared_ptr<ItemInstance> OwnedUnlocked(const std::shared_ptr<const RawItemData>& rawItemData) {
  // Ownership is looked up afresh at selection, because the offered list holds copies that may be
  // older than the inventory.
  if (!rawItemData) return nullptr;
  std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(rawItemData->itemId);
  if (!owned) return nullptr;
  if (owned->isLocked) {
    PopupManager::ShowMessagePopup(PopupMessageType::ItemLocked);
    return nullptr;
  }
  return owned;
}

void ShowAmountPopup(UISlideValuePopupData data, const std::string& itemId, std::int32_t owned,
                     GiftConst::RefreshAction refreshPanel) {
  data.price = 1;
  // The smaller of the owned amount and the definition's limit. With 2500 owned, an exchange
  // (limit 1000) offers up to 1000, while an NPC gift (limit 10000) offers all 2500.
  data.maxValue = std::min(owned, GiftConst::DataDefine ? GiftConst::DataDefine->MaxSendAmount() : owned);
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  // The item id and refresh action are captured by value, since the popup confirms long after this
  // call has returned. Forget starts the request without anyone waiting for it.
  data.onConfirm = [itemId, refreshPanel](std::int32_t amount) { GiftConst::OnConfirm(itemId, refreshPanel, amount).Forget(); };
  if (SceneNavigator* navigator = CommunityTown::Navigator()) navigator->ShowSlideValuePopup(std::move(data));
}

}  // namespace

// ---- the base

void GiftConst::GiftDataDefine::InitPayload(std::optional<std::vector<std::string>> customPayload) {
  // Only a missing payload gets the single empty entry; an empty vector stays empty. Code that
  // reads entry 0 therefore has to test for an empty payload first.
  CustomPayload = customPayload ? std::move(*customPayload) : std::vector<std::string>{std::string()};
}

// ---- friends

GiftConst::GetItemListDelegate GiftConst::FriendGiftDataDefine::RetrieveDataMethod() const {
  return [] {
    std::optional<std::vector<ItemInstance>> items =
        CommunityTown::Database().ItemDataContainer().GetGiftableItemList();
    return items ? std::move(*items) : std::vector<ItemInstance>();
  };
}

// ---- NPCs

GiftConst::GetItemListDelegate GiftConst::NPCGiftDataDefine::RetrieveDataMethod() const {
  // The returned function keeps a pointer to this definition. The one from Npcs() is a function
  // static and cannot be copied, so the pointer holds for the rest of the run.
  return [this] { return GetInventoryMaterialDict(); };
}

GiftConst::ConfirmAction GiftConst::NPCGiftDataDefine::OnConfirmSendGift() const {
  return [this](std::shared_ptr<const RawItemData> item, RefreshAction refresh) {
    ShowConfirmGiftNpc(std::move(item), std::move(refresh));
  };
}

std::vector<ItemInstance> GiftConst::NPCGiftDataDefine::GetInventoryMaterialDict() const {
  std::vector<ItemInstance> offered;
  for (const std::shared_ptr<ItemInstance>& item : PlayerData::Inventory.GetItemInstanceListByItemCategory(ItemCategory::material)) {
    if (!item) continue;
    if (std::find(ExceptionItemIds.begin(), ExceptionItemIds.end(), item->ItemId) != ExceptionItemIds.end()) continue;
    const std::shared_ptr<const RawItemData> raw = item->RawItemData();
    if (!raw || raw->masterItem.tier == 0) continue;
    // A default rentEndAt marks an item without a rental end; any other value drops it from the
    // offer, even if that time has passed.
    if (item->rentEndAt != lv::DateTimeOffset()) continue;
    offered.push_back(*item);
  }
  return offered;
}

void GiftConst::NPCGiftDataDefine::ShowConfirmGiftNpc(std::shared_ptr<const RawItemData> rawItemData,
                                                      RefreshAction refreshPanel) const {
  const std::shared_ptr<ItemInstance> owned = OwnedUnlocked(rawItemData);
  if (!owned) return;
  // The payload's first entry is the NPC id; without a payload the text is built with an empty
  // name.
  const std::string npcName = CustomPayload.empty() ? std::string() : LocalizationSystem::GetNpcName(CustomPayload[0]);
  const std::string confirmKey = DataDefine ? DataDefine->ConfirmDescId() : ConfirmDescId();
  UISlideValuePopupData data;
  data.title = LocalizationSystem::GetText("community_sendGift_confirm");
  data.headText = LocalizationSystem::GetTextFormat(confirmKey, LocalizationSystem::GetItemName(rawItemData->itemId), npcName);
  ShowAmountPopup(std::move(data), rawItemData->itemId, owned->amount, std::move(refreshPanel));
}

lv::engine::Task<bool> GiftConst::NPCGiftDataDefine::RequestSendGiftNPC(std::vector<std::string> input, std::int32_t amount) {
  // OnConfirm puts the item id first and the payload after it, so entry 1 is the NPC id; it is
  // absent when the payload is empty.
  if (input.size() < 2) co_return false;
  GiftNPCRequest request{input[0], input[1], amount};
  const std::pair<GiftNPCResponse, ResponseErrorType> answer =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<GiftNPCResponse>(eNetworkApi::RpcNpcGift, request);
  // A refused request ends here, before the notice, the player data update and the analytics
  // event, so nothing local changes.
  if (answer.second != ResponseErrorType::None) co_return false;
  const std::string successKey = DataDefine ? DataDefine->NotiMessageOnSuccessId() : Npcs().NotiMessageOnSuccessId();
  NavigatorState::ShowNotification(LocalizationSystem::GetText(successKey), true, true);
  PlayerData::UpdatePlayerInfoData(answer.first.playerInfo, answer.first.rewardSet);
  FirebaseAnalyticsManager::LogEventGiftNpc(request.npcId, request.itemId, amount);
  co_return true;
}

lv::engine::Task<std::optional<GiftConst::GiftPointData>> GiftConst::NPCGiftDataDefine::GetNpcGiftPoint() {
  // The base InitPayload stores one empty text when the opener gave no payload, so the entry
  // itself is tested as well as the vector.
  if (CustomPayload.empty() || CustomPayload[0].empty()) co_return std::nullopt;
  const NpcDataContainer& npcs = CommunityTown::Database().NpcDataContainer();
  const std::shared_ptr<const NpcData> npc = npcs.GetNpcDataById(CustomPayload[0]);
  if (!npc) co_return std::nullopt;
  const GiftPointsDoors* doors = CommunityTown::Door<GiftPointsDoors>();
  if (doors == nullptr) co_return std::nullopt;
  GiftPointData points;
  // Maximum and current points are both looked up by the NPC's relationship id, not by its NPC id:
  // the maximum from the database, the current value from the doors.
  points.MaxPoint = npcs.GetMaxRelationShipPoint(npc->relationshipId);
  points.Point = doors->RelationshipPoint(npc->relationshipId);
  co_return points;
}

// ---- the event exchange

GiftConst::GetItemListDelegate GiftConst::EventEvchangeDataDefine::RetrieveDataMethod() const {
  return [] { return Exchange().GetExchangeDatas(); };
}

GiftConst::ConfirmAction GiftConst::EventEvchangeDataDefine::OnConfirmSendGift() const {
  return [](std::shared_ptr<const RawItemData> item, RefreshAction refresh) {
    Exchange().ShowConfirmExchange(std::move(item), std::move(refresh));
  };
}

std::optional<GiftConst::EventEvchangeDataDefine::ExchangeSettings> GiftConst::EventEvchangeDataDefine::ReadPayload(
    const std::vector<std::string>& payload, std::string& error) {
  // This check comes first because the code below reads entries 0 to 7 without further tests.
  // Longer payloads pass and their extra entries are ignored.
  if (payload.size() < PayloadSize) {
    error = "it has " + std::to_string(payload.size()) + " entries of " + std::to_string(PayloadSize);
    return std::nullopt;
  }
  const std::optional<std::int32_t> groupCount = ReadInt(payload[1]);
  // Entry 3 is used in two forms: as a number it locates the group's achievements, as text it is
  // matched against exchange ids. "03" thus counts as group 3 for the points but matches only ids
  // whose part is spelled "03".
  const std::optional<std::int32_t> groupIdInt = ReadInt(payload[3]);
  if (!groupCount) {
    error = "the group count \"" + payload[1] + "\" is no number";
    return std::nullopt;
  }
  if (!groupIdInt) {
    error = "the group \"" + payload[3] + "\" is no number";
    return std::nullopt;
  }
  ExchangeSettings settings;
  if (payload[7] == "Event") {
    settings.achievementType = AchievementType::Event;
  } else if (payload[7] == "Server") {
    settings.achievementType = AchievementType::Server;
  } else {
    error = "the achievement type \"" + payload[7] + "\" is neither Event nor Server";
    return std::nullopt;
  }
  // By now the numbers and the type have read, so the remaining entries are copied over. Entries
  // 4, 5 and 6 are the localization keys of the confirm text, the success notice and the header.
  settings.achievementCategory = AchievementCategoryNamed(payload[0]);
  settings.groupCount = *groupCount;
  settings.categoryId = payload[2];
  settings.groupId = payload[3];
  settings.groupIdInt = *groupIdInt;
  settings.confirmDescId = payload[4];
  settings.notiMessageOnSuccessId = payload[5];
  settings.headerAndButtonLocalizeKey = payload[6];
  return settings;
}

void GiftConst::EventEvchangeDataDefine::InitPayload(std::optional<std::vector<std::string>> customPayload) {
  GiftDataDefine::InitPayload(std::move(customPayload));
  // A short payload keeps the earlier settings silently, while a full one that does not read is
  // logged below. In both cases CustomPayload already holds the new texts.
  if (CustomPayload.size() < PayloadSize) return;
  std::string error;
  const std::optional<ExchangeSettings> settings = ReadPayload(CustomPayload, error);
  if (!settings) {
    lv::engine::Debug::LogWarning("The exchange payload does not read (" + error + "); the previous settings stay");
    return;
  }
  // The settings are applied after the whole payload has read, so a bad entry cannot leave a mix
  // of old and new values.
  _achievementCategory = settings->achievementCategory;
  _groupCount = settings->groupCount;
  _categoryId = settings->categoryId;
  _groupId = settings->groupId;
  _groupIdInt = settings->groupIdInt;
  SetConfirmDescId(settings->confirmDescId);
  SetNotiMessageOnSuccessId(settings->notiMessageOnSuccessId);
  SetHeaderAndButtonLocalizeKey(settings->headerAndButtonLocalizeKey);
  _achievementType = settings->achievementType;
}

// Rebuilds the item-to-exchange map from scratch for the current category and group.
// RequestExchange relies on this map, so a change to when it is filled also changes which items
// can be exchanged.
std::set<std::string> GiftConst::EventEvchangeDataDefine::MapItemIds() {
  _mapItemToIds.clear();
  std::set<std::string> itemIds;
  const std::shared_ptr<const Data::EventDataContainer::ExchangeList> exchanges =
      CommunityTown::Database().EventDataContainer().GetEventExchageDatas(_categoryId);
  if (!exchanges) return itemIds;
  for (const EventExchageData& exchange : *exchanges) {
    // The group is the third "_"-separated part of the id.
    std::vector<std::string_view> parts;
    std::string_view rest = exchange.Id;
    // Each turn cuts off the text before the next "_"; the remainder after the last one is added
    // behind the loop. "ev_a_2_5" gives ev, a, 2, 5 and belongs to group "2"; "ev_a" has too few
    // parts and is skipped.
    for (std::size_t cut = rest.find('_'); cut != std::string_view::npos; cut = rest.find('_')) {
      parts.push_back(rest.substr(0, cut));
      rest.remove_prefix(cut + 1);
    }
    parts.push_back(rest);
    if (parts.size() < 3 || parts[2] != _groupId) continue;
    for (const BaseReward& cost : exchange.Costs) {
      itemIds.insert(cost.itemId);
      // When two exchanges of the group cost the same item, the later one overwrites the earlier.
      // The item is still listed once, as the ids form a set.
      _mapItemToIds[cost.itemId] = exchange.Id;
    }
  }
  return itemIds;
}

std::vector<ItemInstance> GiftConst::EventEvchangeDataDefine::GetExchangeDatas() {
  std::vector<ItemInstance> owned;
  for (const std::string& itemId : MapItemIds()) {
    // Cost items the player does not own are left out; the others are copied, so the list does not
    // follow later inventory changes.
    if (std::shared_ptr<ItemInstance> item = PlayerData::Inventory.GetItemInstanceById(itemId)) owned.push_back(*item);
  }
  return owned;
}

void GiftConst::EventEvchangeDataDefine::ShowConfirmExchange(std::shared_ptr<const RawItemData> rawItemData,
                                                             RefreshAction refreshPanel) {
  const std::shared_ptr<ItemInstance> owned = OwnedUnlocked(rawItemData);
  if (!owned) return;
  // Kept so that RequestExchange can name the item in its success notice; the request input
  // carries just the item's id.
  _excahngeRawItemData = rawItemData;
  const std::string confirmKey = DataDefine ? DataDefine->ConfirmDescId() : ConfirmDescId();
  const std::string headerKey = DataDefine ? DataDefine->HeaderAndButtonLocalizeKey() : HeaderAndButtonLocalizeKey();
  UISlideValuePopupData data;
  data.title = LocalizationSystem::GetText(headerKey);
  data.headText = LocalizationSystem::GetEventMenuLocalized(
      confirmKey, ItemUtils::GetItemNameTextWithColorTier(rawItemData->itemId, rawItemData->masterItem.tier));
  ShowAmountPopup(std::move(data), rawItemData->itemId, owned->amount, std::move(refreshPanel));
}

lv::engine::Task<bool> GiftConst::EventEvchangeDataDefine::RequestExchange(std::vector<std::string> input, std::int32_t amount) {
  EventEvchangeDataDefine& exchange = Exchange();
  if (input.empty()) co_return false;
  // The exchange id comes from the map that MapItemIds filled, not from the payload. An item
  // outside the current group is refused here without a request.
  const auto mapped = exchange._mapItemToIds.find(input[0]);
  if (mapped == exchange._mapItemToIds.end()) co_return false;
  EventExchangeRequest request{mapped->second, amount};
  const std::pair<CommonResponse, ResponseErrorType> answer =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse>(eNetworkApi::RpcEventExchange, request);
  if (answer.second != ResponseErrorType::None) co_return false;
  // The confirm step normally stored the item; if the request runs without it, the notice is built
  // with an empty name.
  const std::string itemName = exchange._excahngeRawItemData
                                   ? ItemUtils::GetItemNameTextWithColorTier(exchange._excahngeRawItemData->itemId,
                                                                             exchange._excahngeRawItemData->masterItem.tier)
                                   : std::string();
  const std::string successKey = DataDefine ? DataDefine->NotiMessageOnSuccessId() : exchange.NotiMessageOnSuccessId();
  NavigatorState::ShowNotification(LocalizationSystem::GetEventMenuLocalized(successKey, itemName), true, true);
  PlayerData::UpdatePlayerInfoData(answer.first.PlayerInfo, answer.first.RewardSetData);
  FirebaseAnalyticsManager::LogEventEventExchange(std::string(AchievementCategoryName(exchange._achievementCategory)),
                                                  input[0], request.ExchangeId, amount);
  co_return true;
}

lv::engine::Task<std::optional<GiftConst::GiftPointData>> GiftConst::EventEvchangeDataDefine::GetEventExchangePoint() {
  EventEvchangeDataDefine& exchange = Exchange();
  GiftPointsDoors* doors = CommunityTown::Door<GiftPointsDoors>();
  if (doors == nullptr) co_return std::nullopt;
  const bool serverWide = exchange._achievementType == AchievementType::Server;
  // The list spans all groups of the category, ordered group after group; the code below cuts out
  // the part of the current group.
  const std::vector<GiftPointsDoors::ExchangeStep> active =
      co_await doors->ExchangeSteps(serverWide, exchange._achievementCategory);
  // A group count of 0 makes no groups: the points read 0 of 0.
  const std::int64_t groupSize =
      exchange._groupCount > 0 ? static_cast<std::int64_t>(active.size()) / exchange._groupCount : 0;
  GiftPointData points;
  // Groups count from 1. With 12 steps in 3 groups, each group has 4 steps, and group 2 covers
  // positions 4 to 7. The division drops a remainder: 13 steps in 3 groups also give 4 per group.
  // Fewer steps than groups give a size of 0, so the points stay 0 of 0.
  for (std::int64_t i = 0; i < groupSize; ++i) {
    const std::int64_t position = (static_cast<std::int64_t>(exchange._groupIdInt) - 1) * groupSize + i;
    // Positions outside the list (a group past the last) are skipped.
    if (position < 0 || position >= static_cast<std::int64_t>(active.size())) continue;
    const GiftPointsDoors::ExchangeStep& achievement = active[static_cast<std::size_t>(position)];
    // The maximum is the highest target in the group, whatever the order, while the current value
    // is the stat of the last step visited. Targets 10, 50, 30 give a maximum of 50.
    points.MaxPoint = std::max<std::int64_t>(points.MaxPoint, achievement.target);
    points.Point = achievement.stat;
  }
  co_return points;
}

// ---- the hub

GiftConst::FriendGiftDataDefine& GiftConst::Friends() {
  // Made on first use and kept to the end of the run, so the DataDefine pointer set by Open stays
  // valid across openings.
  static FriendGiftDataDefine define;
  return define;
}

GiftConst::NPCGiftDataDefine& GiftConst::Npcs() {
  static NPCGiftDataDefine define;
  return define;
}

GiftConst::EventEvchangeDataDefine& GiftConst::Exchange() {
  static EventEvchangeDataDefine define;
  return define;
}

GiftConst::GiftDataDefine& GiftConst::GiftDataDefines(eGiftTarget target) {
  switch (target) {
    case eGiftTarget::NPCs: return Npcs();
    case eGiftTarget::EventExchange: return Exchange();
    // Friends leaves the switch and shares the return below, which also catches a value outside
    // the enum, so a reference is returned in any case.
    case eGiftTarget::Friends: break;
  }
  return Friends();
}

void GiftConst::Open(eGiftTarget target, std::optional<std::vector<std::string>> customPayload) {
  GiftTarget = target;
  // Set before InitPayload, so the purpose, the definition and the payload all belong to the same
  // opening once this method returns.
  DataDefine = &GiftDataDefines(target);
  DataDefine->InitPayload(std::move(customPayload));
}

lv::engine::Task<void> GiftConst::OnConfirm(std::string itemId, RefreshAction refreshPanel, std::int32_t sendAmount) {
  std::vector<std::string> input{itemId};
  // The payload is copied into the request's own input before the wait, so another opening during
  // the request does not change what was sent. For an NPC gift the input is [item id, NPC id].
  input.insert(input.end(), CustomPayload.begin(), CustomPayload.end());
  // A definition without a request method gives an empty function. Sending is then skipped, but
  // the callbacks below still run.
  RequestAction request = DataDefine ? DataDefine->RequestMethod() : RequestAction();
  if (request) {
    const bool sent = co_await request(std::move(input), sendAmount);
    if (!sent) lv::engine::Debug::Log("The gift of " + itemId + " was not sent");
  }
  // Runs after a refused request too, so code that sets it must not take the call as proof that
  // the gift went through.
  if (OnSendGiftSuccess) OnSendGiftSuccess();
  if (refreshPanel) refreshPanel();
}

float GiftConst::PointFill(const GiftPointData& data) {
  if (data.MaxPoint <= 0) return 0.0f;
  // Divided as doubles, since 64-bit points can exceed what a float holds exactly. 30 of 120 gives
  // 0.25, 150 of 120 is held at 1, and negative points give 0.
  return std::clamp(static_cast<float>(static_cast<double>(data.Point) / static_cast<double>(data.MaxPoint)), 0.0f, 1.0f);
}

std::string GiftConst::PointText(const GiftPointData& data) {
  // The shown value is capped at the maximum, in step with the full bar: 150 of 120 reads as
  // 120/120.
  return LongExtension::ToCurrencyFormat(std::min(data.Point, data.MaxPoint)) + "/" +
         LongExtension::ToCurrencyFormat(data.MaxPoint);
}

void GiftConst::ResetForTests() {
  GiftTarget = eGiftTarget::Friends;
  CustomPayload.clear();
  OnSendGiftSuccess = nullptr;
  DataDefine = nullptr;
  FriendGiftDataDefine::OnConfirmGiftFriend = nullptr;
  // The exchange definition is a static whose settings outlast an opening, so they are put back
  // field by field to their starting values. A new setting added to the class needs a line here as
  // well, or it carries over from one test to the next.
  EventEvchangeDataDefine& exchange = Exchange();
  exchange._mapItemToIds.clear();
  exchange._excahngeRawItemData.reset();
  exchange._achievementCategory = AchievementCategory::Player;
  exchange._categoryId.clear();
  exchange._groupId.clear();
  exchange._groupCount = 0;
  exchange._groupIdInt = 0;
  exchange._achievementType = EventEvchangeDataDefine::AchievementType::Event;
  exchange.SetConfirmDescId({});
  exchange.SetNotiMessageOnSuccessId({});
  exchange.SetHeaderAndButtonLocalizeKey(std::string(GiftDataDefine::DefaultHeaderKey));
}

}  // namespace Lumaville

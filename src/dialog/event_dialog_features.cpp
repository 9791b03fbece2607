/*
 * Implements the seasonal entries of an NPC's menu, which MakeEventDialogFeature builds from their
 * table keys. Counting entries keep the dialog, read a number from storage or from the quests, and
 * have the NPC say it through ShowCountDialog. Giving entries check the inventory, ask for
 * confirmation, send one request and then say thanks. Both kinds take an AliveToken before they
 * wait and test it before touching the feature again, because the feature can be destroyed
 * meanwhile. The remaining entries only navigate to another screen.
 */
#include "dialog/event_dialog_features.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include <boost/json.hpp>

#include "content/in_game_color_const.hpp"
#include "core/extensions.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/achievement_category_names.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "dialog/dialog_town.hpp"
#include "protocol/section_event_type.hpp"
#include "dialog/npc_dialog.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/player_data.hpp"
#include "protocol/quest_records.hpp"
#include "town/dialog_quests.hpp"
#include "social/community/gift_const.hpp"
#include "inventory/gift_panel.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

namespace {

// Pads the number to five digits, so 23 becomes "sectionevent00023". The result is part of both
// stat keys and text keys, so the width must stay as it is.
std::string SectionName(std::int32_t sectionEvent) {
  std::string digits = std::to_string(sectionEvent);
  while (digits.size() < 5) digits.insert(digits.begin(), '0');
  return "sectionevent" + digits;
}

// The whole number of a JSON member; 0 when absent or not a number.
std::int64_t NumberOf(const boost::json::object& object, std::string_view key) {
  const boost::json::value* value = object.if_contains(key);
  if (value == nullptr) return 0;
  // Boost.JSON keeps a parsed number as int64, as uint64 when it is too large for that, or as
  // double when it has a fraction or exponent, so each kind is asked for. A double loses its
  // fraction: 12.7 gives 12.
  if (value->is_int64()) return value->as_int64();
  if (value->is_uint64()) return static_cast<std::int64_t>(value->as_uint64());
  if (value->is_double()) return static_cast<std::int64_t>(value->as_double());
  return 0;
}

// Absent text, malformed JSON and a value that is not an object all end as nullopt, which the
// readers below answer with the request-failed popup. The error_code overload reports bad syntax
// without throwing.
std::optional<boost::json::object> ObjectOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  boost::system::error_code error;
  boost::json::value value = boost::json::parse(*text, error);
  if (error || !value.is_object()) return std::nullopt;
  return std::move(value.as_object());
}

// Reads and says a counter, the task kept alive by the feature's own run.
lv::engine::Task<void> ReadAndSay(CheckStarFeature* feature) { co_await feature->ReadAndShowSubmitCount(); }

// Drops the bool answer so the task can be started and forgotten; GiveAllDecoratives shows its own
// failure popup.
lv::engine::Task<void> GiveAll(GiveDecorativesFeature* feature, std::int32_t amount) {
  co_await feature->GiveAllDecoratives(amount);
}

}  // namespace

bool IsSectionEventActive(std::int32_t sectionEvent) {
  const std::optional<EventData> data =
      DialogTown::Database().EventDataContainer().GetEventData(static_cast<SectionEventType>(sectionEvent));
  // An event without a record counts as inactive.
  return data && data->IsInActiveTime();
}

// ---- the counter family

lv::engine::Color CheckStarFeature::LabelColor() const { return InGameColor::InGameColorConst::DialogLabelOtherFeature(); }

void CheckStarFeature::Process(NpcDialog* dialog) {
  // Kept before the read starts, because ShowCountDialog needs the dialog only after the wait.
  npcDialog = lv::engine::Ref<NpcDialog>(dialog);
  ReadAndSay(this).Forget();
}

void CheckStarFeature::ShowCountDialog(std::int64_t count) {
  // Count and line are recorded before the dialog is looked up, so both are up to date even when
  // the dialog has gone.
  lastCount_ = count;
  lastLine_ = LocalizationSystem::GetTextFormat(localizeKeyNpcTalk(), LongExtension::ToCurrencyFormat(count));
  if (NpcDialog* dialog = npcDialog.Get()) {
    dialog->Setup(LocalizationSystem::GetNpcName(NpcId()), lastLine_, NpcId(), false, nullptr);
  }
}

lv::engine::Task<void> CheckStarFeature::ReadAndShowSubmitCount() {
  const lv::core::LifetimeToken alive = AliveToken();
  DialogTown::Overlays().ShowClearOverlay();
  std::optional<std::string> text;
  std::exception_ptr error;
  try {
    text = co_await NetworkService::ReadStorageObjectValueAsync(CollectionId(), KeyId(), std::string());
  } catch (...) {
    // The exception is held rather than left to escape, so that the overlay shown above comes down
    // on failure as well as on success.
    error = std::current_exception();
  }
  DialogTown::Overlays().HideClearOverlay();
  if (error) std::rethrow_exception(error);
  // From here on members are used, so a feature destroyed during the wait stops silently, without
  // popup or line.
  if (!alive) co_return;
  const std::optional<boost::json::object> stored = ObjectOf(text);
  if (!stored) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return;
  }
  ShowCountDialog(NumberOf(*stored, "count"));
}

lv::engine::Task<void> CheckDecoratives2024Feature::ReadAndShowSubmitCount() {
  const lv::core::LifetimeToken alive = AliveToken();
  // Without quests the NPC says nothing, and no popup appears.
  if (quests_ == nullptr) co_return;
  // No category of the table holds the 2024 decorations' server achievement: none is listed.
  const std::int64_t count = co_await quests_->ServerAchievementCount(0);
  if (!alive) co_return;
  ShowCountDialog(count);
}

bool HotTimeFishingDay1Dialog::IsRelease() const { return PlayerData::IsDeveloper() || IsSectionEventActive(SectionEventId()); }

// The id is virtual, so each day gets its own text: day 1 uses "ev_dialog_sectionevent00023" and
// day 2 the one ending in 00024.
std::string HotTimeFishingDay1Dialog::localizeKeyNpcTalk() const { return "ev_dialog_" + SectionName(SectionEventId()); }

std::string HotTimeFishingDay1Dialog::StatKeyOf(std::int32_t sectionEvent) {
  return "activity_game.score_mining." + SectionName(sectionEvent);
}

// Reads like the base class but sums three stats under "achievements" instead of taking one
// "count" member.
lv::engine::Task<void> HotTimeFishingDay1Dialog::ReadAndShowSubmitCount() {
  const lv::core::LifetimeToken alive = AliveToken();
  DialogTown::Overlays().ShowClearOverlay();
  std::optional<std::string> text;
  std::exception_ptr error;
  try {
    text = co_await NetworkService::ReadStorageObjectValueAsync(CollectionId(), KeyId(), std::string());
  } catch (...) {
    error = std::current_exception();
  }
  // Hidden before the error is rethrown or the lifetime tested, so no exit below leaves the
  // overlay up.
  DialogTown::Overlays().HideClearOverlay();
  if (error) std::rethrow_exception(error);
  if (!alive) co_return;
  const std::optional<boost::json::object> stored = ObjectOf(text);
  if (!stored) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return;
  }
  std::int64_t total = 0;
  // A stored object without "achievements" is no failure: the total stays 0 and the NPC says that.
  if (const boost::json::value* achievements = stored->if_contains("achievements");
      achievements != nullptr && achievements->is_object()) {
    // The three days list the same sections in a different order, so they say the same total. With
    // 100 and 250 stored for two sections and nothing for the third, it is 350.
    for (std::int32_t section : {SectionEventId(), SectionEventId2(), SectionEventId3()}) {
      total += NumberOf(achievements->as_object(), StatKeyOf(section));
    }
  }
  ShowCountDialog(total);
}

// ---- the submit family

lv::engine::Color GiveDecorativesFeature::LabelColor() const {
  return InGameColor::InGameColorConst::DialogLabelOtherFeature();
}

DialogFeatureAvailability GiveDecorativesFeature::CheckAvailable() {
  // No reason text is given when the item is missing.
  return {PlayerData::Inventory.IsItemAvailable(decorativeItemId()), std::string()};
}

void GiveDecorativesFeature::Process(NpcDialog* dialog) {
  npcDialog = lv::engine::Ref<NpcDialog>(dialog);
  ShowConfirmGiveAll();
}

bool GiveDecorativesFeature::IsItemAvailable(std::int32_t& amount) const {
  bool locked = false;
  amount = 0;
  PlayerData::Inventory.IsItemAvailable(decorativeItemId(), amount, locked, true, false);
  // A locked item ends here before the no-items notice, so that notice is kept for an amount of
  // zero or less.
  if (locked) return false;
  if (amount <= 0) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText(localizeKeyNoItems()), true, true);
    return false;
  }
  // One request carries at most MaxItemSend: 2500 held gives 1000, and 40 gives 40.
  amount = std::min(amount, MaxItemSend);
  return true;
}

void GiveDecorativesFeature::ShowConfirmGiveAll() {
  std::int32_t amount = 0;
  if (!IsItemAvailable(amount)) {
    // Nothing can be given, so the navigator steps back and no confirmation is built.
    if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->Back();
    return;
  }
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText("menu_confirm");
  data.message = LocalizationSystem::GetTextFormat("confirm_give_all_star", LocalizationSystem::GetItemName(decorativeItemId()));
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  lv::engine::Ref<NpcDialog> dialog = npcDialog;
  // The popup can outlive the feature, so the confirm action carries this token beside the raw
  // pointer, while the cancel action captures only the dialog reference and needs no feature.
  const lv::core::LifetimeToken alive = AliveToken();
  // The amount is fixed when the popup opens and is not read again on confirming.
  data.OnConfirm = [this, alive, amount] {
    NavigatorState::HideAlertPopup();
    // The popup is hidden in either case, but the request is sent only while the feature lives.
    if (alive) GiveAll(this, amount).Forget();
  };
  data.OnCancel = [dialog] {
    NavigatorState::HideAlertPopup();
    if (NpcDialog* view = dialog.Get()) view->SetActiveCloseButton(true);
  };
  // Closing the popup counts as cancelling. This copy must come after OnCancel is set, or it would
  // be empty.
  data.OnClose = data.OnCancel;
  NavigatorState::ShowAlertPopup(std::move(data));
}

// The amount is not limited again here; callers pass what IsItemAvailable has already capped.
lv::engine::Task<bool> GiveDecorativesFeature::GiveAllDecoratives(std::int32_t amount) {
  const lv::core::LifetimeToken alive = AliveToken();
  DialogTown::Overlays().ShowAlphaOverlay();
  ChristmasSubmitPayload payload;
  payload.count = amount;
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<BaseRewardResponse>(
      eNetworkApi::RpcChristmasSubmit, std::move(payload));
  DialogTown::Overlays().HideAlphaOverlay();
  // An answer without player info is treated as failed even when no error is reported, and the
  // local player data stays untouched.
  if (answer.second != ResponseErrorType::None || answer.first.playerInfo.IsEmpty()) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return false;
  }
  // Applied whether or not the feature still lives, since the answer concerns the player; only the
  // thanks line needs the feature.
  PlayerData::UpdatePlayerInfoData(std::move(answer.first.playerInfo), answer.first.rewardSet);
  if (alive) ShowEndDialog();
  co_return true;
}

void GiveDecorativesFeature::ShowEndDialog() {
  lastLine_ = LocalizationSystem::GetText(localizeKeyThankMessage());
  if (NpcDialog* dialog = npcDialog.Get()) {
    // The speaker is a constant, not a virtual, so the 2024 entry also thanks as "npc_0050" and
    // changes only the text.
    const std::string npc(NpcIdConst);
    dialog->Setup(LocalizationSystem::GetNpcName(npc), lastLine_, npc, false, nullptr);
  }
}

// ---- the single ones

lv::engine::Color ChefOfParadiseFeature::LabelColor() const { return InGameColor::InGameColorConst::DialogLabelOtherFeature(); }

// The entries have no names, only positions, so their order matters. The third equals
// SectionName(54), the event that also releases this entry.
std::vector<std::string> ChefOfParadiseFeature::GiftPayload() {
  return {std::string(AchievementCategoryName(AchievementCategory::EventChefOfParadise)),
          "1",
          "sectionevent00054",
          "1",
          "confirm_send_food",
          "send_food_success",
          "send_food",
          "Event"};
}

void ChefOfParadiseFeature::Process(NpcDialog*) {
  SceneNavigator* navigator = DialogTown::Navigator();
  if (navigator == nullptr) return;
  navigator->GoToNode(Node::Gift, [](NavigationNode* node) {
    // The callback captures nothing and GiftPayload is static, so it does not depend on this
    // feature being alive. A node of another type makes the cast null and is left alone.
    if (auto* panel = dynamic_cast<GiftPanel*>(node)) panel->Init(GiftConst::eGiftTarget::EventExchange, nullptr, GiftPayload());
  }, false, true);
}

lv::engine::Color DailyMissionHalloweenFeature::LabelColor() const {
  return InGameColor::InGameColorConst::DialogLabelOtherFeature();
}

bool DailyMissionHalloweenFeature::IsRelease() const {
  return quests_ != nullptr && quests_->IsReleased(std::string(EventQuestId));
}

DialogFeatureAvailability DailyMissionHalloweenFeature::CheckAvailable() {
  // Without quests the entry is unavailable and gives no reason, unlike an unfinished quest, which
  // returns its requirement text.
  if (quests_ == nullptr) return {false, std::string()};
  const std::string quest(EventQuestId);
  if (quests_->IsCompleted(quest)) return {true, std::string()};
  return {false, quests_->RequirementText(quest)};
}

void DailyMissionHalloweenFeature::Process(NpcDialog*) {
  if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->GoTo(Node::HalloweenDailyMission);
}

// The derived entries are matched by kTableKey because the kFeatureId they inherit is the base's:
// CheckDecoratives2024Feature::kFeatureId is still "check_star". The quests pointer is stored as
// given and may be null, but must otherwise outlive the feature.
std::unique_ptr<IDialogFeature> MakeEventDialogFeature(std::string_view tableKey, DialogQuests* quests) {
  if (tableKey == GiveDecorativesFeature::kFeatureId) return std::make_unique<GiveDecorativesFeature>();
  if (tableKey == CheckStarFeature::kFeatureId) return std::make_unique<CheckStarFeature>();
  if (tableKey == GiveDecoratives2024Feature::kTableKey) return std::make_unique<GiveDecoratives2024Feature>();
  if (tableKey == CheckDecoratives2024Feature::kTableKey) return std::make_unique<CheckDecoratives2024Feature>(quests);
  if (tableKey == DailyMissionHalloweenFeature::kFeatureId)
    return std::make_unique<DailyMissionHalloweenFeature>(quests);
  if (tableKey == HotTimeFishingDay1Dialog::kTableKey) return std::make_unique<HotTimeFishingDay1Dialog>();
  if (tableKey == HotTimeFishingDay2Dialog::kTableKey) return std::make_unique<HotTimeFishingDay2Dialog>();
  if (tableKey == HotTimeFishingDay3Dialog::kTableKey) return std::make_unique<HotTimeFishingDay3Dialog>();
  if (tableKey == ChefOfParadiseFeature::kFeatureId) return std::make_unique<ChefOfParadiseFeature>();
  // A key outside this family gives null, so the caller must test the result before using it.
  return nullptr;
}

}  // namespace Lumaville

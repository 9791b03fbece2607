/*
 * Runs the craft panel: the player lays materials on a table, picks one of the results they make,
 * adds boosts and confirms, and the server decides the outcome. Materials arrive by tap, by drop
 * or from the craft book, and each laid unit is one entry in slotTableDataList_, from which the
 * results are rebuilt after a change. currentSelectCraftData_ holds the chosen recipe and gates
 * the confirm step. While crafting_ is set a second request is refused, until ResultStep has
 * played the outcome or the panel closes. The last part builds the panel's object tree in code and
 * lays it out.
 */
#include "inventory/craft/craft_panel.hpp"

#include <algorithm>
#include <exception>
#include <tuple>
#include <utility>

#include <boost/describe/enum_to_string.hpp>

#include "base/json/enum_names.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_instance.hpp"
#include "town/beginner_guide_events.hpp"
#include "town/tutorial_keys.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "inventory/craft/craft_book_panel.hpp"
#include "inventory/craft/craft_resource.hpp"
#include "inventory/inventory_town.hpp"
#include "ui/items/item_tile.hpp"
#include "inventory/craft/craft_response.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "net/realtime/network_service.hpp"
#include "net/realtime/chat_records.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "engine/ui/layout.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui/widgets/small_buttons.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "core/time_utils.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "work/board/drop_item_slot.hpp"

namespace Lumaville {

// ---- ConfirmCraft

ConfirmCraft::CraftRequest ConfirmCraft::MakeRequest(std::string itemId, bool userStar, bool userMoon, bool userCandy) {
  // The request carries an amount of candy, not a flag: the whole balance up to maxCandy, or 0
  // when the boost is off. A balance below maxCandy is sent as it is, and a negative one becomes
  // 0.
  std::int32_t candyCost = 0;
  if (userCandy) {
    const float candy = static_cast<float>(std::clamp<std::int64_t>(PlayerHub::Wallet().Candy(), 0, maxCandy));
    candyCost = static_cast<std::int32_t>(candy);
  }
  return CraftRequest{std::move(itemId), userStar, userMoon, candyCost};
}

lv::engine::Task<void> ConfirmCraft::SendConfirmCraft(std::string itemId, bool userStar, bool userMoon, bool userCandy,
                                                      OnFinish onFinish) {
  // itemId is copied into the request rather than moved, because the analytics call after the
  // answer still needs it.
  CraftRequest request = MakeRequest(itemId, userStar, userMoon, userCandy);
  RpcOutcome<CraftResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CraftResponse, CraftRequest>(eNetworkApi::RpcCraft, request, true);
  // A failed call reports a failed craft with no reward and leaves the player's data and the
  // analytics untouched. A craft that the server answers with isSuccess false goes the full way
  // below instead, so it is logged too.
  if (!outcome.success) {
    if (onFinish) onFinish(false, nullptr);
    co_return;
  }
  CraftResponse& answer = outcome.result;
  // The player's data is updated before onFinish, so whatever the handler reads from it already
  // reflects the answer. Only playerInfo is moved out here; rewardSet is still needed for
  // onFinish.
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), answer.rewardSet);
  FirebaseAnalyticsManager::LogEventCraft(itemId, userStar ? 1 : 0, userMoon ? 1 : 0, userCandy ? 1 : 0);
  if (onFinish) onFinish(answer.isSuccess, answer.rewardSet);
}

// ---- CraftPanel: opening and closing

CraftPanel* CraftPanel::Current() {
  // opened_ is set in WhenOpen and cleared in WhenClose, so a panel that exists but is not open is
  // passed over. With no open panel the result is null.
  for (CraftPanel* panel : lv::engine::Object::FindObjectsOfType<CraftPanel>(false)) {
    if (panel->opened_) return panel;
  }
  return nullptr;
}

// ---- CraftLineParticle

void CraftLineParticle::ReadPath() {
  // Turns the path objects into fixed world positions, skipping points that no longer exist. With
  // no points left the end is the zero vector, but Send refuses an empty path, so no line ever
  // heads for it.
  linePaths.clear();
  for (const lv::engine::Ref<lv::engine::GameObject>& point : transformPath) {
    if (const lv::engine::GameObject* object = point.Get()) linePaths.push_back(object->transform()->position());
  }
  lineEndPos = linePaths.empty() ? lv::engine::Vector3{} : linePaths.back();
}

void CraftLineParticle::Send() {
  lv::engine::GameObject* line = lineParticle.Get();
  // The check for an empty path also makes front() and begin() + 1 below valid.
  if (line == nullptr || linePaths.empty()) return;
  // A line still under way is dropped first, otherwise two tweens would move the same object.
  if (moveSequence) moveSequence->Kill();
  isMoving = true;
  line->SetActive(true);
  line->transform()->SetPosition(linePaths.front());
  // The line is put on the first point directly, so the tween gets only the points after it: three
  // points give a jump to the first and a move through the other two.
  std::vector<lv::engine::Vector3> rest(linePaths.begin() + 1, linePaths.end());
  auto move = lv::engine::Tweens::Path(line->transform(), std::move(rest), moveSeconds);
  move->SetEase(lv::engine::Ease::InCirc);
  moveSequence = move;
}

void CraftLineParticle::Stop() {
  // Killing the tween and clearing isMoving together keeps CheckArrival from showing the hit
  // effect for a line that was stopped on its way.
  if (moveSequence) moveSequence->Kill();
  moveSequence.reset();
  isMoving = false;
  if (lv::engine::GameObject* line = lineParticle.Get()) line->SetActive(false);
}

void CraftLineParticle::CheckArrival() {
  lv::engine::GameObject* line = lineParticle.Get();
  // Polled from Update on each frame. isMoving is cleared on arrival, so the hit effect is shown
  // once for each Send.
  if (!isMoving || !moveSequence || line == nullptr) return;
  const lv::engine::Vector3 at = line->transform()->position() - lineEndPos;
  // Squared distances are compared, which spares a square root: 1e-10 squared means within 0.00001
  // units of the end on a straight line.
  if (at.x * at.x + at.y * at.y + at.z * at.z >= 1e-10f) return;
  if (lv::engine::GameObject* hit = hitParticle.Get()) hit->SetActive(true);
  line->SetActive(false);
  isMoving = false;
}

// ---- CraftPanel

void CraftPanel::Update() {
  starRingLine.CheckArrival();
  candyLine.CheckArrival();
}

void CraftPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  opened_ = true;
  // The positions are read at the first opening and kept, so path points moved after that have no
  // effect on the lines.
  if (!pathsRead_) {
    starRingLine.ReadPath();
    candyLine.ReadPath();
    pathsRead_ = true;
  }
  if (auto* button = confirmCraftButton.Get()) {
    // The panel can be opened many times, so old listeners go first. With two SwapPanel listeners
    // one tap would swap to the book and straight back.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { ShowConfirmCraft(); });
  }
  if (auto* button = openCraftBookPanelButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { SwapPanel(); });
  }
  // The panel has no opening animation here: it is set up at once.
  InitPanel();
  // The craft system's message tutorial, which runs only the first time.
  BeginnerGuideEvents::ShowTutorial(TutorialKey::Craft_System);
}

void CraftPanel::InitPanel() {
  // The parts do not know each other: each reports back through a callback, and the panel passes
  // the change on. The callbacks capture this, so the parts must not call them after the panel is
  // gone.
  if (CraftResource* materials = craftResourcePanel.Get()) {
    materials->Init([this](const CraftItemButtonData& data) { OnSelectCraftResource(data); },
                    [this](std::optional<std::string> itemId) { SetCurrentDragItem(std::move(itemId)); });
  }
  craftResultPanel.Init([this](const CraftData& data) { OnSelectCraftResultSlot(data); });
  craftTablePanel.Init([this](const RawItemData& raw) { ReturnItem(raw); }, [this] { return OnDropItemOnSlot(); });
  if (CraftBookPanel* book = craftBookPanel.Get()) {
    book->Init([this] { SwapPanel(); },
               [this](const std::vector<BaseReward>& resources) { OnSelectCraftResourcesOnCraftBook(resources); });
  }
  // The currency controller keeps working with the result panel through this pointer, so it is
  // given the panel's own member and not a temporary.
  craftCurrencyController.Init(&craftResultPanel);
  initialized_ = true;
}

void CraftPanel::WhenClose() {
  // Cancels the wait inside ResultStep, so an outcome still being played does not go on in a
  // closed panel.
  StopLoop();
  starRingLine.Stop();
  candyLine.Stop();
  opened_ = false;
  if (crafting_) {
    // A craft still waiting for its answer: the overlay it showed goes with the panel.
    InventoryTown::Overlays().HideClearOverlay();
    // The other place that clears this flag is the end of ResultStep, which a cancelled outcome
    // may not reach. Left set, it would make both confirm steps return at once after the next
    // opening.
    crafting_ = false;
  }
  NavigationNode::WhenClose();
}

// ---- the table

void CraftPanel::RebuildResults() {
  // The results are worked out anew from the whole table, so callers must change
  // slotTableDataList_ before they come here.
  craftResultPanel.ClearResultList();
  craftResultPanel.UpdateCraftResultSlot(slotTableDataList_);
}

void CraftPanel::OnSelectCraftResource(const CraftItemButtonData& data) {
  const ItemInstance* entry = data.ItemInstance.get();
  // The lock is tested first, so a locked item gets its message whatever its amount is.
  if (entry != nullptr && entry->isLocked) {
    PopupManager::ShowMessagePopup(PopupMessageType::ItemLocked);
    return;
  }
  // An entry is used up when it has no units and no running rental. An amount of 0 with a rental
  // ending in an hour still passes; an amount of 0 with a default or past rentEndAt does not, and
  // an amount of 2 passes whatever the rental says. A used-up entry means the list is stale, so it
  // is loaded again.
  if (entry == nullptr ||
      (entry->amount == 0 && (entry->rentEndAt == lv::DateTimeOffset() || entry->rentEndAt <= TimeUtils::ClientNow()))) {
    if (craftResourcePanel) craftResourcePanel->GetDataAndRefreshScroll();
    return;
  }
  if (data.IsEquip || !data.RawItemData) return;
  // The slot is claimed before anything else changes: when the table refuses the item, the list,
  // the boosts and the chosen recipe all stay as they were.
  if (!craftTablePanel.TryAddItemToCraftTable(*data.RawItemData)) return;
  craftCurrencyController.ClearMoonShardToggle();
  // Another material can change which recipes the table makes, so the earlier choice no longer
  // counts and the player has to pick a result again.
  currentSelectCraftData_.reset();
  AddItemToSlot(*data.RawItemData);
}

void CraftPanel::RemoveItemFromInventory(const CategoryData& categoryData, const std::string& itemId) {
  // Takes the unit off the panel's own list only. The player's inventory stays as it is until the
  // server has answered.
  if (craftResourcePanel) craftResourcePanel->RemoveResource(categoryData, itemId);
}

void CraftPanel::AddItemToSlot(const RawItemData& raw) {
  // Moves one unit from the material list to the table's list and rebuilds the results. It does
  // not fill a slot on the table, which is the caller's side of the work.
  RemoveItemFromInventory(raw.CategoryData(), raw.itemId);
  slotTableDataList_.push_back(raw.itemId);
  RebuildResults();
}

void CraftPanel::SetCurrentDragItem(std::optional<std::string> itemId) {
  // The id is copied here and moved on the next line; the other way round the panel would keep an
  // emptied string. An empty optional means nothing is held, and OnDropItemOnSlot then refuses the
  // drop.
  currentDragItemId_ = itemId;
  craftTablePanel.SetDragResourceItem(std::move(itemId));
}

bool CraftPanel::OnDropItemOnSlot() {
  // Runs as the table's drop callback, and its result tells the table whether the drop was
  // accepted. All refusals come before the first change, so a refused drop leaves the panel's
  // state alone.
  if (!currentDragItemId_) return false;
  const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(*currentDragItemId_);
  if (!owned) return false;
  if (owned->isLocked) {
    PopupManager::ShowMessagePopup(PopupMessageType::ItemLocked);
    return false;
  }
  const std::shared_ptr<const RawItemData> raw = owned->RawItemData();
  // The inventory still counts units that already lie on the table, so it cannot tell whether one
  // is left. With two owned and both laid it still says two, which is why the material list is
  // asked.
  if (!raw || !craftResourcePanel || craftResourcePanel->Find(raw->itemId) == nullptr) return false;  // none of it left on the list
  // A drop chooses anew, as a tap does.
  craftCurrencyController.ClearMoonShardToggle();
  currentSelectCraftData_.reset();
  AddItemToSlot(*raw);
  return true;
}

void CraftPanel::ReturnItem(const RawItemData& raw) {
  craftCurrencyController.ClearMoonShardToggle();
  // A unit taken back chooses anew, as a tap does.
  currentSelectCraftData_.reset();
  if (craftResourcePanel) craftResourcePanel->ReturnResource(raw.CategoryData(), raw.itemId);
  // One entry stands for one unit, so just the first match goes: returning A from a table of A, A,
  // B leaves A, B. Removing by value would drop both while a single unit went back to the list.
  const auto first = std::find(slotTableDataList_.begin(), slotTableDataList_.end(), raw.itemId);
  if (first != slotTableDataList_.end()) slotTableDataList_.erase(first);
  RebuildResults();
}

void CraftPanel::OnSelectCraftResultSlot(const CraftData& data) {
  craftCurrencyController.SetMoonShard(data.tier);
  // The recipe is fetched from the database as a shared pointer, because data is only a reference
  // handed over by the result slot, and rebuilding the results may end its life.
  currentSelectCraftData_ = InventoryTown::Database().CraftDataContainer().GetCraftDataById(data.itemId);
}

void CraftPanel::OnSelectCraftResourcesOnCraftBook(const std::vector<BaseReward>& resources) {
  // The table is emptied first, which puts its units back on the material list, so they count as
  // available for the recipe laid below.
  ClearCraftSlot();
  currentSelectCraftData_.reset();
  ItemDataContainer& items = InventoryTown::Database().ItemDataContainer();
  for (const BaseReward& resource : resources) {
    const std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(resource.itemId);
    if (!raw) {
      lv::engine::Debug::LogWarning("The recipe's resource " + resource.itemId + " is no item to lay on the table");
      continue;
    }
    // Lays one unit per pass and takes it off the list at once, so the next Find sees what is
    // really left. If a recipe needs 3 and the list has 2, the third pass stops and the loop goes
    // on with the next resource, leaving the table partly filled.
    for (std::int64_t i = 0; i < resource.amount; ++i) {
      const ItemInstance* listed = craftResourcePanel ? craftResourcePanel->Find(raw->itemId) : nullptr;
      if (listed == nullptr || listed->amount < 1) break;  // none of it left to lay
      if (!craftTablePanel.TryAddItemToCraftTable(*raw)) break;
      RemoveItemFromInventory(raw->CategoryData(), raw->itemId);
      slotTableDataList_.push_back(raw->itemId);
    }
  }
  // Rebuilt once for the whole recipe rather than once per unit, as AddItemToSlot would do. No
  // result is chosen yet: the player still picks it before confirming.
  RebuildResults();
  if (craftResourcePanel) craftResourcePanel->RefreshItemScroll();
}

void CraftPanel::SwapPanel() {
  lv::engine::GameObject* craftHalf = craftPanelObject.Get();
  lv::engine::GameObject* bookHalf = craftBookPanelObject.Get();
  // Both halves must exist before either is touched, since hiding one without showing the other
  // would leave the panel empty.
  if (craftHalf == nullptr || bookHalf == nullptr) return;
  if (craftHalf->activeSelf()) {
    // The outcome effects are children of the craft half, so one left active would show up again
    // when the player comes back from the book.
    for (lv::engine::GameObject* effect : {craftSuccess.Get(), craftFailed.Get()}) {
      if (effect != nullptr && effect->activeSelf()) effect->SetActive(false);
    }
    craftHalf->SetActive(false);
  } else {
    craftHalf->SetActive(true);
    if (craftResourcePanel) craftResourcePanel->RefreshItemScroll();
  }
  // The book half is simply flipped, which works because the template starts with the craft half
  // on and the book off. From there each swap leaves exactly one of them shown.
  bookHalf->SetActive(!bookHalf->activeSelf());
  // The book's own button back to the craft half stands in the book button's place.
  if (auto* button = openCraftBookPanelButton.Get()) button->gameObject()->SetActive(!bookHalf->activeSelf());
  // Opened after it has been activated, and on each swap to the book, so its cells are brought up
  // to date with what the player owns now.
  if (bookHalf->activeSelf()) {
    if (CraftBookPanel* book = craftBookPanel.Get()) book->OpenCraftBookPanel();
  }
}

bool CraftPanel::IsBookShown() const {
  const lv::engine::GameObject* bookHalf = craftBookPanelObject.Get();
  return bookHalf != nullptr && bookHalf->activeSelf();
}

void CraftPanel::ClearCraftSlot() {
  if (slotTableDataList_.empty()) return;
  ItemDataContainer& items = InventoryTown::Database().ItemDataContainer();
  // Gives the units back one by one without redrawing, then refreshes the list once at the end. An
  // id without item data cannot be given back, but it leaves the table all the same.
  for (const std::string& itemId : slotTableDataList_) {
    const std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(itemId);
    if (raw && craftResourcePanel) craftResourcePanel->AddItemToDict(raw->CategoryData().category, itemId);
  }
  slotTableDataList_.clear();
  craftTablePanel.ClearAllSlot();
  if (craftResourcePanel) craftResourcePanel->RefreshItemScroll();
  RebuildResults();
}

void CraftPanel::ResetCraftPanel() {
  // Unlike ClearCraftSlot this gives nothing back: the list is loaded again from the player's data
  // below, which the server's answer has already changed. Returning the units as well would count
  // them twice.
  slotTableDataList_.clear();
  craftTablePanel.ClearAllSlot();
  craftResultPanel.ClearResultList();
  craftResultPanel.HideSelectCraftImage();
  currentSelectCraftData_.reset();
  if (craftResourcePanel) craftResourcePanel->GetDataAndRefreshScroll();
  craftCurrencyController.UpdateData();
}

// ---- crafting

void CraftPanel::ShowConfirmCraft() {
  // Without a chosen recipe there is nothing to confirm, and during a craft a second popup must
  // not open.
  if (!currentSelectCraftData_ || crafting_) return;
  std::shared_ptr<const RawItemData> raw;
  // CanAddItem also fills raw, which is used only to name the full category in the message. raw
  // may stay null, and the category is then left blank.
  if (!PlayerData::Inventory.CanAddItem(currentSelectCraftData_->itemId, raw)) {
    std::string category;
    if (raw) {
      // enum_to_string returns its second argument for a value without a name, so name can be null
      // and is tested before use.
      const char* name = boost::describe::enum_to_string(raw->CategoryData().category, nullptr);
      category = LocalizationSystem::GetText(name ? name : "");
    }
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("noti_cap_max", category));
    return;
  }
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("menu_confirm");
  popup.confirm = LocalizationSystem::GetText("menu_confirm");
  popup.cancel = LocalizationSystem::GetText("cancel");
  popup.message = LocalizationSystem::GetText("popup_craft_confirm");
  popup.tooltipType = TooltipType::CraftConfirm;
  // The popup may outlive the panel, so its callback holds a Ref and looks the panel up when it
  // runs instead of capturing this.
  lv::engine::Ref<CraftPanel> self(this);
  popup.OnConfirm = [self] {
    if (CraftPanel* panel = self.Get()) panel->SendConfirmCraft();
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

void CraftPanel::SendConfirmCraft() {
  // Checked again because the popup is answered later than it was opened, and the choice may have
  // been dropped in between.
  if (!currentSelectCraftData_ || crafting_) return;
  crafting_ = true;
  // Kept apart from currentSelectCraftData_, so ResultStep can still name the crafted item if the
  // choice is reset while the answer is awaited.
  craftingItemId_ = currentSelectCraftData_->itemId;
  InventoryTown::Overlays().ShowClearOverlay();
  if (auto* effect = craftStart.Get()) effect->SetActive(true);
  // The boosts are read now, at the moment of confirming, and go into the coroutine by value.
  // Changing a toggle afterwards does not alter this request.
  SendCraftAsync(lv::engine::Ref<CraftPanel>(this), craftingItemId_, isUseStar(), isUseMoonShard(), isUseCandy()).Forget();
}

lv::engine::Task<void> CraftPanel::SendCraftAsync(lv::engine::Ref<CraftPanel> self, std::string itemId, bool star, bool moon,
                                                  bool candy) {
  bool finished = false;
  // Capturing finished by reference works because it lives in this coroutine's frame, and onFinish
  // is called while that frame waits in the co_await below.
  ConfirmCraft::OnFinish onFinish = [self, &finished](bool success, std::shared_ptr<RewardSetData> reward) {
    finished = true;
    if (CraftPanel* panel = self.Get()) panel->OnCraftFinish(success, std::move(reward));
  };
  std::exception_ptr failure;
  try {
    co_await ConfirmCraft::SendConfirmCraft(itemId, star, moon, candy, onFinish);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The craft failed: ") + error.what());
    failure = std::current_exception();
  }
  // An exception counts as a failed craft: the outcome still runs and gives the input back.
  if (failure && !finished) {
    if (CraftPanel* panel = self.Get()) panel->OnCraftFinish(false, nullptr);
  }
}

void CraftPanel::StopLoop() {
  // Does nothing when no outcome is running, so it may be called at any time.
  if (cancelUpdatePanel_) {
    cancelUpdatePanel_->Cancel();
    cancelUpdatePanel_.reset();
  }
}

void CraftPanel::OnCraftFinish(bool success, std::shared_ptr<RewardSetData> rewardSetData) {
  // An earlier outcome is cancelled before the new source is made. A fresh source is needed
  // because the token of a cancelled one would end the new waits at once.
  StopLoop();
  cancelUpdatePanel_.emplace();
  ResultStep(lv::engine::Ref<CraftPanel>(this), success, std::move(rewardSetData), cancelUpdatePanel_->Token()).Forget();
}

lv::engine::Task<void> CraftPanel::ResultStep(lv::engine::Ref<CraftPanel> self, bool success,
                                              std::shared_ptr<RewardSetData> rewardSet, lv::engine::CancellationToken token) {
  // Static-style coroutine: it holds a Ref instead of this, and looks the panel up again after
  // each wait, because the panel can be destroyed in the meantime.
  co_await lv::engine::Delay(delayCraft, false, token);
  CraftPanel* panel = self.Get();
  if (panel == nullptr) co_return;
  if (CraftResource* materials = panel->craftResourcePanel.Get()) materials->GetDataAndRefreshScroll();
  if (auto* effect = panel->craftStart.Get()) effect->SetActive(false);
  const std::string itemId = panel->craftingItemId_;
  if (success) {
    const std::shared_ptr<const CraftData> recipe =
        InventoryTown::Database().CraftDataContainer().GetCraftDataById(itemId);
    // Tier 4 and above is announced in the town chat: a tier 3 item stays private, a tier 4 one is
    // posted.
    if (recipe && recipe->tier >= 4) {
      if (TownChat* chat = InventoryTown::Chat()) chat->SendGetItemNotice(NoticeType::Craft, itemId);
    }
    if (auto* effect = panel->craftSuccess.Get()) effect->SetActive(true);
    panel->candyLine.Send();
    panel->craftResultPanel.ShowResult();
    // A learned recipe may light the craft badge.
    InventoryTown::NotiPoints().RefreshAndGetNotiStatusAysnc(NotiCategory::craft, false).Forget();
  } else {
    if (auto* effect = panel->craftFailed.Get()) effect->SetActive(true);
    panel->starRingLine.Send();
    panel->craftResultPanel.HideSelectCraftImage();
  }
  panel->outcomes_.push_back((success ? "success " : "failure ") + itemId);
  // The two animation names serve as text keys here, and the banner shows their texts until the
  // second wait is over.
  if (auto* banner = panel->bannerText.Get()) banner->SetText(LocalizationSystem::GetText(success ? successAnimationName : failedAnimationName));
  co_await lv::engine::Delay(delayAnimation, false, token);
  panel = self.Get();
  if (panel == nullptr) co_return;
  if (auto* banner = panel->bannerText.Get()) banner->SetText("");
  // A failed craft can carry a reward set as well, so this depends on the set itself and not on
  // success.
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  // The table is reset before crafting_ is cleared and the overlay lifted, so the player cannot
  // start another craft from the old slots and the old choice.
  panel->ResetCraftPanel();
  panel->crafting_ = false;
  InventoryTown::Overlays().HideClearOverlay();
}

// ---- the template

namespace {

// The craft half on the 1920 x 1080 canvas: the title at the top left with the book and the close
// buttons at the top right; the materials down the left; beside them the table's six slots, the
// results the table makes and the chosen result's picture; under the table the boosts, the banner of
// the outcome and the craft button at the bottom right.
void LayOutCraft(CraftPanel& panel, lv::engine::GameObject* root) {
  using lv::engine::Vector2;
  namespace ui = lv::engine::ui;
  constexpr float kTableLeft = 740;
  constexpr float kTableTop = -130;
  constexpr float kSlotGap = 20;
  const float tableWidth = 3 * CraftPanel::kSlotSize + 2 * kSlotGap;
  const float tableHeight = 2 * CraftPanel::kSlotSize + kSlotGap;
  ui::Text* title = setting_page::MakeKeyText("Title", "craft_title", root->transform(), 46);
  setting_page::Place(setting_page::RectOf(title), {0, 1}, {40, -24}, {620, 70});
  title->SetAlignment(ui::TextAnchor::MiddleLeft);
  if (ui::Button* close = panel.closeButton)
    setting_page::Place(setting_page::RectOf(close), {1, 1}, {-40, -24}, {100, 80});
  if (ui::Button* book = panel.openCraftBookPanelButton.Get())
    setting_page::Place(setting_page::RectOf(book), {1, 1}, {-160, -24}, {240, 80});
  if (lv::engine::GameObject* half = panel.craftPanelObject.Get()) setting_page::Fill(setting_page::RectOf(half));
  if (lv::engine::GameObject* book = panel.craftBookPanelObject.Get()) setting_page::Fill(setting_page::RectOf(book));

  // The table: three slots a row, two rows.
  CraftSlot& first = panel.craftTablePanel.craftSlots[0];
  if (lv::engine::GameObject* cell = first.root.Get()) {
    // The panel has no field for the table itself, so it is reached as the parent of the first
    // slot.
    lv::engine::Transform* table = cell->transform()->parent();
    setting_page::Place(setting_page::RectOf(table->gameObject()), {0, 1}, {kTableLeft, kTableTop},
                        {tableWidth, tableHeight});
    for (std::size_t i = 0; i < CraftTable::MaxCraftSlot; ++i) {
      lv::engine::GameObject* slot = panel.craftTablePanel.craftSlots[i].root.Get();
      if (slot == nullptr) continue;
      // Slots run left to right, then down: slot 4 has 4 % 3 = 1 and 4 / 3 = 1, so it sits one
      // step right and one step down. y is negative because offsets run down from the top left
      // corner.
      const float x = static_cast<float>(i % 3) * (CraftPanel::kSlotSize + kSlotGap);
      const float y = -static_cast<float>(i / 3) * (CraftPanel::kSlotSize + kSlotGap);
      setting_page::Place(setting_page::RectOf(slot), {0, 1}, {x, y}, {CraftPanel::kSlotSize, CraftPanel::kSlotSize});
    }
  }
  // The results in a row at the right of the table, the chosen one's picture under them.
  const float rightLeft = kTableLeft + tableWidth + 40;
  const float rightWidth = 1920 - 40 - rightLeft;
  if (lv::engine::Transform* results = panel.craftResultPanel.craftResultSlotContainer.Get()) {
    setting_page::Place(setting_page::RectOf(results->gameObject()), {0, 1}, {rightLeft, kTableTop}, {rightWidth, 180});
    auto* row = results->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    row->SetSpacing(16);
    // With expanding and size control both off, the row only spaces the result slots 16 apart and
    // leaves each at its own size.
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
  }
  if (lv::engine::GameObject* picture = panel.craftResultPanel.selectItemObject.Get()) {
    setting_page::Place(setting_page::RectOf(picture), {0, 1}, {rightLeft, kTableTop - 200}, {rightWidth, 180});
    if (ui::Text* name = panel.craftResultPanel.selectItemText.Get()) {
      setting_page::Fill(setting_page::RectOf(name), 8);
      name->SetFontSize(30);
      name->SetAlignment(ui::TextAnchor::MiddleCenter);
    }
  }

  // The boosts under the table: the star, the candy and the protection, the protection's price.
  const float boostsTop = kTableTop - tableHeight - 40;
  if (ui::Button* star = panel.craftCurrencyController.starButton.Get()) {
    lv::engine::Transform* boosts = star->transform()->parent();
    setting_page::Place(setting_page::RectOf(boosts->gameObject()), {0, 1}, {kTableLeft, boostsTop},
                        {1920 - 40 - kTableLeft, 160});
    // x advances only for boosts that exist, so a missing one leaves no hole. With all three they
    // start at 0, 240 and 480, each 220 wide with a gap of 20.
    float x = 0;
    for (ui::Button* boost : {star, panel.craftCurrencyController.candyButton.Get(), panel.craftCurrencyController.moonShardToggle.Get()}) {
      if (boost == nullptr) continue;
      setting_page::Place(setting_page::RectOf(boost), {0, 1}, {x, 0}, {220, 90});
      x += 240;
    }
    if (ui::Text* price = panel.craftCurrencyController.moonShardText.Get()) {
      // The shards held over the protection's price, after the shard's icon.
      setting_page::Place(setting_page::RectOf(price), {0, 1}, {530, -100}, {170, 40});
      price->SetFontSize(24);
      price->SetAlignment(ui::TextAnchor::MiddleLeft);
      // Found by name, so it must match the name given in BuildTemplate. The icon spans 486 to
      // 526, and the price text starts at 530, both under the third boost.
      if (lv::engine::Transform* icon = boosts->Find("MoonShardIcon")) {
        setting_page::Place(icon->GetComponent<lv::engine::RectTransform>(), {0, 1}, {486, -98}, {40, 40});
      }
    }
  }
  if (ui::Text* banner = panel.bannerText.Get()) {
    // The boosts area is 160 high, so starting 180 below its top leaves a gap of 20.
    setting_page::Place(setting_page::RectOf(banner), {0, 1}, {kTableLeft, boostsTop - 180},
                        {1920 - 40 - kTableLeft, 60});
    banner->SetFontSize(34);
    banner->SetAlignment(ui::TextAnchor::MiddleCenter);
  }
  if (ui::Button* craft = panel.confirmCraftButton.Get())
    setting_page::Place(setting_page::RectOf(craft), {1, 0}, {-40, 40}, {320, 100});
}

}  // namespace

lv::engine::GameObject* CraftPanel::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Craft)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  // Anchored to all four corners, the root stretches with its parent.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* node = root->AddComponent<CraftPanel>();
  node->popup = rect;
  lv::engine::Transform* at = root->transform();
  node->closeButton = setting_page::MakeButton("Close", at);
  // The two halves that swap: the craft half (materials, table, results, boosts) and the book.
  GameObject* book = setting_page::MakePage("CraftBook", at);
  node->craftBookPanel = CraftBookPanel::Build(book);
  book->SetActive(false);
  node->craftBookPanelObject = book;
  // The book button hangs on the root and not in either half, which is why SwapPanel has to show
  // and hide it itself.
  node->openCraftBookPanelButton = setting_page::MakeLabelledButton("Book", "craft_book", at);
  GameObject* craftHalf = setting_page::MakePage("CraftHalf", at);
  craftHalf->SetActive(true);
  node->craftPanelObject = craftHalf;
  // From here on at is the craft half, so what is created under it disappears together with it
  // when the book is shown.
  at = craftHalf->transform();
  // The material list at the left of the craft half: its tab, its subtype column and its grid.
  node->craftResourcePanel = CraftResource::Build(GameObject::Create("Materials", at));
  GameObject* table = setting_page::MakePage("Table", at);
  table->SetActive(true);
  for (std::size_t i = 0; i < CraftTable::MaxCraftSlot; ++i) {
    CraftSlot& slot = node->craftTablePanel.craftSlots[i];
    GameObject* cell = setting_page::MakePage("Slot" + std::to_string(i), table->transform());
    cell->SetActive(true);
    slot.root = cell;
    setting_page::RectOf(cell)->SetSizeDelta({kSlotSize, kSlotSize});
    slot.BuildFace(cell, kSlotSize, true);
    slot.dropItemSlot = cell->AddComponent<DropItemSlot>();
  }
  GameObject* results = setting_page::MakePage("Results", at);
  results->SetActive(true);
  node->craftResultPanel.craftResultSlotContainer = results->transform();
  GameObject* picture = setting_page::MakePage("Picture", at);
  picture->SetActive(false);
  node->craftResultPanel.selectItemObject = picture;
  node->craftResultPanel.selectItemText = setting_page::MakeText("Item", picture->transform());
  GameObject* boosts = setting_page::MakePage("Boosts", at);
  boosts->SetActive(true);
  node->craftCurrencyController.starButton = setting_page::MakeLabelledButton("Star", "craft_boost_star", boosts->transform());
  node->craftCurrencyController.candyButton = setting_page::MakeLabelledButton("Candy", "craft_boost_candy", boosts->transform());
  node->craftCurrencyController.moonShardToggle =
      setting_page::MakeLabelledButton("MoonShard", "craft_boost_protect", boosts->transform());
  node->craftCurrencyController.moonShardText = setting_page::MakeText("MoonShardText", boosts->transform());
  GameObject* shardIcon = setting_page::MakePage("MoonShardIcon", boosts->transform());
  auto* shard = shardIcon->AddComponent<lv::engine::ui::Image>();
  shard->SetSprite(PopupParts::CurrencyIconName(std::string(lv::EnumName(Wallet::MoonshardCurrency))));
  shard->SetRaycastTarget(false);
  node->confirmCraftButton = setting_page::MakeLabelledButton("Confirm", "craft_start", at, 34);
  // The pairs hold pointers to the node's fields, so the loop both creates each hidden effect and
  // stores it in its field.
  for (auto [field, name] : {std::pair{&node->craftStart, "CraftStart"}, std::pair{&node->craftSuccess, "CraftSuccess"},
                             std::pair{&node->craftFailed, "CraftFailed"}}) {
    GameObject* effect = GameObject::Create(name, at);
    effect->SetActive(false);
    *field = effect;
  }
  node->bannerText = setting_page::MakeText("Banner", at);
  // The outcome's line particles: the star ring's from the boosts to the picture, the candy's
  // from the picture up to the materials, each over three points.
  for (auto [line, name, from, to] : {std::tuple{&node->starRingLine, "StarRing", lv::engine::Vector3(300, 400, 0),
                                                 lv::engine::Vector3(0, 0, 0)},
                                      std::tuple{&node->candyLine, "Candy", lv::engine::Vector3(0, 0, 0),
                                                 lv::engine::Vector3(-300, 400, 0)}}) {
    GameObject* particle = GameObject::Create(std::string(name) + "LineParticle", at);
    particle->SetActive(false);
    line->lineParticle = particle;
    GameObject* hit = GameObject::Create(std::string(name) + "HitParticle", at);
    hit->SetActive(false);
    line->hitParticle = hit;
    GameObject* path = GameObject::Create(std::string(name) + "Path", at);
    // The middle point is the midpoint raised by 120, which bends the path upwards: from (300,
    // 400) to (0, 0) it is (150, 200) + (0, 120) = (150, 320).
    const lv::engine::Vector3 middle = (from + to) * 0.5f + lv::engine::Vector3(0, 120, 0);
    int index = 0;
    for (const lv::engine::Vector3& position : {from, middle, to}) {
      GameObject* point = GameObject::Create("Point" + std::to_string(index++), path->transform());
      point->transform()->SetLocalPosition(position);
      line->transformPath.emplace_back(point);
    }
  }
  // The floating copy of a held material, over everything, moved within the panel's area.
  GameObject* floating = setting_page::MakePage("FloatingCraftItem", root->transform());
  auto* drag = floating->AddComponent<ButtonDragDrop>();
  drag->canvasRectTransform = rect;
  drag->canvasGroup = floating->AddComponent<lv::engine::ui::CanvasGroup>();
  GameObject* copy = GameObject::Create("Item", floating->transform());
  copy->AddComponent<lv::engine::RectTransform>();
  auto* copyCell = copy->AddComponent<CraftResourceButton>();
  BuildItemTile(*copyCell, CraftResource::CellSize);
  node->craftResourcePanel->floatingCraftItem = drag;
  node->craftResourcePanel->craftResourceButton = copyCell;
  floating->SetActive(false);
  // Comes last, because it places objects through the fields set above, through a slot's and a
  // button's parent, and by the icon's name.
  LayOutCraft(*node, root);
  return root;
}

void CraftPanel::RegisterTemplate() {
  // Registers the builder function under the node's address; no panel is built by this call.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Craft), &CraftPanel::BuildTemplate);
}

}  // namespace Lumaville

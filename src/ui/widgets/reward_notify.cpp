/*
 * Fills and runs the panel that lists received rewards, and opens it for the player's reward
 * popups. ShowRewardPopup asks the navigator for the node, and its callback hands the reward set
 * to SetData, which turns it into entries that Fill gives to the scrolling grid. The caller's
 * follow-up work gathers in OnConfirm, which the confirm button and WhenClose both empty before
 * running, so whichever comes first runs it. BuildTemplate makes the object tree that
 * RegisterTemplate offers under the node's address.
 */
#include "ui/widgets/reward_notify.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/button_binding.hpp"

#include <algorithm>
#include <utility>

#include "base/json/enum_names.hpp"
#include "data/base_reward_class_extension.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/reward_type.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/shown.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/items/item_tile.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/open_parameter.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using lv::engine::RectTransform;

using lv::engine::SetShown;

// The reward cell the grid shows: the item tile of the bag and the shops, its icon, name and amount.
GameObject* BuildCellTemplate(lv::engine::Transform* parent) {
  RectTransform* root = PopupParts::Rect("RewardCell", parent, {160, 160});
  BuildItemTile(*root->gameObject()->AddComponent<RewardItem>(), 160);
  // This object is only the source the grid's cells come from, so it stays hidden itself.
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

}  // namespace

void RewardNotify::WhenOpen() {
  NavigationNode::WhenOpen();
  Init();
}

void RewardNotify::Init() {
  if (confirmButton) {
    // The handler holds a Ref and checks it at each click instead of capturing `this`, so a click
    // with no panel left behind it does nothing.
    const lv::engine::Ref<RewardNotify> self(this);
    BindOnlyClick(confirmButton, [self] {
      if (RewardNotify* panel = self.Get()) panel->OnConfirmButtonClick();
    });
  }
  InitParameters();
}

void RewardNotify::InitParameters() {
  // With no parameter the effect also keeps its present state, which is hidden in a freshly built
  // template.
  if (initParameters.size() != 1 || !effect) return;
  SetShown(effect, OpenParameterIsTrue(initParameters.front()));
}

void RewardNotify::OnConfirmButtonClick() {
  if (!manualMode) {
    // OnConfirm is not touched on this path: going back closes the panel, and WhenClose runs it.
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->Back();
    return;
  }
  // The follow-up runs once: closing the panel afterwards does not apply it again.
  std::function<void()> action = std::move(OnConfirm);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing so
  // before the call also means that work appended by the action itself is kept for the next
  // confirm or close instead of being wiped.
  OnConfirm = nullptr;
  if (action) action();
}

void RewardNotify::WhenClose() {
  NavigationNode::WhenClose();
  ResetTierEffects();
  std::function<void()> action = std::move(OnConfirm);
  OnConfirm = nullptr;
  // The follow-up comes last and runs from a local, with no member of the panel used after it, so
  // it may open other panels or append new work.
  if (action) action();
}

void RewardNotify::AppendOnConfirm(std::function<void()> action) {
  // An empty action is dropped here because calling an empty std::function inside the chain would
  // throw.
  if (!action) return;
  if (!OnConfirm) {
    OnConfirm = std::move(action);
    return;
  }
  // Each append wraps the earlier chain, so A, B and C become ((A, B), C) and run in the order
  // they were added. If one throws, those after it do not run.
  OnConfirm = [first = std::move(OnConfirm), then = std::move(action)] {
    first();
    then();
  };
}

void RewardNotify::SetData(const std::vector<BaseReward>& rewards) {
  // Only this overload filters hidden rewards; the one for a reward set lists all that
  // BuildEntries returns.
  Fill(BaseRewardClassExtension::FilterHiddenReward(rewards));
}

std::vector<BaseReward> RewardNotify::BuildEntries(const RewardSetData& rewards, const Wallet& wallet,
                                                   bool allowToSeeDetail) {
  std::vector<BaseReward> list;
  const auto add = [&list, allowToSeeDetail](RewardType kind, std::string itemId, std::int64_t amount) {
    BaseReward entry(kind.ToString(), std::move(itemId), amount);
    entry.canSeeDetail = allowToSeeDetail;
    list.push_back(std::move(entry));
  };
  if (rewards.BaseExp != 0) add(RewardType::BaseXp, "base", rewards.BaseExp);
  if (rewards.JobExp != 0) add(RewardType::JobXp, "job", rewards.JobExp);
  if (rewards.UpdatedWallet) {
    for (const auto& [currency, balance] : Wallet::FromJson(*rewards.UpdatedWallet)) {
      // The set carries new balances, not gains, so `wallet` must still hold the balances from
      // before the reward. A balance of 1200 against 1000 lists 200; if the wallet were already
      // updated, the gain would be 0 and the row would be missing.
      const std::int64_t gain = balance - wallet.GetWalletByCurrency(currency);
      if (gain >= 1) add(RewardType::Currency, std::string(lv::EnumName(currency)), gain);
    }
  }
  if (rewards.Items) {
    for (const auto& [itemId, instance] : *rewards.Items) {
      // An item counts by its amount, or by its rental seconds when the amount is below 1: amount
      // 3 lists 3, while amount 0 with 3600 seconds lists 3600. Items with neither, and null
      // instances, are left out.
      if (!instance || (instance->amount < 1 && instance->rentSeconds < 1)) continue;
      add(RewardType::Item, itemId, instance->amount >= 1 ? instance->amount : instance->rentSeconds);
    }
  }
  return list;
}

void RewardNotify::SetData(const RewardSetData& rewards, bool allowToSeeDetail) {
  Fill(BuildEntries(rewards, PlayerHub::Wallet(), allowToSeeDetail));
  // The job level-up plays a moment after the panel's follow-up work has run.
  if (rewards.IsJobLevelUp) AppendOnConfirm([] { PlayJobLevelUp().Forget(); });
}

// Static and without any reference to the panel, because the wait usually outlasts it.
lv::engine::Task<void> RewardNotify::PlayJobLevelUp() {
  co_await lv::engine::Delay(JobLevelUpDelayMs);
  RewardSetDisplay::OnJobLevelUp().Invoke();
}

void RewardNotify::Fill(const std::vector<BaseReward>& rewards) {
  entries_.clear();
  // Each entry is a shared, constant copy, so whoever still holds one keeps it valid after a later
  // Fill clears the list.
  for (const BaseReward& reward : rewards) entries_.push_back(std::make_shared<const BaseReward>(reward));
  // The loop is tied to the grid before its cells are cleared and built again from the new
  // entries.
  infiniteLoop.SetLoopScrollRect(grid.Get());
  infiniteLoop.ClearCells();
  infiniteLoop.Init(entries_);
}

void RewardNotify::SetTitle(const std::string& text) {
  if (titleText) titleText->SetText(text);
}

void RewardNotify::ShowEffectByFinalRewards(const std::vector<BaseReward>& finalResult) {
  // Starting at 0 means that an empty list, or one whose ids match no item, shows effect 0. Tiers
  // 3 and 5 together show only effect 5, and a tier of TierCount or more matches no index, so all
  // effects go off.
  int highest = 0;
  const ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  for (const BaseReward& reward : finalResult) {
    if (const auto item = items.GetItemDataByItemId(reward.itemId)) highest = std::max(highest, item->masterItem.tier);
  }
  for (int i = 0; i < TierCount; ++i) SetShown(tierEffects[static_cast<std::size_t>(i)], i == highest);
}

void RewardNotify::ResetTierEffects() {
  for (const lv::engine::Ref<GameObject>& tier : tierEffects) SetShown(tier, false);
}

GameObject* RewardNotify::BuildTemplate() {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::RewardNotify)));
  auto* rootRect = root->AddComponent<RectTransform>();
  auto* panel = root->AddComponent<RewardNotify>();
  RectTransform* frame = PopupParts::Rect("Popup", rootRect, {1100, 760});
  panel->popup = frame;
  panel->closeButton = PopupParts::PushButton("Close", frame, nullptr, {80, 80});
  panel->titleText = PopupParts::Label("Title", frame);
  panel->confirmButton = PopupParts::PushButton("ConfirmButton", frame, nullptr, {300, 90});
  setting_page::LabelWithKey(panel->confirmButton->transform(), "ok", 34);
  RectTransform* view = PopupParts::Rect("Grid", frame, {1000, 480});
  panel->grid = view->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  RectTransform* content = PopupParts::Rect("Content", view, {1000, 480});
  auto* layout = content->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  // The cell size equals the 160 of the cell template. Five columns take 800 of the 1000 width,
  // and the 480 height holds three rows, before any spacing.
  layout->SetCellSize({160, 160});
  layout->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  layout->SetConstraintCount(5);
  panel->grid->SetViewport(view);
  panel->grid->SetContent(content);
  // The cell template hangs under the frame and not under the content, so the grid layout does not
  // count it as a cell.
  panel->grid->SetPrefabSource(BuildCellTemplate(frame));
  panel->effect = PopupParts::Rect("Effect", frame, {1100, 760})->gameObject();
  panel->effect->SetActive(false);
  for (int i = 0; i < TierCount; ++i) {
    GameObject* tier = PopupParts::Rect("TierEffect" + std::to_string(i), frame, {400, 400})->gameObject();
    tier->SetActive(false);
    // The index is the tier that ShowEffectByFinalRewards compares with, so the order matters.
    panel->tierEffects[static_cast<std::size_t>(i)] = tier;
  }
  // The title at the top, the close button in the top right corner, the rewards' grid under the
  // title and the confirm button at the bottom.
  setting_page::Place(panel->titleText->GetComponent<RectTransform>(), {0.5f, 1}, {0, -40}, {860, 70});
  panel->titleText->SetFontSize(40);
  panel->titleText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  setting_page::Place(panel->closeButton->GetComponent<RectTransform>(), {1, 1}, {-24, -24}, {80, 80});
  setting_page::Place(view, {0.5f, 1}, {0, -130}, {1000, 480});
  setting_page::Place(content, {0, 1}, {0, 0}, {1000, 480});
  setting_page::Place(panel->confirmButton->GetComponent<RectTransform>(), {0.5f, 0}, {0, 40}, {300, 90});
  return root;
}

void RewardNotify::RegisterTemplate() {
  // What is registered is the function, so the tree is built when the registry calls it, not here.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::RewardNotify), &RewardNotify::BuildTemplate);
}

void RewardNotifyDisplay::ShowRewardPopup(const std::shared_ptr<RewardSetData>& set, std::function<void()> onConfirm,
                                          bool isPurchaseTitle, bool isAdditive, bool showVfx) {
  (void)isPurchaseTitle;
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr || !set) {
    // With no navigator or no set there is nothing to show, but the caller's work still runs.
    if (onConfirm) onConfirm();
    return;
  }
  // The caller's work runs once: through the panel when it opens now, else at once.
  struct Opening {
    bool opened = false;
    bool ranAlready = false;
  };
  // The flags are shared because the callback may run after this function has returned.
  auto opening = std::make_shared<Opening>();
  navigator->GoToNode(
      Node::RewardNotify,
      [set, onConfirm, opening](NavigationNode* node) {
        auto* panel = dynamic_cast<RewardNotify*>(node);
        if (panel == nullptr) return;
        opening->opened = true;
        panel->SetData(*set, true);
        // If the panel opens only later, the work has already run below, so the panel just shows
        // the rewards. Otherwise the work waits for the confirm or the close.
        if (!opening->ranAlready) panel->AppendOnConfirm(onConfirm);
      },
      false, isAdditive, OpenNodeParameters{showVfx});
  // Still false when the callback has not run yet or the node was not a RewardNotify.
  if (!opening->opened) {
    opening->ranAlready = true;
    if (onConfirm) onConfirm();
  }
}

}  // namespace Lumaville

/*
 * Builds two screens about a gacha's guaranteed rewards from the gacha database and the pull
 * counters. The list screen gets its gacha through Init, which picks the rewards and the target's
 * position; BuildRows then turns them into row objects, called from Init on a visible panel and
 * from WhenOpen. The notice screen reads its gacha from the open parameters and takes target and
 * count from the player's record or from an awaited club read; both ways end in Show, which writes
 * the texts.
 */
#include "store/premium/gacha_guarantee.hpp"

#include <utility>

#include "store/store_town.hpp"
#include "ui/panels/panel_template.hpp"
#include "data/game_database.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/club_records.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/open_parameter.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Store {

namespace {

constexpr float kRowSpacing = 210;

// Content goes under the popup when the node has one, otherwise straight under the node's own
// transform.
lv::engine::Transform* Sheet(NavigationNode& node) {
  return node.popup != nullptr ? static_cast<lv::engine::Transform*>(node.popup) : node.gameObject()->transform();
}

}  // namespace

// ---- GuaranteeItem

void GuaranteeItem::Initialize(const GachaReward& gacha) {
  myGacha = gacha;
  if (rollGuaranteeText) {
    const std::string name = gacha.Reward ? gacha.Reward->GetItemName() : std::string();
    rollGuaranteeText->SetText(name + " " + LocalizationSystem::GetTextFormat("gacha_iap_guarantee", gacha.Guarantee));
  }
}

void GuaranteeItem::SetCheckListGuaranteed() {
  if (checkMarkObj) checkMarkObj->SetActive(true);
}

void GuaranteeItem::ResetGuaranteeItem() {
  myGacha.reset();
  if (checkMarkObj) checkMarkObj->SetActive(false);
}

bool GuaranteeItem::Checked() const { return checkMarkObj && checkMarkObj->activeSelf(); }

// ---- GuaranteeDetail

void GuaranteeDetail::Init(const std::string& gachaId, const GachaDataContainer& container) {
  gachaId_ = gachaId;
  // Old listeners go first, since Init can run again on the same panel and one click would
  // otherwise call OnConfirm several times.
  if (closeButton) {
    closeButton->onClick.RemoveAllListeners();
    closeButton->onClick.AddListener([this] { OnConfirm(); });
  }
  const GachaCostData* gacha = container.FindGacha(gachaId);
  if (gacha == nullptr || !gacha->Rewards) {
    BuildRows();
    return;
  }
  guaranteedRewards_.clear();
  details_.clear();
  for (const GachaReward& reward : *gacha->Rewards) {
    // Rewards with a guarantee of 0 get no row, so row indexes count guaranteed rewards only, not
    // positions in the gacha's full list.
    if (reward.Guarantee == 0) continue;
    guaranteedRewards_.push_back(reward);
    details_.push_back(reward);
  }
  const std::shared_ptr<PlayerActivityInfo>& activity = PlayerData::Activities();
  const GachaMachineCount* counter = activity && activity->GachaMachine ? activity->GachaMachine->Find(gachaId) : nullptr;
  if (!activity || !activity->GachaMachine) {
    currentGuaranteeIndex_ = 0;
  } else if (counter != nullptr) {
    // If the counter's target is not found, -1 stays: no row is then checked and no position is
    // set. With rewards A, B and C and target B the index is 1.
    currentGuaranteeIndex_ = -1;
    for (std::size_t i = 0; i < guaranteedRewards_.size(); ++i) {
      if (guaranteedRewards_[i].Reward && guaranteedRewards_[i].Reward->itemId == counter->target) {
        currentGuaranteeIndex_ = static_cast<std::int32_t>(i);
        break;
      }
    }
  }
  // A hidden panel gets its rows from WhenOpen instead.
  if (gameObject()->activeInHierarchy()) BuildRows();
}

std::optional<float> GuaranteeDetail::ContentY(std::int32_t currentGuaranteeIndex) {
  if (currentGuaranteeIndex < 0) return std::nullopt;
  // Index 0 gives -210, index 1 gives 0 and index 3 gives 420.
  return static_cast<float>(currentGuaranteeIndex) * kRowSpacing - kRowSpacing;
}

void GuaranteeDetail::WhenOpen() {
  NavigationNode::WhenOpen();
  BuildRows();
}

// Rebuilds from scratch: the old row objects are destroyed before their references are dropped, so
// a second call leaves no duplicates. contentY_ is cleared as well, because only a row that
// matches the target index sets it again.
void GuaranteeDetail::BuildRows() {
  for (GuaranteeItem& item : guaranteeItems_) {
    if (item.object) lv::engine::Object::Destroy(item.object.Get());
  }
  guaranteeItems_.clear();
  contentY_.reset();
  for (std::size_t i = 0; i < details_.size(); ++i) {
    GuaranteeItem item;
    item.object = lv::engine::GameObject::Create("Guarantee_" + std::to_string(i), Sheet(*this));
    item.object->AddComponent<lv::engine::RectTransform>();
    item.rollGuaranteeText = setting_page::MakeText("Text", item.object->transform());
    item.checkMarkObj = lv::engine::GameObject::Create("Check", item.object->transform());
    item.checkMarkObj->SetActive(false);
    item.Initialize(details_[i]);
    const std::int32_t index = static_cast<std::int32_t>(i);
    // With target index 2, rows 0 and 1 get the mark, row 2 sets the position, and later rows stay
    // unmarked.
    if (index < currentGuaranteeIndex_) item.SetCheckListGuaranteed();
    if (index == currentGuaranteeIndex_) contentY_ = ContentY(index);
    guaranteeItems_.push_back(std::move(item));
  }
}

void GuaranteeDetail::OnConfirm() {
  for (GuaranteeItem& item : guaranteeItems_) item.ResetGuaranteeItem();
  if (SceneNavigator* navigator = StoreTown::Navigator()) navigator->Back();
}

void GuaranteeDetail::RegisterTemplate() { RegisterClosablePanelTemplate<GuaranteeDetail>(Node::GuaranteeDetail); }

// ---- GuaranteeTargetNotice

std::pair<std::string, std::string> GuaranteeTargetNotice::Texts(std::int32_t guaranteeAmount, std::int32_t pullCount) {
  // A count equal to the amount is already complete. Amount 50 with count 37 gives 13 still to go.
  if (pullCount >= guaranteeAmount) return {LocalizationSystem::GetText("gacha_guarantee_completing"), std::string()};
  return {LocalizationSystem::GetText("gacha_guarantee_count_to_complete_1"),
          LocalizationSystem::GetTextFormat("gacha_guarantee_count_to_complete_2", guaranteeAmount - pullCount)};
}

void GuaranteeTargetNotice::WhenOpen() {
  NavigationNode::WhenOpen();
  shown_ = false;
  // The texts are made on the first opening and reused later.
  if (!text1_) {
    text1_ = setting_page::MakeText("Text1", Sheet(*this));
    text2_ = setting_page::MakeText("Text2", Sheet(*this));
    itemText_ = setting_page::MakeText("Item", Sheet(*this));
  }
  gachaId_ = !initParameters.empty() ? OpenParameterText(initParameters[0]).value_or(std::string()) : std::string();
  // Without a readable club flag the notice stops here and Shown() stays false.
  if (initParameters.size() < 2 || !OpenParameterText(initParameters[1])) return;
  if (OpenParameterIsTrue(initParameters[1])) {
    ShowClubTarget(this, AliveToken(), gachaId_).Forget();
    return;
  }
  const std::shared_ptr<PlayerActivityInfo>& activity = PlayerData::Activities();
  // Gives the lookup an object to run on when there is no activity record.
  const PlayerActivityInfo empty;
  guaranteeItemId_ = (activity ? *activity : empty).GetActiveGachaGuaranteeId(gachaId_, pullCount_);
  Show();
}

// The panel can be destroyed while the club read is pending, so the coroutine is static, takes the
// id by value and tests the token before it touches self again. With no read function set it goes
// on with a default counter.
lv::engine::Task<void> GuaranteeTargetNotice::ShowClubTarget(GuaranteeTargetNotice* self, lv::core::LifetimeToken alive,
                                                             std::string gachaId) {
  const PurchaseKinds::ClubGachaCount read = StoreTown::Own().HeldClubGachaCount();
  GachaMachineCount counter;
  if (read != nullptr) counter = co_await read(std::move(gachaId));
  if (!alive) co_return;
  self->guaranteeItemId_ = counter.target;
  self->pullCount_ = counter.counter;
  self->Show();
}

void GuaranteeTargetNotice::Show() {
  std::int32_t amount = 0;
  const GachaDataContainer& gachas = StoreTown::Database().GachaDataContainer();
  gachas.IsItemOnGuaranteedList(gachaId_, guaranteeItemId_, amount);
  if (const GachaCostData* gacha = gachas.FindGacha(gachaId_); gacha != nullptr && gacha->Rewards && itemText_) {
    for (const GachaReward& reward : *gacha->Rewards) {
      if (reward.Reward && reward.Reward->itemId == guaranteeItemId_) {
        itemText_->SetText(reward.Reward->GetItemName());
        break;
      }
    }
  }
  const auto [first, second] = Texts(amount, pullCount_);
  if (text1_) text1_->SetText(first);
  if (text2_ && !second.empty()) text2_->SetText(second);
  shown_ = true;
}

std::string GuaranteeTargetNotice::Text1() const { return text1_ ? text1_->text() : std::string(); }
std::string GuaranteeTargetNotice::Text2() const { return text2_ ? text2_->text() : std::string(); }

void GuaranteeTargetNotice::RegisterTemplate() {
  RegisterClosablePanelTemplate<GuaranteeTargetNotice>(Node::GuaranteeTargetNotice);
}

}  // namespace Lumaville::Store

/*
 * Builds and runs the reward screen: widget builders lay out cards, rows and the full-screen view,
 * and the panel drives them from two inputs, the player records and the reward message. Opening
 * starts a ten-second pick countdown and gives each player a row; a set-up that finds stored
 * rewards sets isSetReward_, and the reveal needs that flag as well as a pick. SetRewardPlayer
 * must therefore be followed by SetupPlayerSlotDisplay before the cards can turn. The panel keeps
 * its own pick, rows and rewards and treats the view as optional, so the same run works without
 * widgets. Close empties the per-opening state and the rows for the next game.
 */
#include "games/rudirudivove/mtf_reward_panel.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "core/extensions.hpp"
#include "data/item_utils.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_panels.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

using lv::engine::Color;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Transform;
namespace ui = lv::engine::ui;

namespace {

constexpr Color kMtfRewardWhite(1, 1, 1, 1);
constexpr Color kMtfRewardShade(0.05f, 0.08f, 0.12f, 0.82f);
constexpr Color kMtfRewardGold(1, 0.85f, 0.35f, 1);

// Fills the first "{0}" of the localized text with the seconds. A text without the marker comes
// back unchanged, so a translation may leave the number out.
std::string MtfRewardFormat(std::string_view key, std::int32_t seconds) {
  std::string text = LocalizationSystem::GetMTFLocalized(key);
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
  return text;
}

// The currency01 of a reward set's wallet change (0 without one).
std::int64_t MtfRewardCoins(const boost::json::value& rewardSet) {
  // Each step yields null when the key is missing or has the wrong type, and the null carries down
  // to the zero result. A reward set that is null, or a walletChangeSet that is not an object,
  // thus gives 0 instead of throwing.
  const boost::json::object* set = rewardSet.if_object();
  const boost::json::value* change = set != nullptr ? set->if_contains("walletChangeSet") : nullptr;
  const boost::json::object* wallet = change != nullptr ? change->if_object() : nullptr;
  const boost::json::value* coins = wallet != nullptr ? wallet->if_contains("currency01") : nullptr;
  if (coins == nullptr) return 0;
  // The JSON number may be held as signed, unsigned or floating point, so each kind is read by its
  // own accessor. A fraction is cut off toward zero: 12.9 gives 12.
  if (coins->is_int64()) return coins->as_int64();
  if (coins->is_uint64()) return static_cast<std::int64_t>(coins->as_uint64());
  if (coins->is_double()) return static_cast<std::int64_t>(coins->as_double());
  return 0;
}

}  // namespace

std::string MTFPlaceText(std::int32_t place) { return RankWithSuffix(place); }

std::string MTFScoreText(std::int32_t score) { return "Score : " + std::to_string(score); }

// ---- MTFRewardSlot

MTFRewardSlot* MTFRewardSlot::Build(Transform* parent, const std::string& name, float x0, float x1) {
  GameObject* object = mtf_ui::Box(name, parent, {x0, 0.08f, x1, 0.92f}, true);
  auto* card = object->AddComponent<MTFRewardSlot>();
  Transform* at = object->transform();
  card->frameImage = mtf_ui::Fill("Frame", at, {0, 0, 1, 1}, kMtfRewardGold);
  card->bgImage = mtf_ui::Fill("Background", at, {0.05f, 0.05f, 0.95f, 0.95f}, kMtfRewardShade);
  card->rewardImage = mtf_ui::Fill("Picture", at, {0.1f, 0.3f, 0.9f, 0.9f}, Color(0.3f, 0.35f, 0.55f, 1));
  // The label covers the same height as the picture, 0.3 to 0.9 of the card, which is why
  // SetReward hides the picture when it writes an item's name.
  card->textItem = mtf_ui::Label("Item", at, {0, 0.3f, 1, 0.9f}, 14, kMtfRewardWhite, ui::TextAnchor::MiddleCenter);
  card->rewardCountElement = mtf_ui::Box("Count", at, {0, 0, 1, 0.3f}, false);
  card->textCount = mtf_ui::Label("Text", card->rewardCountElement->transform(), {0, 0, 1, 1}, 16, kMtfRewardWhite,
                                  ui::TextAnchor::MiddleCenter);
  // The mark spans -0.06 to 0 in height, a strip just under the card's lower edge and slightly
  // wider than the card, so it covers neither the item nor the count.
  card->selectImage = mtf_ui::Box("Select", at, {-0.06f, -0.06f, 1.06f, 0}, false);
  mtf_ui::Fill("Mark", card->selectImage->transform(), {0, 0, 1, 1}, Color(0.3f, 1, 0.4f, 1));
  auto* button = object->AddComponent<ui::Button>();
  button->SetTargetGraphic(card->bgImage.Get());
  card->buttonSelect = button;
  return card;
}

void MTFRewardSlot::SetIndexAction(std::int32_t cardIndex, std::function<void(std::int32_t)> picked) {
  index = cardIndex;
  onPicked = std::move(picked);
  if (ui::Button* button = buttonSelect.Get()) {
    // Wiring a card again must replace the earlier listener. The owner's cards are wired twice,
    // first by AddListener and then by the panel, and without this one press would run the
    // listener twice.
    button->onClick.RemoveAllListeners();
    Ref<MTFRewardSlot> self(this);
    // The listener holds a Ref and looks the card up at press time, so a press after the card is
    // gone does nothing. It also reads onPicked and index then, not when the listener was added.
    button->onClick.AddListener([self] {
      if (MTFRewardSlot* card = self.Get(); card != nullptr && card->onPicked) card->onPicked(card->index);
    });
  }
}

// Turns the card face up: tier colours, name and count. Scale and selection are left alone, so the
// caller sets those itself, as SetRewardDisplay does.
void MTFRewardSlot::SetReward(const MTFItem& item, std::int32_t count) {
  const auto [frame, background] = ItemUtils::GetItemTierColor(item.tier);
  if (bgImage) bgImage->SetColor(background);
  if (frameImage) {
    frameImage->SetColor(frame);
    mtf_ui::Active(frameImage->gameObject(), true);
  }
  // An item without an id changes the colours and the count but leaves the stored id, the picture
  // and the text as they were.
  if (!item.itemId.empty()) {
    itemId = item.itemId;
    // The picture stays empty: the item's name shows on the card.
    if (rewardImage) mtf_ui::Active(rewardImage->gameObject(), false);
    if (textItem) textItem->SetText(item.itemId);
  }
  if (textCount) textCount->SetText(std::to_string(count));
  mtf_ui::Active(rewardCountElement.Get(), true);
  if (bgImage) mtf_ui::Active(bgImage->gameObject(), true);
}

void MTFRewardSlot::SetDefaultReward(const std::string& sprite) {
  const auto [frame, background] = ItemUtils::GetNonItemColor();
  if (bgImage) bgImage->SetColor(background);
  if (frameImage) {
    frameImage->SetColor(frame);
    mtf_ui::Active(frameImage->gameObject(), false);
  }
  // This must come before the SetSprite below, because it empties the picture; run afterwards it
  // would wipe the card back just set. It also clears the id, which marks the card as face down.
  ReleaseAddressable();
  if (bgImage) mtf_ui::Active(bgImage->gameObject(), false);
  if (rewardImage) {
    rewardImage->SetSprite(sprite);
    mtf_ui::Active(rewardImage->gameObject(), true);
  }
  if (textItem) textItem->SetText("?");
  mtf_ui::Active(rewardCountElement.Get(), false);
  SetDefualtScale();
}

void MTFRewardSlot::SetSelectDisplay(bool value) {
  selected = value;
  mtf_ui::Active(selectImage.Get(), value);
}

void MTFRewardSlot::SetScaleOverItem() { transform()->SetLocalScale(Small_Scale); }

void MTFRewardSlot::SetDefualtScale() { transform()->SetLocalScale(Defualt_Scale); }

// The empty itemId is what Describe reads as a face-down card, so the id and the picture are
// cleared together.
void MTFRewardSlot::ReleaseAddressable() {
  itemId.clear();
  if (rewardImage) rewardImage->SetSprite({});
}

// ---- MTFRewardPlayerSlot

namespace {

// A card of the card template, placed in its share of the row.
MTFRewardSlot* MtfRewardCard(Transform* row, const std::string& name, float x0, float x1) {
  // The clone arrives with the template's name and position, so both are set again for this row. A
  // null result is passed on, and the users of the cards test for it.
  MTFRewardSlot* card = mtf_ui::Take<MTFRewardSlot>(MTFTemplates::kRewardCard, row);
  if (card == nullptr) return nullptr;
  card->gameObject()->SetName(name);
  mtf_ui::Place(card->gameObject(), {x0, 0.08f, x1, 0.92f});
  return card;
}

}  // namespace

MTFRewardPlayerSlot* MTFRewardPlayerSlot::Build(Transform* parent, const std::string& name, bool large) {
  GameObject* object = mtf_ui::Box(name, parent, {0, 0, 1, 1}, true);
  auto* row = object->AddComponent<MTFRewardPlayerSlot>();
  // Showing and hiding a row switches this child and not the row object itself, so Open, Close and
  // Describe all work on the same graphic.
  row->graphic = mtf_ui::Box("Graphic", object->transform(), {0, 0, 1, 1}, false);
  Transform* at = row->graphic->transform();
  mtf_ui::Fill("Back", at, {0, 0, 1, 1}, kMtfRewardShade);
  const float textSize = large ? 26 : 18;
  row->textNumber = mtf_ui::Label("Place", at, {0, 0, 0.08f, 1}, textSize, kMtfRewardGold, ui::TextAnchor::MiddleCenter);
  GameObject* tile = mtf_ui::Box("Tile", at, {0.09f, 0.1f, 0.36f, 0.9f}, true);
  row->playerDisplay = mtf_ui::Take<MTFPlayerDisplaySlot>(MTFTemplates::kPlayerTile, tile->transform());
  row->textScore = mtf_ui::Label("Score", at, {0.37f, 0.5f, 0.55f, 1}, textSize, kMtfRewardWhite, ui::TextAnchor::MiddleLeft);
  row->textCoin = mtf_ui::Label("Coin", at, {0.37f, 0, 0.55f, 0.5f}, textSize, kMtfRewardGold, ui::TextAnchor::MiddleLeft);
  for (std::int32_t i = 0; i < kCards; ++i) {
    // Cards are 0.08 wide with a 0.01 gap: card 1 covers 0.56 to 0.64 and card 4 covers 0.83 to
    // 0.91, which leaves 0.92 to 0.99 for the bonus card.
    const float x = 0.56f + 0.09f * static_cast<float>(i);
    // The entry is added even when the card is null, so position i still stands for card number i
    // + 1.
    row->rewardSlot.emplace_back(MtfRewardCard(at, "Card " + std::to_string(i + 1), x, x + 0.08f));
  }
  row->rewardBonus = MtfRewardCard(at, "Bonus", 0.92f, 0.99f);
  if (row->rewardBonus) mtf_ui::Active(row->rewardBonus->gameObject(), false);
  return row;
}

void MTFRewardPlayerSlot::SetPlayerDisplay(const MTFPlayerRuntimeInfo& info, const std::string& name) {
  // The screen is set up more than once per opening. Without this guard a later set-up would turn
  // the cards face down again, reset the coins and drop the pick. Clear is what makes the row
  // ready for another player.
  if (isSet) return;
  userId = info.id;
  if (rewardBonus) mtf_ui::Active(rewardBonus->gameObject(), false);
  for (const Ref<MTFRewardSlot>& card : rewardSlot) {
    if (!card) continue;
    card->SetDefaultReward(defaultRewardSprite);
    card->SetSelectDisplay(false);
  }
  isPicked_ = false;
  pickedIndex = 0;
  SetCoin(0);
  mtf_ui::Active(graphic.Get(), true);
  if (MTFPlayerDisplaySlot* tile = playerDisplay.Get()) tile->Initialize(info, name);
  isSet = true;
}

void MTFRewardPlayerSlot::AddListener() {
  Ref<MTFRewardPlayerSlot> self(this);
  for (std::size_t i = 0; i < rewardSlot.size(); ++i) {
    if (!rewardSlot[i]) continue;
    // Cards are numbered from 1 to the outside, and 0 in pickedIndex means no pick;
    // SetPickedReward takes the 1 off again to reach the vector.
    rewardSlot[i]->SetIndexAction(static_cast<std::int32_t>(i + 1), [self](std::int32_t card) {
      if (MTFRewardPlayerSlot* row = self.Get()) row->SetPickedReward(card);
    });
  }
}

void MTFRewardPlayerSlot::SetPickedReward(std::int32_t index) {
  // The first pick stands: a later call returns without moving the mark. That lets Reveal hand
  // over the same pick again without checking, and a number outside 1 to the card count is
  // ignored.
  if (isPicked_ || index < 1 || index > static_cast<std::int32_t>(rewardSlot.size())) return;
  pickedIndex = index;
  isPicked_ = true;
  if (MTFRewardSlot* card = rewardSlot[static_cast<std::size_t>(index - 1)].Get()) card->SetSelectDisplay(true);
}

void MTFRewardPlayerSlot::SetRewardDisplay(const MTFPlayerReward& reward, std::mt19937& random) {
  if (!isPicked_) {
    // The upper bound is kept at 1 or more because a distribution from 1 to 0 is not valid, which
    // is what a row without cards would ask for.
    std::uniform_int_distribution<std::int32_t> card(1, std::max<std::int32_t>(1, static_cast<std::int32_t>(rewardSlot.size())));
    pickedIndex = card(random);
    // Storing the drawn card keeps the layout stable: another call for the same row shows the
    // reward on the same card instead of drawing again.
    isPicked_ = true;
  }
  std::size_t other = 0;
  for (std::size_t i = 0; i < rewardSlot.size(); ++i) {
    MTFRewardSlot* card = rewardSlot[i].Get();
    if (card == nullptr) continue;
    if (static_cast<std::int32_t>(i + 1) == pickedIndex) {
      card->SetReward(reward.item, reward.finalRewardCount);
      card->SetSelectDisplay(true);
      card->SetDefualtScale();
    } else {
      card->SetSelectDisplay(false);
      card->SetScaleOverItem();
      // Left-overs fill the unpicked cards from left to right. With card 2 picked and left-overs
      // A, B, C, card 1 shows A, card 3 shows B and card 4 shows C. When the list is shorter, the
      // remaining cards shrink but keep their face. The count is the same final count as on the
      // picked card.
      if (other < reward.leftOverItems.size()) card->SetReward(reward.leftOverItems[other++], reward.finalRewardCount);
    }
  }
  if (MTFRewardSlot* bonus = rewardBonus.Get()) {
    if (reward.bonusItem) bonus->SetReward(*reward.bonusItem, reward.finalRewardCount);
    // The bonus card is switched both ways, so a reward without a bonus hides one shown before.
    mtf_ui::Active(bonus->gameObject(), reward.bonusItem.has_value());
  }
}

void MTFRewardPlayerSlot::SetNumber(std::int32_t number) {
  if (textNumber) textNumber->SetText(MTFPlaceText(number));
}

void MTFRewardPlayerSlot::SetScore(std::int32_t score) {
  if (textScore) textScore->SetText(MTFScoreText(score));
}

void MTFRewardPlayerSlot::SetCoin(std::int64_t amount) {
  if (textCoin) textCoin->SetText("+" + LongExtension::ToCurrencyFormat(amount));
}

void MTFRewardPlayerSlot::Clear() {
  for (const Ref<MTFRewardSlot>& card : rewardSlot) {
    if (!card) continue;
    card->ReleaseAddressable();
    card->SetSelectDisplay(false);
  }
  isPicked_ = false;
  pickedIndex = 0;
  userId.clear();
  if (MTFPlayerDisplaySlot* tile = playerDisplay.Get()) tile->Clear();
  if (textScore) textScore->SetText("Score : ");
  if (textNumber) textNumber->SetText({});
  mtf_ui::Active(graphic.Get(), false);
  // Dropping the flag last leaves the row open to the next SetPlayerDisplay, which would otherwise
  // return at once and keep the row empty.
  isSet = false;
}

void MTFRewardPlayerSlot::Open() { mtf_ui::Active(graphic.Get(), true); }

void MTFRewardPlayerSlot::Close() { mtf_ui::Active(graphic.Get(), false); }

// ---- MTFRewardView

MTFRewardView* MTFRewardView::Build(Transform* parent) {
  // The result over the whole screen on its opaque sheet: the field, the chat and the menu stay
  // under it.
  GameObject* object = mtf_ui::Box("MTFRewardPanel", parent, {0, 0, 1, 1}, false);
  auto* view = object->AddComponent<MTFRewardView>();
  Transform* at = object->transform();
  mtf_ui::Fill("Back", at, {0, 0, 1, 1}, Color(0.02f, 0.03f, 0.06f, 1));
  // The state, the owner's cards and the rows inside the sheet's margins.
  at = mtf_ui::Box("Content", at, {0.03f, 0.03f, 0.97f, 0.97f}, true)->transform();
  view->rewardStateText = mtf_ui::Label("State", at, {0, 0.92f, 1, 1}, 30, kMtfRewardGold, ui::TextAnchor::MiddleCenter);
  GameObject* owner = mtf_ui::Box("Owner", at, {0.02f, 0.74f, 0.98f, 0.91f}, true);
  view->ownerRewardDisplay = mtf_ui::Take<MTFRewardPlayerSlot>(MTFTemplates::kRewardOwnerRow, owner->transform());
  GameObject* rows = mtf_ui::Box("Rows", at, {0.02f, 0.01f, 0.98f, 0.73f}, true);
  for (std::size_t i = 0; i < kRows; ++i) {
    // Two columns of ten.
    const float x0 = i < 10 ? 0.0f : 0.505f;
    // Rows run downward from the top edge, each 0.095 high in a step of 0.1. Row 14 has i = 13, so
    // it sits in the right column with its top at 0.7 and its bottom at 0.605.
    const float top = 1.0f - 0.1f * static_cast<float>(i % 10);
    GameObject* cell = mtf_ui::Box("Row " + std::to_string(i + 1), rows->transform(), {x0, top - 0.095f, x0 + 0.495f, top}, true);
    view->otherRewardsSlot[i] = mtf_ui::Take<MTFRewardPlayerSlot>(MTFTemplates::kRewardRow, cell->transform());
  }
  return view;
}

std::vector<std::string> MTFRewardView::Describe() const {
  std::vector<std::string> lines;
  if (rewardStateText) lines.push_back("Rewards: " + rewardStateText->text());
  const auto cards = [](const MTFRewardPlayerSlot& row) {
    std::string text;
    for (std::size_t i = 0; i < row.rewardSlot.size(); ++i) {
      const MTFRewardSlot* card = row.rewardSlot[i].Get();
      if (card == nullptr) continue;
      // A face-down first card reads " [1 ?]", and a selected second card with item x reads " [2
      // x*]".
      text += " [" + std::to_string(i + 1) + (card->itemId.empty() ? std::string(" ?") : " " + card->itemId) +
              (card->selected ? "*" : "") + "]";
    }
    return text;
  };
  if (const MTFRewardPlayerSlot* owner = ownerRewardDisplay.Get(); owner != nullptr && owner->graphic && owner->graphic->activeSelf()) {
    lines.push_back("Your cards:" + cards(*owner) + (owner->textCoin ? " " + owner->textCoin->text() : std::string()));
  }
  for (const Ref<MTFRewardPlayerSlot>& ref : otherRewardsSlot) {
    const MTFRewardPlayerSlot* row = ref.Get();
    if (row == nullptr || !row->graphic || !row->graphic->activeSelf()) continue;
    // The name comes from the player tile when it has a text, else the user id stands in, so the
    // line still tells whose row it is.
    std::string name = row->playerDisplay && row->playerDisplay->textName ? row->playerDisplay->textName->text() : row->userId;
    lines.push_back("Reward row: " + (row->textNumber ? row->textNumber->text() : std::string()) + " " + name + " " +
                    (row->textScore ? row->textScore->text() : std::string()) + cards(*row));
  }
  return lines;
}

// ---- MTFRewardPanel

MTFRewardPanel::MTFRewardPanel(MTFGameRoot& root) : root_(root) {}

// The view is looked up on each call and not stored. Null is a normal answer here, and the callers
// then go on with the panel's own state.
MTFRewardView* MTFRewardPanel::View() const {
  MTFUIManager* ui = MTFUIManager::Of(root_);
  return ui != nullptr ? ui->rewardView.Get() : nullptr;
}

void MTFRewardPanel::WriteState(std::string_view key, float remaining) {
  MTFRewardView* view = View();
  if (view == nullptr || !view->rewardStateText) return;
  // The seconds are cut, not rounded: 9.9 left shows 9, and a remainder below zero shows 0.
  view->rewardStateText->SetText(MtfRewardFormat(key, static_cast<std::int32_t>(std::max(0.0f, remaining))));
}

void MTFRewardPanel::Open() {
  open_ = true;
  // The rewards themselves are not cleared here, since they may arrive before the screen opens.
  // The set-up at the end of Open finds them and raises this flag again.
  isSetReward_ = false;
  picked_.reset();
  revealed_ = false;
  if (MTFRewardView* view = View()) view->gameObject()->SetActive(true);
  MTFRewardPanel* self = this;
  randomRewardTimer_.onUpdate = [self](float remaining) { self->WriteState("select_reward_title", remaining); };
  // A pick made in time does not shorten the countdown; the cards turn when it ends. If the
  // rewards are not there yet, Reveal returns without effect and Update tries again later.
  randomRewardTimer_.onComplete = [self] {
    if (!self->picked_) {
      std::uniform_int_distribution<std::int32_t> card(1, kCards);
      self->Pick(card(self->random_));
      self->root_.soundManager.PlayOneShot(SfxEnum::sellSuccess);
      self->root_.Log("RuDiruDivove: card " + std::to_string(*self->picked_) + " picked for you");
    }
    self->Reveal();
  };
  randomRewardTimer_.Start(kPickSec);
  WriteState("select_reward_title", kPickSec);
  root_.Log("RuDiruDivove: " + MtfRewardFormat("select_reward_title", static_cast<std::int32_t>(kPickSec)));
  if (root_.gameManager) SetupPlayerSlotDisplay(root_.gameManager->PlayerInfosCopy());
}

void MTFRewardPanel::Close() {
  open_ = false;
  randomRewardTimer_.Cancel();
  if (MTFRewardView* view = View()) {
    for (const Ref<MTFRewardPlayerSlot>& row : view->otherRewardsSlot) {
      if (row) row->Clear();
    }
    if (view->ownerRewardDisplay) view->ownerRewardDisplay->Clear();
    view->gameObject()->SetActive(false);
  }
  // Row assignments last for one opening, so the next game hands out rows from the top again. The
  // two message counters are not reset, which keeps an already merged message from counting as
  // new.
  createdSlotDisplay_.clear();
  rows_.clear();
  playerRewards_.clear();
  picked_.reset();
  revealed_ = false;
  isSetReward_ = false;
}

void MTFRewardPanel::SetRewardPlayer(const MTFEndGameRewardMessage& reward) {
  playerRewards_.clear();
  // The new message replaces the whole earlier set, and when a user appears twice in it the last
  // entry wins.
  for (const MTFPlayerReward& player : reward.players) playerRewards_.insert_or_assign(player.userId, player);
  // The higher number lets MergeLocalReward run once more. The merge itself happens in the next
  // SetupPlayerSlotDisplay that meets the local player.
  ++rewardMessages_;
  std::string line;
  for (const MTFPlayerReward& player : reward.players) {
    line += (line.empty() ? "" : ", ") + root_.UserName(player.userId) + " " + RankWithSuffix(player.rank) + " " +
            std::to_string(player.score);
  }
  root_.Log("RuDiruDivove: ranking: " + line);
}

void MTFRewardPanel::MergeLocalReward(const MTFPlayerReward& reward) {
  // Once per reward message, whichever set-up comes first.
  if (mergedMessage_ == rewardMessages_) return;
  // The message is marked before any work, so a reward set that fails to read is logged once and
  // not tried again at the next set-up. For the first message the counters are 1 and 0, so it
  // merges; the next set-up finds 1 and 1 and returns.
  mergedMessage_ = rewardMessages_;
  std::string text = "RuDiruDivove: your reward: " + reward.item.itemId;
  if (reward.bonusItem) text += " and the box " + reward.bonusItem->itemId;
  root_.Log(text + ", +" + LongExtension::ToCurrencyFormat(MtfRewardCoins(reward.rewardSet)) + " coins");
  if (!reward.rewardSet.is_object()) return;
  try {
    // Reading may throw on a malformed set. The catch below keeps that inside this method, so the
    // rest of the row set-up still runs.
    auto set = std::make_shared<RewardSetData>(lv::json::Read<RewardSetData>(reward.rewardSet));
    PlayerData::UpdatePlayerInfoData(PlayerData::PlayerInfo, set);
    RewardSetDisplay::ShowRewardFromData(*set);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError(std::string("The RuDiruDivove reward set does not read: ") + e.what());
  }
}

std::optional<std::size_t> MTFRewardPanel::RowOf(const std::string& userId) const {
  const auto it = createdSlotDisplay_.find(userId);
  if (it == createdSlotDisplay_.end()) return std::nullopt;
  return it->second;
}

void MTFRewardPanel::SetupPlayerSlotDisplay(const std::vector<MTFPlayerRuntimeInfo>& infos) {
  std::vector<const MTFPlayerRuntimeInfo*> sorted;
  for (const MTFPlayerRuntimeInfo& info : infos) sorted.push_back(&info);
  // The stable sort keeps players of equal rank in the order of the records, so ties are given
  // rows in a predictable order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->rank < b->rank; });
  MTFRewardView* view = View();
  if (view != nullptr) {
    for (const Ref<MTFRewardPlayerSlot>& row : view->otherRewardsSlot) {
      // All rows are hidden first and the loop below reopens those still due, which is how a
      // player who has disconnected since the last set-up disappears.
      if (row) row->Close();
    }
  }
  // A user keeps the row of the first set-up; a new one takes the first row nobody holds.
  std::vector<bool> held(MTFRewardView::kRows, false);
  // A row stays held even when its user is no longer shown. If A has row 0, B has row 1 and B
  // disconnects, a newcomer C gets row 2 and nobody's row moves.
  for (const auto& [id, index] : createdSlotDisplay_) held[index] = true;
  for (const MTFPlayerRuntimeInfo* info : sorted) {
    const auto reward = playerRewards_.find(info->id);
    // Before the rewards arrive every connected player passes; afterwards a player also needs an
    // entry among them.
    if ((!playerRewards_.empty() && reward == playerRewards_.end()) || info->isDisconnected) continue;
    const std::string name = root_.UserName(info->id);
    if (root_.IsLocalPlayer(info->id)) {
      MTFRewardPlayerSlot* owner = view != nullptr ? view->ownerRewardDisplay.Get() : nullptr;
      // The pick area is set up whether or not the rewards came first (they may come before the
      // screen opens, and the player still picks).
      if (owner != nullptr && !owner->isSet) {
        owner->SetPlayerDisplay(*info, name);
        owner->AddListener();
        // A card pressed in the pick area is the panel's pick.
        MTFGameRoot* root = &root_;
        const lv::core::LifetimeToken alive = root_.Alive();
        for (const Ref<MTFRewardSlot>& card : owner->rewardSlot) {
          if (!card) continue;
          // This replaces the action AddListener just set but reuses the index it gave the card,
          // so AddListener has to run first; with the initial index 0, Pick would refuse each
          // press. The lifetime token is tested before root is used, because a press may come
          // after the game root is gone.
          card->SetIndexAction(card->index, [root, alive](std::int32_t number) {
            if (alive && root->rewardPanel) root->rewardPanel->Pick(number);
          });
        }
        owner->SetNumber(info->rank);
        owner->SetScore(info->score);
      }
      // This stands outside the first-time guard because the rewards often come after the pick
      // area was set up, and the coins must still replace the "+0".
      if (reward != playerRewards_.end()) {
        if (owner != nullptr) owner->SetCoin(MtfRewardCoins(reward->second.rewardSet));
        MergeLocalReward(reward->second);
      }
    }
    std::optional<std::size_t> index = RowOf(info->id);
    if (!index) {
      for (std::size_t i = 0; i < held.size(); ++i) {
        if (!held[i]) {
          index = i;
          break;
        }
      }
      if (!index) continue;  // more players than rows
      held[*index] = true;
      createdSlotDisplay_[info->id] = *index;
    }
    // The row number is assigned before this test, so RowOf and Rows answer the same way without
    // widgets.
    if (view == nullptr) continue;
    MTFRewardPlayerSlot* row = view->otherRewardsSlot[*index].Get();
    if (row == nullptr) continue;
    // Open is needed besides SetPlayerDisplay, which returns early for a row already set up and
    // would leave it hidden after the Close above.
    row->Open();
    row->SetPlayerDisplay(*info, name);
    row->SetNumber(info->rank);
    row->SetScore(info->score);
  }
  // The users in the order of their rows, of those shown now.
  std::vector<std::pair<std::size_t, std::string>> order;
  for (const auto& [id, index] : createdSlotDisplay_) {
    // With a view, the visible graphic decides; without one, the same conditions as in the loop
    // above are applied to the records.
    const bool shown = view != nullptr ? view->otherRewardsSlot[index]->graphic->activeSelf()
                                       : std::any_of(sorted.begin(), sorted.end(), [&, &id = id](const auto* info) {
                                           return info->id == id && !info->isDisconnected &&
                                                  (playerRewards_.empty() || playerRewards_.contains(id));
                                         });
    if (shown) order.emplace_back(index, id);
  }
  std::sort(order.begin(), order.end());
  rows_.clear();
  for (auto& [index, id] : order) rows_.push_back(id);
  // The reveal is allowed from here on, once the rows match the stored rewards, and not at the
  // moment the message arrives.
  if (!playerRewards_.empty()) isSetReward_ = true;
}

bool MTFRewardPanel::Pick(std::int32_t card) {
  // The panel accepts one pick per opening, whether from a press or from the expired countdown. A
  // refused call changes nothing, neither the panel nor the pick area.
  if (!open_ || picked_ || revealed_ || card < 1 || card > kCards) return false;
  picked_ = card;
  if (MTFRewardView* view = View(); view != nullptr && view->ownerRewardDisplay) view->ownerRewardDisplay->SetPickedReward(card);
  return true;
}

void MTFRewardPanel::Reveal() {
  if (!open_ || !picked_ || !isSetReward_) return;  // the reveal waits for the rewards
  MTFRewardView* view = View();
  const auto local = playerRewards_.find(PlayerData::UserId);
  if (local != playerRewards_.end()) {
    if (view != nullptr && view->ownerRewardDisplay) {
      // The pick is handed over before the display call, which would otherwise draw a random card
      // for a row without one.
      view->ownerRewardDisplay->SetPickedReward(*picked_);
      view->ownerRewardDisplay->SetRewardDisplay(local->second, random_);
    }
  }
  if (view != nullptr) {
    for (const auto& [id, index] : createdSlotDisplay_) {
      MTFRewardPlayerSlot* row = view->otherRewardsSlot[index].Get();
      if (row == nullptr) continue;
      const auto reward = playerRewards_.find(id);
      if (reward == playerRewards_.end()) {
        row->Close();
        continue;
      }
      // The local player also has an ordinary row, whose cards are not wired to the panel. Passing
      // the pick on makes both places turn the same card; the other players' rows have no known
      // pick and draw their own.
      if (root_.IsLocalPlayer(id)) row->SetPickedReward(*picked_);
      row->SetRewardDisplay(reward->second, random_);
    }
  }
  if (!revealed_ && local != playerRewards_.end()) {
    const MTFPlayerReward& player = local->second;
    std::string line = "RuDiruDivove: card " + std::to_string(*picked_) + ": " + player.item.itemId;
    std::size_t other = 0;
    for (std::int32_t card = 1; card <= kCards; ++card) {
      // The left-overs are walked in the same order as in SetRewardDisplay, so the logged card
      // numbers match the cards on the screen.
      if (card == *picked_ || other >= player.leftOverItems.size()) continue;
      line += ", card " + std::to_string(card) + ": " + player.leftOverItems[other++].itemId;
    }
    root_.Log(line);
  }
  if (!revealed_) root_.Log("RuDiruDivove: " + LocalizationSystem::GetMTFLocalized("finished_reward_state_title"));
  revealed_ = true;
  MTFRewardPanel* self = this;
  randomRewardTimer_.onUpdate = [self](float remaining) { self->WriteState("finished_reward_state_title", remaining); };
  // If the screen is still open when this countdown ends, Reveal runs again and restarts it. The
  // cards keep their places because the picks are stored, and revealed_ keeps the log lines from
  // repeating.
  randomRewardTimer_.onComplete = [self] { self->Reveal(); };
  randomRewardTimer_.Start(kPickSec);
  WriteState("finished_reward_state_title", kPickSec);
}

void MTFRewardPanel::Update(float deltaTime) {
  // The countdown moves first, so one that ends in this frame with the rewards present reveals
  // through its own callback. If the rewards are set up at second 12, the callback at second 10
  // had no effect, and the check below turns the cards on the next update.
  randomRewardTimer_.Update(deltaTime);
  // A pick countdown that ended before the rewards came reveals once they are there.
  if (open_ && picked_ && !revealed_ && isSetReward_ && !randomRewardTimer_.isProcessing) Reveal();
}

}  // namespace Lumaville

/*
 * Runs a lottery page where a ticket buys a card whose prize is known before the player scratches
 * it. The first ShowEvent reads the gacha, builds the prize list and prepares the nine cells. A
 * confirmed purchase then goes through SendRequestGacha, which checks the tickets, awaits the
 * draw, has ScratchCardGenerate deal a matching card and queues a completion callback. Taps on the
 * cover count up to the reveal, which lights the winning cells and runs that callback to refresh
 * the tickets and show the prize. A reward's place in the gacha's list fixes its symbol, so that
 * order must be kept throughout.
 */
#include "event/games/scratch_card.hpp"

#include <algorithm>
#include <utility>

#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "content/sprite_loader.hpp"
#include "core/extensions.hpp"
#include "data/game_database.hpp"
#include "data/gacha_data_container.hpp"
#include "data/item_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/shown.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "event/event_town.hpp"
#include "event/framework/event_page_templates.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Event {

namespace scratch_page {

const GachaCostData* Gacha() {
  const GachaCostData* gacha = nullptr;
  if (!EventTown::Database().GachaDataContainer().GetGachaDataById(ScratchCard::GachaId, gacha)) return nullptr;
  return gacha;
}

std::vector<BaseReward> RewardsOf(const GachaCostData& gacha) {
  std::vector<BaseReward> rewards;
  if (!gacha.Rewards) return rewards;
  // An entry without a reward still adds a default one. Skipping it would shift the later
  // positions, and with them the symbols derived from them.
  for (const GachaReward& entry : *gacha.Rewards) rewards.push_back(entry.Reward.value_or(BaseReward()));
  return rewards;
}

using DrawAnswer = std::pair<ScratchCard::ScratchCardResponse, ResponseErrorType>;

lv::engine::Task<DrawAnswer> RequestDraw() {
  GachaPullRequest request = ScratchCard::DrawRequest();
  DrawAnswer answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<ScratchCard::ScratchCardResponse,
                                                                                     GachaPullRequest>(
      eNetworkApi::RpcGachaMachineV2, std::move(request));
  co_return answer;
}

}  // namespace scratch_page

// ---- CardPatternNode

void CardPatternNode::SetRewardGraphic() {
  highlighted = true;
  if (lv::engine::ui::Image* bg = bgHighlight.Get()) bg->SetColor(InGameColor::InGameColorConst::InGameColorData().UiColor().ScratchCardBingo);
  lv::engine::SetShown(vfxObj, true);
}

void CardPatternNode::ClearRewardGraphic() {
  // Undoes SetRewardGraphic, because the same nine nodes are used again for the next card.
  highlighted = false;
  lv::engine::SetShown(vfxObj, false);
  if (lv::engine::ui::Image* bg = bgHighlight.Get()) bg->SetColor(lv::engine::Color(1, 1, 1, 1));
}

// ---- ScratchCardGenerate

void ScratchCardGenerate::SetGachaRewardAmounts(const std::vector<BaseReward>& rewards) {
  // Reversed so that a reward's index plus one is its pattern. Of five rewards, the first lands at
  // index 4 and has pattern 5, the last at index 0 with pattern 1. GeneracteCardRewards computes
  // the same numbers from the unreversed list, so the two must agree.
  gachaRewards.assign(rewards.rbegin(), rewards.rend());
}

void ScratchCardGenerate::SetCardUI() {
  // A second run would add another tap listener, making one tap count twice, and nine more nodes.
  if (uiSet) return;
  uiSet = true;
  if (lv::engine::ui::Button* button = scratchButton.Get()) {
    const lv::engine::Ref<ScratchCardGenerate> self(this);
    button->onClick.AddListener([self] {
      if (ScratchCardGenerate* card = self.Get()) card->ChangeScratchImage();
    });
  }
  lv::engine::Transform* container = nodeContainer.Get();
  if (container == nullptr) return;
  lv::engine::Vector2 size{0, 0};
  if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(container)) size = rect->rect().size();
  // The fixed spacing is taken off the side before it is divided among three cells. A side of 420
  // gives (420 - 20) / 3, about 133.3.
  const lv::engine::Vector2 cell{(size.x - TotalGridSpace) / MaxPatternNode, (size.y - TotalGridSpace) / MaxPatternNode};
  if (auto* grid = container->gameObject()->GetComponent<lv::engine::ui::GridLayoutGroup>()) grid->SetCellSize(cell);
  // A node's position in cardPatternNodes is its cell number, the same index that the deal's
  // patterns and reward cells use.
  for (int i = 0; i < MaxNode; ++i) {
    lv::engine::GameObject* object = EventPageTemplates::MakeObject("Node" + std::to_string(i), container);
    auto* node = object->AddComponent<CardPatternNode>();
    node->bgHighlight = PopupParts::Picture("Background", object->transform(), cell);
    node->icon = PopupParts::Picture("Icon", object->transform(), cell);
    node->vfxObj = EventPageTemplates::MakeObject(CardPatternNode::BingoVfxName, object->transform());
    node->vfxObj->SetActive(false);
    cardPatternNodes.emplace_back(node);
  }
}

void ScratchCardGenerate::SetCard(const BaseReward& reward) {
  // Looks the reward up in gachaRewards, so SetGachaRewardAmounts must have run before a card is
  // dealt.
  const int pattern = ScratchCardDeal::GetCardPatternFromRewardAmount(gachaRewards, reward);
  // The cover, the first of its six pictures shown.
  if (lv::engine::ui::Button* button = scratchButton.Get()) button->gameObject()->SetActive(true);
  // The count restarts at 0 and the call below shows cover0 and raises it to 1, so dealing uses up
  // one step without a tap.
  scratchCount = 0;
  ChangeScratchImage();
  lv::engine::SetShown(overlayTransform, true);
  // The card above the overlay, the last line's highlight cleared.
  if (lv::engine::Transform* card = cardTransform.Get(); card != nullptr && overlayTransform.Get() != nullptr) {
    card->SetParent(overlayTransform.Get()->transform(), false);
  }
  gachaCardPattern = pattern;
  // The previous card's winning cells are still listed here, so their highlight has to be cleared
  // before the list is emptied and refilled.
  for (int cell : rewardNodes) {
    if (cell < static_cast<int>(cardPatternNodes.size())) {
      if (CardPatternNode* node = cardPatternNodes[static_cast<std::size_t>(cell)].Get()) node->ClearRewardGraphic();
    }
  }
  rewardNodes.clear();
  deal = ScratchCardDeal::Deal(pattern);
  for (int cell = 0; cell < MaxNode && cell < static_cast<int>(cardPatternNodes.size()); ++cell) {
    CardPatternNode* node = cardPatternNodes[static_cast<std::size_t>(cell)].Get();
    const int symbol = deal.patterns[static_cast<std::size_t>(cell)];
    const SpriteLoader::Sprite sprite =
        SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Event, ScratchCardDeal::SpriteName(symbol));
    // A missing symbol leaves the cell as it was.
    if (!sprite || node == nullptr) continue;
    if (lv::engine::ui::Image* icon = node->icon.Get()) icon->SetSprite(sprite->name());
    // Reached only when the cell's sprite was loaded and its node exists, so a winning cell that
    // kept an old symbol is not lit at the reveal.
    if (std::find(deal.rewardCells.begin(), deal.rewardCells.end(), cell) != deal.rewardCells.end()) rewardNodes.push_back(cell);
  }
}

// Shows the cover picture for the current count, then raises the count. The same method serves the
// deal and the taps, and on the last tap it also performs the reveal.
void ScratchCardGenerate::ChangeScratchImage() {
  if (lv::engine::ui::Image* cover = coverImage.Get()) {
    const SpriteLoader::Sprite sprite =
        SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Event, "cover" + std::to_string(scratchCount));
    // If the sprite can't be loaded, its plain name is set instead.
    cover->SetSprite(sprite ? sprite->name() : "cover" + std::to_string(scratchCount));
  }
  ++scratchCount;
  // The deal leaves the count at 1 and five taps take it to 2, 3, 4, 5 and 6, so the reveal
  // happens at 6, which is MaxScratchCount + 1. Testing for equality lets it happen once per card.
  if (scratchCount != MaxScratchCount + 1) return;
  for (int cell : rewardNodes) {
    // The index needs no bounds check because SetCard stores only cells that have a node.
    if (CardPatternNode* node = cardPatternNodes[static_cast<std::size_t>(cell)].Get()) node->SetRewardGraphic();
  }
  // The cover picture is a child of this button, so hiding the button uncovers the cells and stops
  // further taps.
  if (lv::engine::ui::Button* button = scratchButton.Get()) button->gameObject()->SetActive(false);
  // The list is moved out and emptied before the callbacks run. Each one therefore runs for one
  // card only, and a callback may add new ones for the next card without disturbing this loop.
  std::vector<std::function<void()>> callbacks = std::move(OnScratchComplete);
  OnScratchComplete.clear();
  for (const std::function<void()>& callback : callbacks) {
    if (callback) callback();
  }
  lv::engine::SetShown(overlayTransform, false);
  // SetCard put the card under the overlay, which is now hidden. It goes back to its own
  // container, or it would stay hidden along with the overlay.
  if (lv::engine::Transform* card = cardTransform.Get(); card != nullptr && cardContainer.Get() != nullptr) {
    card->SetParent(cardContainer.Get(), false);
    card->SetAsLastSibling();
  }
}

// ---- ScratchCard

lv::engine::Task<void> ScratchCard::ShowEvent() {
  // The gacha's data is read and the controls are built only while the page is not yet
  // initialized; later shows just refresh the ticket count.
  if (!IsInitSubEvent()) {
    const GachaCostData* gacha = scratch_page::Gacha();
    // Without the gacha there is no ticket and no prize list, so the method ends before the base
    // class shows the page.
    if (gacha == nullptr) co_return;
    ticketItemId = gacha->TicketItemId;
    ticketAmount = gacha->TicketAmount;
    const std::vector<BaseReward> rewards = scratch_page::RewardsOf(*gacha);
    if (ScratchCardGenerate* card = cardGenerate.Get()) card->SetGachaRewardAmounts(rewards);
    SetupUI();
    GeneracteCardRewards(rewards);
  }
  co_await BaseSubEvent::ShowEvent();
  RefreshTicketText();
}

void ScratchCard::SetupUI() {
  if (lv::engine::ui::Button* button = randomButton.Get()) {
    const lv::engine::Ref<ScratchCard> self(this);
    button->onClick.AddListener([self] {
      if (ScratchCard* page = self.Get()) page->ShowConfirmScratchCard();
    });
  }
  if (lv::engine::ui::Text* text = tapHereText.Get()) {
    text->SetText(LocalizationSystem::GetEventMenuLocalized("tap_here"));
    // Hidden until a card has been dealt; SendRequestGacha turns it on and UpdateDataAndCurrency
    // turns it off again.
    text->gameObject()->SetActive(false);
  }
  if (lv::engine::ui::Text* text = scratchButtonText.Get()) text->SetText(LocalizationSystem::GetEventMenuLocalized("scratchCard"));
  if (lv::engine::ui::Text* text = scratchRewardText.Get()) text->SetText(LocalizationSystem::GetEventMenuLocalized("scratchCardReward"));
  if (ScratchCardGenerate* card = cardGenerate.Get()) card->SetCardUI();
}

void ScratchCard::GeneracteCardRewards(const std::vector<BaseReward>& rewards) {
  lv::engine::Transform* list = rewardDetail.Get();
  // With fewer than two rewards nothing would be left to list once the last one is excluded.
  if (list == nullptr || rewards.size() < 2) return;
  // The last reward is the card without a line: it is not listed.
  const int count = static_cast<int>(rewards.size());
  for (int i = 0; i + 1 < count; ++i) {
    // The symbol number counts down as the row goes up. Five rewards give rows 0 to 3 the patterns
    // 5, 4, 3 and 2, while pattern 1 belongs to the unlisted last reward.
    const int pattern = count - i;
    lv::engine::GameObject* row = EventPageTemplates::MakeObject("Row" + std::to_string(i), list);
    // The same symbol three times pictures the line that wins this row's reward.
    for (int k = 0; k < 3; ++k) {
      lv::engine::ui::Image* symbol = PopupParts::Picture("Pattern" + std::to_string(k), row->transform(), {40, 40});
      const SpriteLoader::Sprite sprite =
          SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Event, ScratchCardDeal::SpriteName(pattern));
      symbol->SetSprite(sprite ? sprite->name() : std::string());
    }
    lv::engine::RectTransform* icon = PopupParts::Rect("Reward", row->transform(), {80, 80});
    auto* mini = icon->gameObject()->AddComponent<MiniRewardItem>();
    mini->iconImage = PopupParts::Picture("Icon", icon, {64, 64});
    mini->valueText = PopupParts::Label("Value", icon, {80, 24});
    mini->Initialize(rewards[static_cast<std::size_t>(i)], true);
    lv::engine::ui::Text* amount = PopupParts::Label("Amount", row->transform(), {160, 40});
    amount->SetText(LongExtension::ToThousandSeparators(rewards[static_cast<std::size_t>(i)].amount));
    // Kept so that Dispose can release the rows.
    rewardRows.emplace_back(mini);
  }
}

void ScratchCard::RefreshTicketText() {
  // Without a ticket id the count is 0. This cached number changes only here, so it can lag behind
  // the inventory until the next refresh.
  currentTicketAmount = ticketItemId ? PlayerData::Inventory.GetItemAmount(*ticketItemId) : 0;
  if (lv::engine::ui::Text* text = ticketText.Get()) text->SetText(std::to_string(currentTicketAmount));
}

// Compares the cached count, whereas SendRequestGacha asks the inventory itself before it spends
// anything.
bool ScratchCard::IsEnoughTicket() const { return currentTicketAmount >= ticketAmount; }

// Asks before buying and does not check the tickets; that happens in SendRequestGacha once the
// player confirms.
void ScratchCard::ShowConfirmScratchCard() {
  const std::string ticketName = ticketItemId ? ItemUtils::GetItemNameTextWithColorTier(*ticketItemId, 3) : std::string();
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetEventMenuLocalized("confirm_buy_lottery", ticketName);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  const lv::engine::Ref<ScratchCard> self(this);
  // The popup may still be open when the page is gone, so the handler carries a Ref and RunSend
  // looks the page up when it starts.
  popup.OnConfirm = [self] { RunSend(self).Forget(); };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

lv::engine::Task<void> ScratchCard::RunSend(lv::engine::Ref<ScratchCard> self) {
  if (ScratchCard* page = self.Get()) co_await page->SendRequestGacha();
}

lv::engine::Task<void> ScratchCard::SendRequestGacha() {
  const lv::engine::Ref<ScratchCard> self(this);
  if (!ticketItemId) co_return;
  std::int32_t owned = 0;
  bool locked = false;
  PlayerData::Inventory.IsItemAvailable(*ticketItemId, owned, locked, true, false);
  // A locked ticket ends the purchase without a message; too few tickets are reported below.
  if (locked) co_return;
  if (owned < ticketAmount) {
    const std::string reject =
        LocalizationSystem::GetTextFormat("dont_have", ItemUtils::GetItemNameTextWithColorTier(*ticketItemId, 3));
    // This runs as a result of the confirmation popup's handler, so a frame is let pass before the
    // next popup is opened.
    co_await lv::engine::NextFrame();
    NavigatorState::ShowMessagePopup(reject);
    co_return;
  }
  // Counts requests about to be sent, whatever their answer; purchases refused above are not
  // included.
  ++requestsSent;
  OverlayUITaskExecute::TaskFunction<scratch_page::DrawAnswer> draw = &scratch_page::RequestDraw;
  scratch_page::DrawAnswer answer =
      co_await EventTown::Overlays().ExecuteWithAlphaOverlay<scratch_page::DrawAnswer>(std::move(draw));
  ScratchCardResponse& response = answer.first;
  // On an error, or without a reward set, no card is dealt and the page stays as it was.
  if (answer.second != ResponseErrorType::None || !response.rewardSet) co_return;
  ScratchCard* page = self.Get();
  if (page == nullptr) co_return;
  if (lv::engine::ui::Text* text = page->tapHereText.Get()) text->gameObject()->SetActive(true);
  ScratchCardGenerate* card = page->cardGenerate.Get();
  // An answer with an empty reward list is dealt as a default BaseReward.
  if (card != nullptr) card->SetCard(response.rewards.empty() ? BaseReward() : response.rewards.front());
  std::shared_ptr<RewardSetData> rewardSet = response.rewardSet;
  // The player data is updated now, but the ticket label is not redrawn until the reveal.
  PlayerData::UpdatePlayerInfoData(std::move(response.playerInfo), rewardSet);
  if (card != nullptr) {
    // Queued after SetCard, whose own cover change can't trigger the reveal. The lambda shares
    // ownership of the reward set, which has to last until the final tap, after this coroutine has
    // ended.
    card->OnScratchComplete.push_back([self, rewardSet] {
      if (ScratchCard* shown = self.Get()) shown->UpdateDataAndCurrency(rewardSet);
    });
  }
}

void ScratchCard::UpdateDataAndCurrency(std::shared_ptr<RewardSetData> rewardSet) {
  // The inventory already reflects the draw by now, so this brings the label up to date together
  // with the reveal.
  RefreshTicketText();
  if (lv::engine::ui::Text* text = tapHereText.Get()) text->gameObject()->SetActive(false);
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
}

// Releases the reward rows and the cells' icons while the page's children can still be reached,
// and calls the base class last.
void ScratchCard::Dispose() {
  for (const lv::engine::Ref<MiniRewardItem>& row : rewardRows) {
    if (MiniRewardItem* item = row.Get()) item->Dispose();
  }
  if (ScratchCardGenerate* card = cardGenerate.Get()) {
    for (const lv::engine::Ref<CardPatternNode>& node : card->cardPatternNodes) {
      if (CardPatternNode* cell = node.Get()) {
        if (lv::engine::ui::Image* icon = cell->icon.Get()) icon->SetSprite(std::string());
      }
    }
  }
  BaseSubEvent::Dispose();
}

void ScratchCard::RegisterTemplate() {
  EventPageTemplates::RegisterSubEvent(SubEvent, [] {
    EventPageTemplates::FrameParts parts;
    parts.showMenuButton = false;
    auto* page = EventPageTemplates::MakeSubEventFrame<ScratchCard>(lv::EnumToString(SubEvent), parts);
    lv::engine::Transform* at = page->transform();
    page->scratchButtonText = PopupParts::Label("ScratchText", at);
    page->scratchRewardText = PopupParts::Label("RewardText", at);
    page->tapHereText = PopupParts::Label("TapHere", at);
    page->ticketText = PopupParts::Label("Tickets", at);
    page->randomButton = PopupParts::PushButton("BuyCard", at);
    lv::engine::GameObject* cardRoot = EventPageTemplates::MakeObject("Card", at);
    auto* card = cardRoot->AddComponent<ScratchCardGenerate>();
    // The card's resting place, to which ChangeScratchImage returns it after the reveal. CardFace
    // below is the part that moves to the overlay and back.
    card->cardContainer = cardRoot->transform();
    lv::engine::RectTransform* cardFace = PopupParts::Rect("CardFace", cardRoot->transform(), {420, 420});
    card->cardTransform = cardFace;
    lv::engine::RectTransform* nodes = PopupParts::Rect("Nodes", cardFace, {420, 420});
    // SetCardUI looks this layout up on the node container to set the cell size, so it has to be
    // on the same object.
    nodes->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
    card->nodeContainer = nodes;
    lv::engine::GameObject* overlay = EventPageTemplates::MakeObject("Overlay", at);
    // Inactive until SetCard shows it under a newly dealt card.
    overlay->SetActive(false);
    card->overlayTransform = overlay;
    // The button belongs to CardFace, so it moves to the overlay with the cells. It stays inactive
    // until SetCard, as there is nothing to scratch before that.
    card->scratchButton = PopupParts::PushButton("Scratch", cardFace, nullptr, {420, 420});
    card->scratchButton->gameObject()->SetActive(false);
    card->coverImage = PopupParts::Picture("Cover", card->scratchButton->transform(), {420, 420});
    page->cardGenerate = card;
    page->rewardDetail = PopupParts::Rect("RewardDetail", at, {400, 600});
    return page->gameObject();
  });
}

}  // namespace Lumaville::Event

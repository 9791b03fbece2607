/*
 * Drives the end of a round, from the slideshow of player statistics through the reward cards to
 * the return to the lobby. SetEndGameInfo fills the log rows and one reward box per player still
 * present, then holds the cards back until the slideshow is over. A pick, by press or by timeout,
 * goes through SelectedRewardSlot to the game; the server's reward message then turns the cards up
 * and starts the lobby countdown. The optional timers in KKRRewardPanel act as its state: an empty
 * one is not running, and Update advances those that are set.
 */
#include "games/vuduvadido/kkr_end_screens.hpp"

#include <algorithm>
#include <utility>

#include "base/format.hpp"
#include "core/extensions.hpp"
#include "data/kkr_game_config.hpp"
#include "data/records/vuduvadido/kkr_game_op_code.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "games/vuduvadido/vuduvadido_town.hpp"
#include "localization/localization_system.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Transform;
namespace ui = lv::engine::ui;

namespace {

void KKREndSound(const std::string& name) {
  if (SoundManager* sound = VuduvAdidoTown::Sound()) sound->PlayOneShotSFX(name);
}

// Accepts null and skips the call when the state already matches, so callers can pass optional
// parts and repeat themselves freely.
void KKREndActive(GameObject* object, bool value) {
  if (object != nullptr && object->activeSelf() != value) object->SetActive(value);
}

GameObject* KKREndGroup(const std::string& name, Transform* parent, bool active) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(active);
  return object;
}

ui::Image* KKREndImage(const std::string& name, Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  return object->AddComponent<ui::Image>();
}

RewardSlot* KKREndCard(const std::string& name, Transform* parent) {
  GameObject* object = KKREndGroup(name, parent, true);
  auto* card = object->AddComponent<RewardSlot>();
  card->rewardButton = setting_page::MakeButton("Card", object->transform());
  card->frameTierImage = KKREndImage("Frame", object->transform());
  card->tierImage = KKREndImage("Tier", object->transform());
  card->rewardImage = KKREndImage("Reward", object->transform());
  card->amountText = setting_page::MakeText("Amount", object->transform());
  card->selectImage = KKREndGroup("Selected", object->transform(), false);
  // Face down until the card is dealt: the colours of no item (a plain white picture would stand
  // for a missing one).
  const auto [frame, tier] = ItemUtils::GetNonItemColor();
  card->frameTierImage->SetColor(frame);
  card->tierImage->SetColor(tier);
  // The card takes the press; its frame, tier, picture and amount only show on it.
  for (ui::Graphic* shown : std::initializer_list<ui::Graphic*>{card->frameTierImage.Get(), card->tierImage.Get(),
                                                                card->rewardImage.Get(), card->amountText.Get()}) {
    // Otherwise these graphics, which lie over the button, could catch the press meant for it.
    shown->SetRaycastTarget(false);
  }
  return card;
}

}  // namespace

// ---- logs

void LogsPlayerBox::Init(const std::string& user, const PlayLog& log, const std::string& name) {
  // This flag is what SetPlayerActivity filters on: a box without it is neither ranked nor given a
  // count.
  inited_ = true;
  userId = user;
  logData = log;
  KKREndActive(gameObject(), true);
  if (nameText) nameText->SetText(name);
}

void LogsPlayerBox::Clear() {
  inited_ = false;
  userId.clear();
  KKRClearAvatarIcon(playerAvatarUi.Get());
  if (nameText) nameText->SetText(std::string());
  if (countText) countText->SetText(std::string());
  KKREndActive(gameObject(), false);
}

// The returned text serves as the localization key and as the end of the sprite's path, so its
// spelling must match both the texts and the pictures.
const char* KKRLogsPanel::ActivityName(KKRActivityType type) {
  switch (type) {
    case KKRActivityType::EXPOLOER:
      return "EXPOLOER";
    case KKRActivityType::ENGINEER:
      return "ENGINEER";
    case KKRActivityType::CONSUMER:
      return "CONSUMER";
    case KKRActivityType::SAINT:
      return "SAINT";
    case KKRActivityType::SLEEPER:
      return "SLEEPER";
  }
  return "";
}

std::int32_t KKRLogsPanel::Counter(const PlayLog& log, KKRActivityType type) {
  switch (type) {
    case KKRActivityType::EXPOLOER:
      return log.uniqueSearch;
    case KKRActivityType::ENGINEER:
      return log.turnOnLight;
    case KKRActivityType::CONSUMER:
      return log.itemConsumed;
    case KKRActivityType::SAINT:
      return log.revive;
    case KKRActivityType::SLEEPER:
      return log.death;
  }
  return 0;
}

void KKRLogsPanel::InitLogPlayerBoxes(const lv::OrderedMap<std::string, PlayLog>& playLogs, const KKRGameManager& game) {
  std::size_t row = 0;
  for (const auto& [id, log] : playLogs) {
    if (row >= logPlayerBox.size()) break;
    const auto player = game.Players().find(id);
    // The local player keeps a row even if the game no longer lists him; another player needs an
    // entry that is not Disconnected. The row index moves on only when a box is filled, so skipped
    // players leave no gap. Boxes are not emptied here, which is why ClearLogs goes first.
    const bool here = id == game.LocalId() ||
                      (player != game.Players().end() && player->second.state != KKRPlayerState::Disconnected);
    if (!here || !logPlayerBox[row]) continue;
    logPlayerBox[row]->Init(id, log, game.NameOfPlayer(id));
    KKRShowAvatarIcon(showAvatar, logPlayerBox[row]->playerAvatarUi.Get(), id);
    ++row;
  }
}

void KKRLogsPanel::ClearLogs() {
  for (const lv::engine::Ref<LogsPlayerBox>& box : logPlayerBox) {
    if (box) box->Clear();
  }
}

void KKRLogsPanel::SetPlayerActivity(KKRActivityType activity) {
  std::vector<LogsPlayerBox*> rows;
  for (const lv::engine::Ref<LogsPlayerBox>& box : logPlayerBox) {
    if (box && box->Inited()) rows.push_back(box.Get());
  }
  // Highest counter first, and the stable sort keeps equal players in box order: counters 2, 5, 2
  // put the second box first, then the first, then the third. Only the pointers in this local list
  // move; logPlayerBox keeps its order for the next activity.
  std::stable_sort(rows.begin(), rows.end(), [activity](const LogsPlayerBox* a, const LogsPlayerBox* b) {
    return Counter(a->logData, activity) > Counter(b->logData, activity);
  });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->countText) rows[i]->countText->SetText(std::to_string(Counter(rows[i]->logData, activity)));
    rows[i]->transform()->SetSiblingIndex(static_cast<int>(i));
  }
  // A separate pass, because changing one sibling index shifts the others; PlaceRow reads the
  // index and needs the final ones.
  for (LogsPlayerBox* row : rows) PlaceRow(*row->transform());
}

void KKRLogsPanel::PlaceRow(Transform& row) {
  const int rank = row.GetSiblingIndex();
  setting_page::Place(setting_page::RectOf(row.gameObject()), {0, 1},
                      {static_cast<float>(rank % 2) * 590, -static_cast<float>(rank / 2) * 118}, {570, 108});
}

void KKRLogsPanel::ShowActionLogs() {
  KKREndActive(gameObject(), true);
  step_ = 0;
  ShowStep();
}

// Needs step_ to hold a valid index into logsOrder; ShowActionLogs and Update set it before
// calling.
void KKRLogsPanel::ShowStep() {
  const KKRActivityType activity = logsOrder[*step_];
  const std::string name = ActivityName(activity);
  // The title is the activity's VuduvAdido text, whose key is the activity's name.
  if (titleText) titleText->SetText(LocalizationSystem::GetKKRLocalized(name));
  lv::engine::Debug::Log("Logs => " + name);
  if (activityImage) activityImage->SetSprite(std::string(IMAGE_PATH) + name);
  SetPlayerActivity(activity);
  stepLeft_ = DurationShow;
}

void KKRLogsPanel::Update() {
  // An empty step_ means no slideshow is running.
  if (!step_) return;
  stepLeft_ -= lv::engine::Time::DeltaTime();
  if (stepLeft_ > 0) return;
  if (*step_ + 1 < logsOrder.size()) {
    // ShowStep sets the full duration again, so time overshot in the last step is not taken from
    // the next.
    ++*step_;
    ShowStep();
    return;
  }
  // After the last activity the show ends itself: the rows are emptied and the panel hidden, which
  // lets the reward panel deal its cards.
  step_.reset();
  ClearLogs();
  KKREndActive(gameObject(), false);
}

// ---- cards and boxes

void RewardSlot::AddListener(std::int32_t cardIndex, std::function<void(std::int32_t)> picked) {
  index = cardIndex;
  onPicked = std::move(picked);
  if (ui::Button* button = rewardButton.Get()) {
    // Old listeners go first, so registering again still gives one call per press.
    button->onClick.RemoveAllListeners();
    // The listener holds a Ref instead of a bare pointer and looks the card up at the press, doing
    // nothing if the lookup gives null.
    lv::engine::Ref<RewardSlot> self(this);
    button->onClick.AddListener([self] {
      RewardSlot* card = self.Get();
      if (card != nullptr && card->onPicked) card->onPicked(card->index);
    });
  }
}

void RewardSlot::SetRewardDisplay(const KKRRewardCard& item) {
  itemId = item.itemId;
  const auto [frame, tier] = ItemUtils::GetItemTierColor(item.tier);
  if (frameTierImage) frameTierImage->SetColor(frame);
  if (tierImage) tierImage->SetColor(tier);
  // An item without an id leaves the current picture alone. The amount written below is the item's
  // own; SetReward and SetBonusReward overwrite it with the final count.
  if (rewardImage && !item.itemId.empty()) rewardImage->SetSprite(item.itemId);
  if (amountText) amountText->SetText(std::to_string(item.amount));
}

void RewardSlot::SetAmount(const std::string& text) {
  if (amountText) amountText->SetText(text);
}

void RewardSlot::SetSelectImage() {
  isSelected = true;
  KKREndActive(selectImage.Get(), true);
}

// Turns the card face down again and drops its selection. The flag decides whether the picture
// object stays active, though its sprite is emptied either way.
void RewardSlot::SetDefault(bool isShowReward) {
  itemId.clear();
  KKREndActive(selectImage.Get(), false);
  const auto [frame, tier] = ItemUtils::GetNonItemColor();
  if (frameTierImage) frameTierImage->SetColor(frame);
  if (tierImage) tierImage->SetColor(tier);
  if (rewardImage) {
    rewardImage->SetSprite(std::string());
    KKREndActive(rewardImage->gameObject(), isShowReward);
  }
  if (amountText) amountText->SetText(std::string());
  isSelected = false;
}

GameObject* RewardPlayerBox::Build(Transform* parent) {
  GameObject* root = KKREndGroup("RewardPlayerBox", parent, true);
  auto* box = root->AddComponent<RewardPlayerBox>();
  box->nameText = setting_page::MakeText("Name", root->transform());
  KKRBuildAvatarIcon(root->transform(), box->characterIconUI);
  box->escapeImage = KKREndGroup("Escaped", root->transform(), false);
  box->deadImage = KKREndGroup("Dead", root->transform(), false);
  // Both card groups start hidden: RewardActive shows the picks, and SetBonusReward shows the
  // bonuses if there is one.
  box->rewardGroup = KKREndGroup("Cards", root->transform(), false);
  box->bonusGroup = KKREndGroup("Bonus", root->transform(), false);
  // Four bonus cards match the four bonus kinds that SetBonusReward maps by position.
  for (int i = 0; i < 4; ++i) {
    box->rewardSlot.emplace_back(KKREndCard("Card " + std::to_string(i + 1), box->rewardGroup->transform()));
    box->bonusSlot.emplace_back(KKREndCard("Bonus " + std::to_string(i + 1), box->bonusGroup->transform()));
  }
  // Has to come last, since LayOut looks parts up by name and uses the cards' texts without a null
  // check.
  box->LayOut(kRowSize);
  return root;
}

void RewardPlayerBox::LayOut(lv::engine::Vector2 size) {
  // All sizes derive from the row's height. A height of 116 gives a side of 100, cards of 80 by
  // 100, bonus cards of 48 by 60, and a name font of 34, because 100 * 0.4 = 40 is capped.
  const float side = size.y - 16;
  if (lv::engine::RectTransform* rect = setting_page::RectOf(gameObject())) {
    rect->SetSizeDelta(size);
  }
  Transform* at = transform();
  // The face and the two marks share one square at the left edge, so a mark that is shown lies in
  // the face's place.
  for (const char* mark : {"Face", "Escaped", "Dead"}) {
    if (Transform* part = at->Find(mark)) setting_page::PlacePart(part, {0, 0.5f}, {8, 0}, {side, side});
  }
  if (Transform* picture = at->Find("Face/Picture")) setting_page::Fill(setting_page::RectOf(picture->gameObject()));
  const float nameWidth = size.x * 0.18f;
  setting_page::PlacePart(nameText.Get(), {0, 0.5f}, {size.y + 8, 0}, {nameWidth, std::min(56.0f, side)});
  if (nameText) {
    nameText->SetFontSize(static_cast<int>(std::min(34.0f, side * 0.4f)));
    nameText->SetAlignment(ui::TextAnchor::MiddleLeft);
  }
  // A card stands upright, a little narrower than high; the bonus cards are smaller.
  const lv::engine::Vector2 card{side * 0.8f, side};
  const lv::engine::Vector2 bonus{side * 0.48f, side * 0.6f};
  const auto row = [](GameObject* group, const std::vector<lv::engine::Ref<RewardSlot>>& cards,
                      lv::engine::Vector2 anchor, lv::engine::Vector2 offset, lv::engine::Vector2 cardSize) {
    // The step is a card plus a gap of 16, and the group drops the gap after its last card. Four
    // cards 80 wide give a step of 96, positions 0, 96, 192 and 288, and a group width of 4 * 96 -
    // 16 = 368.
    const float step = cardSize.x + 16;
    setting_page::Place(setting_page::RectOf(group), anchor, offset,
                        {static_cast<float>(cards.size()) * step - 16, cardSize.y});
    for (std::size_t i = 0; i < cards.size(); ++i) {
      RewardSlot* shown = cards[i].Get();
      if (shown == nullptr) continue;
      setting_page::Place(setting_page::RectOf(shown->gameObject()), {0, 0.5f}, {static_cast<float>(i) * step, 0},
                          cardSize);
      setting_page::Fill(setting_page::RectOf(shown->rewardButton.Get()));
      setting_page::Fill(setting_page::RectOf(shown->frameTierImage.Get()));
      setting_page::Fill(setting_page::RectOf(shown->tierImage.Get()), cardSize.y * 0.04f);
      setting_page::Fill(setting_page::RectOf(shown->rewardImage.Get()), cardSize.y * 0.14f);
      setting_page::PlacePart(shown->amountText.Get(), {1, 0}, {-4, 2}, {cardSize.x * 0.7f, cardSize.y * 0.3f});
      shown->amountText->SetFontSize(static_cast<int>(cardSize.y * 0.18f));
      shown->amountText->SetAlignment(ui::TextAnchor::LowerRight);
      setting_page::Fill(setting_page::RectOf(shown->selectImage.Get()));
    }
  };
  // The name starts at size.y + 8, so an offset of size.y + nameWidth + 32 leaves 24 between name
  // and cards. The bonus row hangs from the right edge instead.
  row(rewardGroup.Get(), rewardSlot, {0, 0.5f}, {size.y + nameWidth + 32, 0}, card);
  row(bonusGroup.Get(), bonusSlot, {1, 0.5f}, {-8, 0}, bonus);
}

void RewardPlayerBox::Initialize(const KKRPlayerRuntimeInfo& info) {
  KKREndActive(gameObject(), true);
  if (nameText) nameText->SetText(info.name.empty() ? info.userId : info.name);
  // The cards may still show an earlier round, so both sets are turned face down before the new
  // state is shown.
  SetDefualtReward();
  for (const lv::engine::Ref<RewardSlot>& card : bonusSlot) {
    if (card) card->SetDefault(false);
  }
  // A player still alive when the round ends counts as escaped. Any state other than these three
  // shows neither mark.
  KKREndActive(escapeImage.Get(), info.state == KKRPlayerState::Alive || info.state == KKRPlayerState::Escape);
  KKREndActive(deadImage.Get(), info.state == KKRPlayerState::Dead);
}

void RewardPlayerBox::AddListener(std::function<void(std::int32_t)> picked) {
  for (std::size_t i = 0; i < rewardSlot.size(); ++i) {
    // The slot's position is the index the card reports, and the same number later goes to the
    // game as the pick.
    if (rewardSlot[i]) rewardSlot[i]->AddListener(static_cast<std::int32_t>(i), picked);
  }
}

void RewardPlayerBox::SetReward(std::int32_t selectIndex, const KKRPlayerReward& reward) {
  std::size_t left = 0;
  for (std::size_t i = 0; i < rewardSlot.size(); ++i) {
    RewardSlot* card = rewardSlot[i].Get();
    if (card == nullptr) continue;
    // The won item goes to the picked slot and the leftovers fill the others in order. With pick 2
    // and leftovers A, B, C, the slots show A, B, the won item, C. If the leftovers run out, the
    // remaining cards stay as they were.
    if (static_cast<std::int32_t>(i) == selectIndex) {
      card->SetRewardDisplay(reward.item);
      card->SetAmount(std::to_string(reward.finalRewardCount));
      card->SetSelectImage();
    } else if (left < reward.leftOverItems.size()) {
      card->SetRewardDisplay(reward.leftOverItems[left++]);
      card->SetAmount(std::to_string(reward.finalRewardCount));
    }
  }
}

void RewardPlayerBox::SetBonusReward(const KKRPlayerReward& reward) {
  // The order here fixes which bonus card shows which bonus; the loop's limit of 4 is this array's
  // length.
  const lv::json::Omittable<KKRRewardCard>* bonuses[] = {&reward.holyItem, &reward.thankyouItem, &reward.cipherItem,
                                                         &reward.box};
  bool any = false;
  for (std::size_t i = 0; i < bonusSlot.size() && i < 4; ++i) {
    RewardSlot* card = bonusSlot[i].Get();
    if (card == nullptr) continue;
    const bool present = bonuses[i]->has_value();
    // A missing bonus hides its card without moving the others, and the whole group is hidden when
    // none is present.
    KKREndActive(card->gameObject(), present);
    if (!present) continue;
    any = true;
    card->SetRewardDisplay(**bonuses[i]);
    card->SetAmount(std::to_string(reward.finalRewardCount));
  }
  KKREndActive(bonusGroup.Get(), any);
}

void RewardPlayerBox::SetSelectReward(std::int32_t index) {
  if (index >= 0 && static_cast<std::size_t>(index) < rewardSlot.size() && rewardSlot[index]) rewardSlot[index]->SetSelectImage();
}

void RewardPlayerBox::SetDefualtReward() {
  for (const lv::engine::Ref<RewardSlot>& card : rewardSlot) {
    if (card) card->SetDefault(true);
  }
}

void RewardPlayerBox::RewardActive(bool value) { KKREndActive(rewardGroup.Get(), value); }

// ---- the reward screen

void KKRRewardPanel::Initialize() {
  if (localPlayerReward) {
    lv::engine::Ref<KKRRewardPanel> self(this);
    localPlayerReward->AddListener([self](std::int32_t index) {
      if (KKRRewardPanel* panel = self.Get()) panel->SelectedRewardSlot(index);
    });
  }
  if (missionResultText) missionResultText->SetText(LocalizationSystem::GetKKRLocalized("Mssion_Finish"));
  if (bonusLabel) bonusLabel->SetText(LocalizationSystem::GetKKRLocalized("Bonus"));
  continuseLabelDescription = LocalizationSystem::GetKKRLocalized("Continuse");
}

void KKRRewardPanel::SetImageDifficulty(std::int32_t difficulty) {
  for (std::size_t i = 0; i < difficulties.size(); ++i) {
    // Difficulty 3 lights the first three images, and 0 turns them all off.
    KKREndActive(difficulties[i].Get(), static_cast<std::int32_t>(i) < difficulty);
  }
}

void KKRRewardPanel::SetEndGameInfo(const EndGameInfoMessage& info) {
  endGameInfo = info;
  isSelected = false;
  isHoly = info.isHoly;
  isThankYou = info.isThankyou;
  if (rankImage) rankImage->SetSprite(std::string(SCORERANK_PATH) + info.rank);
  // Without a game the difficulty is 0, which leaves the text empty and the images off.
  const std::int32_t difficulty = game != nullptr ? game->difficulty : 0;
  if (info.rank == "s" && difficulty == kNoticeDifficulty && sendRankSNotice && game != nullptr) {
    sendRankSNotice(game->NameOfPlayer(game->LocalId()));
  }
  if (difficultyText) {
    difficultyText->SetText(difficulty >= 1 && difficulty <= 6
                                ? LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::DifficultyKeyOf(difficulty))
                                : std::string());
  }
  SetImageDifficulty(difficulty);
  if (logsPanel && game != nullptr) {
    // Cleared first so that a box not needed this round does not keep a player of the last one,
    // whom SetPlayerActivity would still rank.
    logsPanel->ClearLogs();
    logsPanel->InitLogPlayerBoxes(info.playLogs, *game);
    logsPanel->ShowActionLogs();
  }
  // Must run before the loop below, which adds new boxes and places them by how many there are
  // already.
  ClearPlayerSlotsGroup();
  if (game != nullptr) {
    for (const auto& [id, player] : game->Players()) {
      if (id == game->LocalId()) {
        if (localPlayerReward) {
          localPlayerReward->Initialize(player);
          KKRShowAvatarIcon(showAvatar, localPlayerReward->characterIconUI.Get(), id);
          // The local box belongs to the panel: it is listed for lookup by user id but not among
          // the created boxes, so ClearPlayerSlotsGroup does not destroy it.
          rewardboxPresentDict[id] = localPlayerReward;
        }
        continue;
      }
      if (player.state == KKRPlayerState::Disconnected) continue;
      // The box is placed before it is added to the list, so the first gets offset 0 and the next
      // ones each sit one row height plus 8 lower.
      GameObject* made = RewardPlayerBox::Build(onlinPlayerRewardBoxContainer.Get());
      // One under the other from the top of the others' column.
      setting_page::Place(
          setting_page::RectOf(made), {0.5f, 1},
          {0, -static_cast<float>(createdOnlinePlayerRewardBox.size()) * (RewardPlayerBox::kRowSize.y + 8)},
          RewardPlayerBox::kRowSize);
      auto* box = made->GetComponent<RewardPlayerBox>();
      box->Initialize(player);
      KKRShowAvatarIcon(showAvatar, box->characterIconUI.Get(), id);
      createdOnlinePlayerRewardBox.emplace_back(box);
      rewardboxPresentDict[id] = box;
    }
  }
  // The cards and their pick countdown wait for the end of the logs' slideshow.
  waitingForLogs_ = true;
  randomRewardTimer.reset();
  if (!logsPanel || !logsPanel->Showing()) ShowRewardCards();
}

void KKRRewardPanel::ShowRewardCards() {
  waitingForLogs_ = false;
  if (localPlayerReward) localPlayerReward->RewardActive(true);
  // The server's rewards can arrive while the logs still run and settle the pick; then no
  // countdown is started.
  if (!isSelected) randomRewardTimer = AUTOPICKEDREWARD_TIME;
}

void KKRRewardPanel::Open(KKRGameManager::State gameState) {
  KKREndActive(gameObject(), true);
  KKREndActive(currencyRewardText ? currencyRewardText->gameObject() : nullptr, false);
  SetImageDefaultSelectedReward();
  const bool victory = gameState == KKRGameManager::kVictory;
  KKREndActive(winElement.Get(), victory);
  KKREndActive(failElement.Get(), !victory);
  // The loading text and the ghost's picture belong to a victory only, so after a defeat both keep
  // what they had.
  if (!victory) return;
  if (rewardStateText) rewardStateText->SetText(LocalizationSystem::GetKKRLocalized("Loading") + "...");
  if (ghostImage) ghostImage->SetSprite(std::string(GHOST_PATH) + KKRGameConfig::GetResultGhostSkin(ghostType));
}

void KKRRewardPanel::Close() {
  waitingForLogs_ = false;
  // With both timers and the waiting flag cleared, Update has nothing left to trigger. The boxes
  // stay until ClearPlayerSlotsGroup.
  randomRewardTimer.reset();
  countdownToLobbyTimer.reset();
  KKREndActive(gameObject(), false);
}

void KKRRewardPanel::SetImageDefaultSelectedReward() {
  for (const auto& [id, box] : rewardboxPresentDict) {
    if (box) box->SetDefualtReward();
  }
  // The local box is reset directly as well, since it may not be in the dictionary before
  // SetEndGameInfo has run.
  if (localPlayerReward) localPlayerReward->SetDefualtReward();
}

void KKRRewardPanel::MarkPicked(std::int32_t index) {
  // The reset has to precede the selection, because turning the cards face down also removes the
  // selection mark.
  SetImageDefaultSelectedReward();
  if (localPlayerReward) localPlayerReward->SetSelectReward(index);
  KKREndSound("confirm");
  isSelected = true;
  randomRewardTimer.reset();
  // Kept for the server's message, which puts the local player's won item in this slot.
  selectedNumberSlot = index;
}

void KKRRewardPanel::SelectedRewardSlot(std::int32_t index) {
  lv::engine::Debug::Log(lv::Format("select reward : {0}", std::to_string(index)));
  // Presses and the timeout both pass this check, so only the first pick of a victory reaches the
  // game.
  if (game == nullptr || game->CurrentState() != KKRGameManager::kVictory || isSelected) return;
  MarkPicked(index);
  game->PickReward(index);
}

void KKRRewardPanel::ExecuteEndGameRewardServerPushMsg(const EndGameRewardMessage& message) {
  if (logsPanel) logsPanel->ClearLogs();
  // Rewards that arrive before a pick settle it with a random slot. Only the screen is marked;
  // PickReward is not called for it.
  if (!isSelected) MarkPicked(lv::engine::Random::Range(INDEX_REWARD_BEGIN, INDEX_REWARD_LENGTH));
  for (const KKRPlayerReward& reward : message.players) {
    const auto found = rewardboxPresentDict.find(reward.userId);
    // A player without a box, such as one who was disconnected when the boxes were built, is
    // skipped.
    if (found == rewardboxPresentDict.end() || !found->second) continue;
    const bool local = game != nullptr && reward.userId == game->LocalId();
    if (local) {
      // The local player's winnings (each player's own screen shows its own).
      if (currencyRewardText) {
        currencyRewardText->SetText(LongExtension::ToCurrencyFormat(reward.currency01));
        KKREndActive(currencyRewardText->gameObject(), true);
      }
      found->second->SetReward(selectedNumberSlot, reward);
      found->second->SetBonusReward(reward);
    } else {
      // The slot for another player's won item is drawn at random on this client, so it says
      // nothing about which card he chose.
      found->second->SetReward(lv::engine::Random::Range(INDEX_REWARD_BEGIN, INDEX_REWARD_LENGTH), reward);
    }
  }
  countdownToLobbyTimer = kLobbyCountdown;
}

void KKRRewardPanel::ClearPlayerSlotsGroup() {
  for (const lv::engine::Ref<RewardPlayerBox>& box : createdOnlinePlayerRewardBox) {
    // The lists hold references only, so the boxes' objects are destroyed explicitly before the
    // lists are emptied.
    if (box) lv::engine::Object::Destroy(box->gameObject());
  }
  createdOnlinePlayerRewardBox.clear();
  rewardboxPresentDict.clear();
}

void KKRRewardPanel::ShowCountdown(float left) {
  if (!rewardStateText) return;
  // The cast drops the fraction: 4.9 seconds shows 4, and the last second shows 0 until the time
  // is up and the text is emptied.
  rewardStateText->SetText(left > 0 ? lv::Format("{0} {1}...", continuseLabelDescription, std::to_string(static_cast<std::int32_t>(left)))
                                    : std::string());
}

void KKRRewardPanel::Update() {
  const float dt = lv::engine::Time::DeltaTime();
  // Checked before the timers, so a pick countdown started here already loses this frame's time.
  if (waitingForLogs_ && (!logsPanel || !logsPanel->Showing())) ShowRewardCards();
  if (randomRewardTimer) {
    *randomRewardTimer -= dt;
    ShowCountdown(*randomRewardTimer);
    if (*randomRewardTimer <= 0) {
      // Emptied before the pick, so the timeout fires once even if SelectedRewardSlot refuses it.
      randomRewardTimer.reset();
      if (rewardStateText) rewardStateText->SetText(std::string());
      KKREndSound("sellSuccess");
      SelectedRewardSlot(lv::engine::Random::Range(INDEX_REWARD_BEGIN, INDEX_REWARD_LENGTH));
    }
  }
  if (countdownToLobbyTimer) {
    *countdownToLobbyTimer -= dt;
    ShowCountdown(*countdownToLobbyTimer);
    if (*countdownToLobbyTimer <= 0) {
      countdownToLobbyTimer.reset();
      // The victory's locked state ends here: the client goes back to the lobby by itself.
      if (game != nullptr) game->ExecuteContiuseState(KKRGameManager::kVictory);
      // The screen closes only if the game really reached the lobby; otherwise it stays open with
      // its countdown finished.
      if (game != nullptr && game->CurrentState() == KKRGameManager::kLobby) {
        Close();
        ClearPlayerSlotsGroup();
      }
    }
  }
}

}  // namespace Lumaville

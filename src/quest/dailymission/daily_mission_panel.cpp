/*
 * Runs the daily mission screens: mission cards that can be submitted or rerolled, a strip of
 * point milestones that can be claimed, and, on one of the two screens, a switch to a premium
 * board. Scene builders make the widgets and wire them into a panel; Initialize then fills them
 * from a components object that answers questions about missions, points and limits. Clicks lead
 * to coroutines that raise the overlay, send a request, update the player data and redraw the
 * affected parts. Those coroutines and the popup callbacks hold a Ref to the panel and look it up
 * again after a wait, because the screen can be gone by then. The milestones must be built before
 * the points text and fill, which depend on the largest milestone amount.
 */
#include "quest/dailymission/daily_mission_panel.hpp"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

#include "base/format.hpp"
#include "core/time_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/daily_mission_data_container.hpp"
#include "data/event_data_container.hpp"
#include "data/records/event_records.hpp"
#include "data/reward_type.hpp"
#include "protocol/section_event_type.hpp"
#include "data/store_records.hpp"
#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "dialog/relationship/npc_mini_avatar_icon.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/network_response_error_handler.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "player/wallet.hpp"
#include "quest/quest_town.hpp"
#include "store/premium/store_manager.hpp"
#include "store/show_currency.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/effect_manager.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville {

namespace {
namespace daily_mission_panel {

// A reference that resolves to null is skipped, so a panel or card that lacks a label can still
// run the same display code.
void SetText(const lv::engine::Ref<lv::engine::ui::Text>& text, const std::string& value) {
  if (auto* shown = text.Get()) shown->SetText(value);
}

// The tag is put into the localized message, so the text on screen tells which request failed:
// submit, reroll and milestone claim each pass a different one.
void ShowRequestError(std::string_view tag) {
  NetworkResponseErrorHandler::ShowErrorPopup(
      lv::Format(LocalizationSystem::GetText("error_network_message"), std::string(tag)));
}

// The rewards as a player reads them: each amount with its currency's or item's name.
std::string RewardsText(const std::vector<BaseReward>& rewards) {
  std::string text;
  for (const BaseReward& reward : rewards) {
    // The separator goes in front of later entries, so an empty list gives an empty string and
    // there is no trailing comma. With amounts 50 and 2 and the names Coins and Wood, the result
    // is "50 Coins, 2 Wood".
    if (!text.empty()) text += ", ";
    const std::uint32_t kind = reward.RewardClassType();
    std::string name;
    if (kind == RewardType::Currency) {
      name = LocalizationSystem::GetText(reward.itemId);
    } else if (kind == RewardType::DailyMissionPoint) {
      // Points are named by one fixed text key, whatever itemId the reward carries.
      name = LocalizationSystem::GetText("daily_mission_points");
    } else {
      // Any kind other than currency or daily mission points is looked up as an item name.
      name = LocalizationSystem::GetItemName(reward.itemId);
    }
    text += std::to_string(reward.amount) + " " + name;
  }
  return text;
}

// A milestone's cell: its points over its tile (the reward's icon on its tier's colours, the
// amount at the tile's foot), the reward's name under it; the tile is the button that claims it.
void LayOutMilestoneCell(RewardLoginItem& cell) {
  namespace ui = lv::engine::ui;
  using setting_page::Place;
  // The cell is 150 by 204: the points take the top 32, the tile runs from 34 to 164, and the name
  // takes the bottom 36, from 168 to 204. Changing one of these sizes means moving the others.
  constexpr lv::engine::Vector2 kTile{130, 130};
  const auto rect = [](lv::engine::Component* widget) {
    return widget->gameObject()->GetComponent<lv::engine::RectTransform>();
  };
  // Shared placement for the parts that cover the whole tile, so the border, button and loading
  // image line up exactly.
  const auto onTile = [&](lv::engine::Component* widget) {
    if (widget != nullptr) Place(rect(widget), {0.5f, 1}, {0, -34}, kTile);
  };
  cell.gameObject()->GetComponent<lv::engine::RectTransform>()->SetSizeDelta({150, 204});
  if (ui::Image* border = cell.tierBorderImage.Get()) {
    onTile(border);
    border->SetColor({0.55f, 0.6f, 0.72f, 1});
    border->SetRaycastTarget(false);
  }
  if (ui::Image* back = cell.tierBgImage.Get()) {
    // The background is 8 smaller than the tile and starts 4 lower (38 against 34), which leaves a
    // rim of 4 on each side where the border image shows.
    Place(rect(back), {0.5f, 1}, {0, -38}, {kTile.x - 8, kTile.y - 8});
    back->SetColor({0.3f, 0.34f, 0.46f, 1});
    // Neither the background nor the border takes raycasts, so they cannot catch a tap meant for
    // the button on the same area.
    back->SetRaycastTarget(false);
  }
  if (ui::Button* button = cell.itemButton.Get()) {
    onTile(button);
    // With alpha 0 the button's own image is invisible, and the tier colours lying under it show
    // through.
    button->GetComponent<ui::Image>()->SetColor({1, 1, 1, 0});
    // The icon is the button's face.
    if (ui::Image* icon = cell.itemImage.Get()) {
      // The icon becomes a child of the button, so it is drawn with the button and moves with it.
      // Passing false drops the old world position, and the Fill that follows sets the new place.
      icon->transform()->SetParent(button->transform(), false);
      setting_page::Fill(rect(icon), 18);
      icon->SetRaycastTarget(false);
    }
    if (ui::Text* amount = cell.amountText.Get()) {
      amount->transform()->SetParent(button->transform(), false);
      Place(rect(amount), {0.5f, 0}, {0, 4}, {kTile.x - 10, 34});
      amount->SetFontSize(22);
      amount->SetAlignment(ui::TextAnchor::MiddleRight);
    }
  }
  if (ui::Image* loading = cell.loadingImage.Get()) {
    onTile(loading);
    // The loading image is placed like the tile but starts hidden.
    loading->gameObject()->SetActive(false);
  }
  for (lv::engine::GameObject* cover :
       {cell.claimedPanel.Get(), cell.canbeClaimedHighlight.Get(), cell.canbeClaimedVfx.Get()}) {
    // The claimed cover, the highlight and the effect share the tile's rectangle; a cell that
    // lacks one of them is left without it.
    if (cover != nullptr) Place(cover->GetComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -34}, kTile);
  }
  if (ui::Text* points = cell.dayNumberText.Get()) {
    Place(rect(points), {0.5f, 1}, {0, 0}, {150, 32});
    points->SetFontSize(24);
    points->SetAlignment(ui::TextAnchor::MiddleCenter);
  }
  if (ui::Text* name = cell.textScroll.textUI.Get()) {
    Place(rect(name), {0.5f, 0}, {0, 0}, {150, 36});
    name->SetFontSize(20);
    name->SetAlignment(ui::TextAnchor::MiddleCenter);
  }
  if (NotiPoint* dot = cell.notiPoint.Get()) Place(rect(dot), {1, 1}, {0, -30}, {24, 24});
  // The tier's colours lie under the tile's button, which carries the reward's icon and amount.
  for (ui::Image* colour : {cell.tierBgImage.Get(), cell.tierBorderImage.Get()}) {
    // Each call moves an image to the very bottom, so the last one in the list ends up lowest. The
    // background goes first and the border second, which puts the border under the background; the
    // reverse order would let the border cover it.
    if (colour != nullptr) colour->transform()->SetAsFirstSibling();
  }
}

// The cards' size and the gap between them.
constexpr lv::engine::Vector2 kCardSize{460, 520};
// Used both for the row's spacing and for the width of its holder, so the two stay in step.
constexpr float kCardGap = 36;

void PlaceText(lv::engine::ui::Text* text, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
               lv::engine::Vector2 size, float fontSize, lv::engine::ui::TextAnchor alignment) {
  // A missing text is ignored, so callers may pass the result of Get() without checking it.
  if (text == nullptr) return;
  setting_page::Place(text->GetComponent<lv::engine::RectTransform>(), anchor, offset, size);
  text->SetFontSize(fontSize);
  text->SetAlignment(alignment);
}

// A mission card: the NPC who asks at its top left beside the mission's title, the description
// under them, what is gathered and the rewards, the submit button along its bottom with the change
// button beside it; the red dot in its corner.
void BuildCard(MissionCard& card) {
  namespace ui = lv::engine::ui;
  using lv::engine::GameObject;
  // Fills in the card's references, so it must run before MissionCard::Initialize, which writes
  // through them and skips those that are null.
  lv::engine::GameObject* cell = card.gameObject();
  auto* rect = cell->GetComponent<lv::engine::RectTransform>();
  // The object may already have a RectTransform; the existing one is reused and another is added
  // only when there is none.
  if (rect == nullptr) rect = cell->AddComponent<lv::engine::RectTransform>();
  rect->SetSizeDelta(kCardSize);
  auto* face = cell->AddComponent<ui::Image>();
  face->SetColor({0.2f, 0.25f, 0.36f, 1});
  face->SetRaycastTarget(false);
  lv::engine::Transform* at = cell->transform();
  // The usable width is the card's 460 less a margin of 16 on both sides, which gives 428.
  constexpr float kInner = kCardSize.x - 32;
  GameObject* avatar = GameObject::Create("NpcAvatar", at);
  setting_page::Place(avatar->AddComponent<lv::engine::RectTransform>(), {0, 1}, {16, -16}, {100, 100});
  card.npcAvatar = avatar->AddComponent<NpcMiniAvatarIcon>();
  card.title = setting_page::MakeText("Title", at);
  // The title starts at 130, right of the avatar that ends at 116. Its width of 428 - 114 = 314
  // brings it to 444, the same right margin as the lines below.
  PlaceText(card.title.Get(), {0, 1}, {130, -16}, {kInner - 114, 100}, 30, ui::TextAnchor::MiddleLeft);
  card.title->SetHorizontalOverflow(ui::HorizontalWrapMode::Wrap);
  card.description = setting_page::MakeText("Description", at);
  PlaceText(card.description.Get(), {0, 1}, {16, -130}, {kInner, 130}, 24, ui::TextAnchor::UpperLeft);
  card.description->SetHorizontalOverflow(ui::HorizontalWrapMode::Wrap);
  card.progressItem = setting_page::MakeText("Progress", at);
  PlaceText(card.progressItem.Get(), {0, 1}, {16, -272}, {kInner, 44}, 26, ui::TextAnchor::MiddleLeft);
  card.rewardText = setting_page::MakeText("Rewards", at);
  PlaceText(card.rewardText.Get(), {0, 1}, {16, -326}, {kInner, 80}, 24, ui::TextAnchor::UpperLeft);
  card.rewardText->SetHorizontalOverflow(ui::HorizontalWrapMode::Wrap);
  card.rewardModule = setting_page::MakeLabelledButton("Submit", "daily_mission_submit", at, 28);
  setting_page::Place(card.rewardModule->GetComponent<lv::engine::RectTransform>(), {0, 0}, {16, 16}, {260, 84});
  card.rerollButton = setting_page::MakeLabelledButton("Reroll", "daily_mission_reroll", at, 26);
  // The submit button spans 16 to 276 and this one 294 to 444, so the two sit side by side with a
  // gap of 18. A wider label area for one has to come out of the other.
  setting_page::Place(card.rerollButton->GetComponent<lv::engine::RectTransform>(), {1, 0}, {-16, 16}, {150, 84});
  GameObject* dot = GameObject::Create("Noti", at);
  setting_page::Place(dot->AddComponent<lv::engine::RectTransform>(), {1, 1}, {-6, -6}, {24, 24});
  card.noti = dot;
}

// A card leaves the list at once and is destroyed at the end of the frame: a card's own click may
// be what rebuilds the list.
void RemoveCard(lv::engine::GameObject* card) {
  // Destruction is delayed, so the card is hidden and detached first. Cards() and FindCard walk
  // the children of the content, and would otherwise still find the old card in the same frame.
  card->SetActive(false);
  card->transform()->SetParent(nullptr, false);
  lv::engine::Object::Destroy(card);
}

// Gives the state's name for the strip's summary line. The return after the switch covers a value
// that matches none of the cases.
const char* StateName(eRewardClaimState state) {
  switch (state) {
    case eRewardClaimState::canClaim: return "canClaim";
    case eRewardClaimState::alreadyClaimed: return "alreadyClaimed";
    case eRewardClaimState::cannotClaim: return "cannotClaim";
  }
  return "cannotClaim";
}

}  // namespace daily_mission_panel
}  // namespace

// ---- MissionCard

void MissionCard::Initialize(const MissionMasterData& master, const GetProgress& progress, std::function<void()> submit,
                             std::function<void(MissionCard&)> reroll, bool isClaimedToday, bool submitAvailable,
                             bool isDisposeOnDisable) {
  // The id is copied because clicks and FindCard need it after this call, while the master record
  // is only borrowed here.
  missionId_ = master.id;
  onClickSubmit = std::move(submit);
  onClickReroll = std::move(reroll);
  daily_mission_panel::SetText(title, LocalizationSystem::GetMissionTitle(master.id));
  daily_mission_panel::SetText(description, LocalizationSystem::GetMissionDescription(master.id));
  // The avatar loads on its own; Forget lets the card go on without waiting for it.
  if (NpcMiniAvatarIcon* avatar = npcAvatar.Get()) avatar->InitNpcAvatar(master.npcId).Forget();
  std::int32_t required = 0;
  std::int32_t owned = 0;
  bool locked = false;
  // The callback returns the progress fraction and fills in the required and owned counts and the
  // locked flag. Without a callback they keep their zeros, and the card reads "0/0" with no
  // progress.
  float value = progress ? progress(master.id, required, owned, locked) : 0.0f;
  if (isClaimedToday) {
    // A mission claimed today is shown as complete whatever the bag holds now, since the items may
    // be spent: with 5 required and 2 owned it reads "5/5", not "2/5".
    owned = required;
    value = 1.0f;
  }
  progress_ = value;
  // The requirement by its item's name, as the player's bag shows it; a locked one says so.
  const std::string itemName = LocalizationSystem::GetItemName(master.requirement.itemId);
  const std::string count = std::to_string(owned) + "/" + std::to_string(required);
  daily_mission_panel::SetText(
      progressItem,
      (locked ? lv::Format(LocalizationSystem::GetText("item_locked_specific"), itemName) : itemName) + " " + count);
  // The claim state is settled here from the values just worked out, with a fraction of 1 or more
  // counting as the requirement met.
  SetRewardBox(master.rewards, isClaimedToday, value >= 1.0f, submitAvailable, locked, isDisposeOnDisable);
  // The reroll button is offered only while another submission is allowed today and this mission
  // has not been claimed.
  SetButtonAction(submitAvailable && !isClaimedToday);
}

void MissionCard::SetRewardBox(const std::vector<BaseReward>& rewards, bool isClaimed, bool isMeetRequirement,
                               bool submitAvailable, bool isLocked, bool) {
  // Claimed wins over everything else. After that the requirement must be met, a submission must
  // be left for today, and the item must not be locked: progress 1.0 with a locked item still
  // gives cannotClaim. The red dot follows the result, so it appears exactly when ClickSubmit
  // would go through.
  if (isClaimed) {
    claimState_ = eRewardClaimState::alreadyClaimed;
  } else if (isMeetRequirement && submitAvailable) {
    claimState_ = isLocked ? eRewardClaimState::cannotClaim : eRewardClaimState::canClaim;
  } else {
    claimState_ = eRewardClaimState::cannotClaim;
  }
  if (auto* dot = noti.Get()) dot->SetActive(claimState_ == eRewardClaimState::canClaim);
  daily_mission_panel::SetText(
      rewardText, LocalizationSystem::GetText("properties_rewards") + ": " + daily_mission_panel::RewardsText(rewards));
  if (auto* button = rewardModule.Get()) {
    // Old listeners are removed before the new one is added, so a second Initialize on the same
    // card cannot make one click submit twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { ClickSubmit(); });
  }
}

// The button's active flag is also the stored answer: CanReroll reads it back instead of keeping a
// separate field, so hiding the button blocks ClickReroll as well.
void MissionCard::SetButtonAction(bool canReroll) {
  auto* button = rerollButton.Get();
  if (button == nullptr) return;
  button->gameObject()->SetActive(canReroll);
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([this] { ClickReroll(); });
}

// False when the card has no reroll button. It asks for the button's own active flag, so a hidden
// parent does not change the answer.
bool MissionCard::CanReroll() const {
  auto* button = rerollButton.Get();
  return button != nullptr && button->gameObject()->activeSelf();
}

bool MissionCard::IsNotiShown() const {
  auto* dot = noti.Get();
  return dot != nullptr && dot->activeSelf();
}

void MissionCard::ClickSubmit() {
  // The state is tested here and not by disabling the button, so a tap on a card that cannot be
  // claimed does nothing.
  if (claimState_ != eRewardClaimState::canClaim || !onClickSubmit) return;
  // A local copy is called so that the callable stays alive until it returns, even if the call
  // replaces the card's own or removes the card.
  const std::function<void()> submit = onClickSubmit;
  submit();
}

void MissionCard::ClickReroll() {
  if (!CanReroll() || !onClickReroll) return;
  // Copied for the same reason as in ClickSubmit: the callback may lead to changes in the card
  // that owns it.
  const std::function<void(MissionCard&)> reroll = onClickReroll;
  reroll(*this);
}

// Points the card's widget references at the counterparts that the remap gives, so that a copied
// card works on its own widgets.
void MissionCard::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  title = remap(title);
  description = remap(description);
  progressItem = remap(progressItem);
  rewardText = remap(rewardText);
  rewardModule = remap(rewardModule);
  rerollButton = remap(rerollButton);
  npcAvatar = remap(npcAvatar);
}

// ---- BaseDailyMissionPanel


void BaseDailyMissionPanel::MakeBoardWidgets(lv::engine::Transform* at) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  uiModule.submitPerDayLabel = setting_page::MakeText("SubmitToday", at);
  daily_mission_panel::PlaceText(uiModule.submitPerDayLabel.Get(), {0, 1}, {40, -120}, {900, 50}, 28,
                                 ui::TextAnchor::MiddleLeft);
  GameObject* empty = GameObject::Create("NoItem", at);
  // Starts hidden; CreateMissionBoard shows it when the components return no list of missions.
  empty->SetActive(false);
  uiModule.noItemObject = empty;
  // The mission cards side by side in the screen's middle.
  GameObject* missions = GameObject::Create("Missions", at);
  // Wide enough for three cards and the two gaps between them: 3 * 460 + 2 * 36 = 1452.
  setting_page::Place(
      missions->AddComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 30},
      {3 * daily_mission_panel::kCardSize.x + 2 * daily_mission_panel::kCardGap, daily_mission_panel::kCardSize.y});
  auto* row = missions->AddComponent<ui::HorizontalLayoutGroup>();
  row->SetSpacing(daily_mission_panel::kCardGap);
  // The row neither resizes nor stretches its children, so the cards keep the size BuildCard gave
  // them and a short row stays centred.
  row->SetChildControlWidth(false);
  row->SetChildControlHeight(false);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  row->SetChildAlignment(ui::TextAnchor::MiddleCenter);
  // The cards are direct children of this transform. CreateMissionBoard empties it and Cards()
  // searches it, so other widgets should not be put under it.
  uiModule.scrollContent = missions->transform();
  // The strip's summary line is the scripted run's reading of it; on the screen its cells show it.
  uiModule.milestoneStrip = setting_page::MakeText("Milestones", at);
  uiModule.milestoneStrip->gameObject()->SetActive(false);
  // The milestones' cells in a row along the bottom, their points gathered at its left.
  GameObject* strip = setting_page::MakePage("MilestoneStrip", at);
  setting_page::Place(strip->GetComponent<lv::engine::RectTransform>(), {0.5f, 0}, {80, 30}, {1400, 170});
  auto* cells = strip->AddComponent<ui::HorizontalLayoutGroup>();
  // Cells are 150 wide, so seven take 7 * 150 + 6 * 30 = 1230 and fit in the strip's 1400, while
  // eight would need 1410.
  cells->SetSpacing(30);
  cells->SetChildControlWidth(false);
  cells->SetChildControlHeight(false);
  cells->SetChildForceExpandWidth(false);
  cells->SetChildForceExpandHeight(false);
  cells->SetChildAlignment(ui::TextAnchor::MiddleCenter);
  // CreateRewardMilestone makes its cells under this transform.
  uiModule.milestoneCells = strip->transform();
  milstoneRewardModule.panel = strip;
  uiModule.milestoneRewardProgressText = setting_page::MakeText("MilestoneProgress", at);
  daily_mission_panel::PlaceText(uiModule.milestoneRewardProgressText.Get(), {0, 0}, {40, 80}, {200, 70}, 36,
                                 ui::TextAnchor::MiddleCenter);
}

void BaseDailyMissionPanel::Initialize() {
  // Remembers the reset time this board was opened under. CheckIfPassDailyResetTime compares it
  // with the current one before a submit or reroll, so every Initialize moves the panel to the
  // current day.
  openPanelResetTime = TimeUtils::ResetTimeDaily();
  if (components_ && components_->IsUpdateCurrencyUI()) {
    if (Store::ShowCurrency* bar = uiModule.currency.Get()) {
      bar->gameObject()->SetActive(true);
      bar->SetMode(Store::ShowCurrency::DisplayMode::Moon);
      bar->Init(Store::TopupMode::Replace, nullptr);
      bar->ShowLastestPlayerCurrency(false);
    }
  }
  CreateMissionBoard();
  // Must come before SetOtherDisplay, which uses the maxProgressPoint computed here for both the
  // points text and the fill.
  CreateRewardMilestone();
  SetOtherDisplay();
}

void BaseDailyMissionPanel::OnClose() {
  // Refreshes the notification state while the components are still at hand, before the base class
  // closes the scene.
  if (components_) components_->RefreshNotiStatus();
  NavigationScene::OnClose();
}

void BaseDailyMissionPanel::ShowOverlay() {
  // The flag makes RequestSubmit and RequestReroll return at once, so a second tap during a
  // running request sends nothing. It has to be cleared through HideOverlay on each path where the
  // panel still exists.
  busy_ = true;
  QuestTown::Overlays().ShowClearOverlay();
}

void BaseDailyMissionPanel::HideOverlay() {
  busy_ = false;
  QuestTown::Overlays().HideClearOverlay();
}

// The list is read from the content's children on each call and not cached, so it follows added
// and removed cards without bookkeeping. The pointers are borrowed and should not be kept past a
// rebuild.
std::vector<MissionCard*> BaseDailyMissionPanel::Cards() const {
  std::vector<MissionCard*> cards;
  lv::engine::Transform* content = uiModule.scrollContent.Get();
  if (content == nullptr) return cards;
  for (int i = 0; i < content->childCount(); ++i) {
    if (auto* card = content->GetChild(i)->gameObject()->GetComponent<MissionCard>()) cards.push_back(card);
  }
  return cards;
}

// Returns null when no shown card has this id, for instance after the board was rebuilt.
MissionCard* BaseDailyMissionPanel::FindCard(std::string_view missionId) const {
  for (MissionCard* card : Cards()) {
    if (card->MissionId() == missionId) return card;
  }
  return nullptr;
}

void BaseDailyMissionPanel::CreateMissionBoard() {
  ShowOverlay();
  if (lv::engine::Transform* content = uiModule.scrollContent.Get()) {
    // Goes from the last child to the first because RemoveCard detaches the child and shifts those
    // after it; a forward loop would skip cards.
    for (int i = content->childCount(); i > 0; --i) {
      daily_mission_panel::RemoveCard(content->GetChild(i - 1)->gameObject());
    }
  }
  const std::vector<std::string>* ids = components_ ? components_->GetPlayerDailyMissionIds() : nullptr;
  // The notice depends on there being no list at all. An existing but empty list shows neither
  // cards nor the notice.
  if (auto* empty = uiModule.noItemObject.Get()) empty->SetActive(ids == nullptr);
  if (ids != nullptr) {
    const bool submitAvailable = components_->CheckCanMakeMoreSubmissionToday();
    const std::int32_t maxShow = BaseDailyMissionComponents::MaxShowCount();
    // The limit counts positions, not cards made, so an empty id uses one up: with a limit of 3
    // and the ids a, empty, b, c, only a and b get cards.
    for (std::int32_t position = 0; position < static_cast<std::int32_t>(ids->size()) && position < maxShow; ++position) {
      const std::string& id = (*ids)[static_cast<std::size_t>(position)];
      if (!id.empty()) CreateMissionCard(id, submitAvailable, -1);
    }
  }
  // Also clears the busy flag raised by RequestSubmit, whose success path relies on this call to
  // release the overlay.
  HideOverlay();
}

void BaseDailyMissionPanel::CreateMissionCard(const std::string& missionId, bool submitAvailable, std::int32_t insertedIndex) {
  lv::engine::Transform* content = uiModule.scrollContent.Get();
  const MissionMasterData* master = BaseDailyMissionComponents::Container().GetMissionData(missionId);
  if (content == nullptr || components_ == nullptr) return;
  // An id without master data is logged and passed over, so one unknown mission does not stop the
  // rest of the board.
  if (master == nullptr) {
    lv::engine::Debug::LogWarning("Daily mission " + missionId + " is not in the master data: no card");
    return;
  }
  using lv::engine::GameObject;
  GameObject* cell = GameObject::Create("MissionCard", content);
  auto* card = cell->AddComponent<MissionCard>();
  lv::engine::Transform* at = cell->transform();
  daily_mission_panel::BuildCard(*card);
  const bool isClaimedToday = components_->IsDailyMissionClaimed(missionId);
  // The raw pointer is enough for the progress callback, because MissionCard::Initialize calls it
  // at once and does not store it. The submit and reroll callbacks are stored, so they hold a Ref
  // to the panel instead.
  BaseDailyMissionComponents* board = components_.get();
  lv::engine::Ref<BaseDailyMissionPanel> self(this);
  card->Initialize(
      *master,
      [board](std::string_view id, std::int32_t& required, std::int32_t& owned, bool& locked) {
        return board->GetProgress(id, required, owned, locked);
      },
      [self, missionId] {
        if (self.Get()) RequestSubmit(self, missionId).Forget();
      },
      [self](MissionCard& clicked) {
        if (BaseDailyMissionPanel* panel = self.Get()) panel->ConfirmReroll(clicked);
      },
      isClaimedToday, submitAvailable, cardDisposeOnDisable_);
  // A negative index leaves the card where it was created, at the end of the row.
  if (insertedIndex >= 0) at->SetSiblingIndex(insertedIndex);
}

void BaseDailyMissionPanel::ConfirmReroll(MissionCard& card) {
  const std::int32_t cost = BaseDailyMissionComponents::RerollMoonCost();
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("daily_mission_reroll_confirm");
  alert.message = lv::Format(LocalizationSystem::GetText("daily_mission_reroll_confirm_desc"), cost);
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.cancel = LocalizationSystem::GetText("cancel");
  lv::engine::Ref<BaseDailyMissionPanel> self(this);
  // The id is copied because the card may be removed while the popup is open; the callback must
  // not hold the card itself.
  const std::string missionId = card.MissionId();
  alert.OnConfirm = [self, missionId, cost] {
    if (self.Get() == nullptr) return;
    CurrencyType currency = CurrencyType::currency00;
    const BaseReward price("currency", "currency02", cost);
    // The wallet is checked on confirmation and not when the popup opens, so the balance tested is
    // the one at the moment the request would go out.
    if (!PlayerHub::Wallet().IsEnoughWallet(price, currency, true)) return;
    // The first id finds the card to remove and the second is the one sent; a reroll from a card
    // uses the same mission for both.
    RequestReroll(self, missionId, missionId).Forget();
  };
  NavigatorState::ShowAlertPopup(std::move(alert));
}

// Returns true when the reset date has changed since the panel was opened, and callers must then
// stop, since the missions on screen belong to an earlier day. The popup cannot be closed, and its
// one button restarts the game.
bool BaseDailyMissionPanel::CheckIfPassDailyResetTime() {
  if (openPanelResetTime.Date() == TimeUtils::ResetTimeDaily().Date()) return false;
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("title_error_popup");
  alert.message = LocalizationSystem::GetText("daily_mission_alert_pass_reset_time_desc");
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.canClose = false;
  alert.OnConfirm = [] {
    if (SceneNavigator* navigator = QuestTown::Navigator()) navigator->RestartGame();
  };
  NavigatorState::ShowAlertPopup(std::move(alert));
  return true;
}

lv::engine::Task<void> BaseDailyMissionPanel::RequestSubmit(lv::engine::Ref<BaseDailyMissionPanel> self, std::string missionId) {
  BaseDailyMissionPanel* panel = self.Get();
  // The parameters are taken by value so that they live in the coroutine across the wait. The busy
  // test comes before the date test, so a tap during a running request does not raise the reset
  // popup.
  if (panel == nullptr || panel->busy_ || panel->CheckIfPassDailyResetTime()) co_return;
  panel->ShowOverlay();
  DailyMissionSubmitRequest request{missionId, panel->components_->GetCategoryId()};
  RpcOutcome<BaseRewardResponse> outcome = co_await NetworkService::_SendRpcAsyncCommon<BaseRewardResponse, DailyMissionSubmitRequest>(
      eNetworkApi::RpcDailyMissionSubmit, request, true);
  // The pointer from before the wait may dangle by now, so it is looked up again before use.
  panel = self.Get();
  if (panel == nullptr) {
    // With the panel gone, its HideOverlay cannot be called; the shared overlay is taken down
    // directly, or it would keep covering the next screen.
    QuestTown::Overlays().HideClearOverlay();
    co_return;
  }
  // An answer that succeeded but carries no player data is treated as a failure, because there
  // would be nothing to apply.
  if (!outcome.success || outcome.result.playerInfo.IsEmpty()) {
    panel->HideOverlay();
    daily_mission_panel::ShowRequestError("(dlmsub)");
    co_return;
  }
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.rewardSet;
  // The player data is moved into the callback, which is mutable so that it can move it on. It is
  // therefore meant to run once; a second run would pass on data already moved from.
  auto apply = [self, info = std::move(outcome.result.playerInfo), rewardSet]() mutable {
    // The update comes before the look-up of the panel, so the submission's result is kept even if
    // the screen was closed in the meantime. The board is rebuilt after it, so that it is drawn
    // from the new data.
    PlayerData::UpdatePlayerInfoData(std::move(info), rewardSet);
    BaseDailyMissionPanel* shown = self.Get();
    if (shown == nullptr) {
      QuestTown::Overlays().HideClearOverlay();
      return;
    }
    shown->CreateMissionBoard();
    shown->SetOtherDisplay();
    std::map<std::int32_t, std::string> claimable;
    // The milestone cells are rebuilt only when something can be claimed; otherwise the existing
    // ones stay, and SetOtherDisplay has already refreshed the points.
    if (shown->components_->CheckClaimableMilestoneRewards(claimable)) shown->CreateRewardMilestone();
  };
  if (rewardSet) {
    // The redraw is handed to the popup as its callback, and the overlay and busy flag stay up
    // until it has run.
    RewardSetDisplay::ShowRewardPopup(rewardSet, std::move(apply));
  } else {
    // Without a reward set the world's change is applied all the same.
    apply();
  }
}

lv::engine::Task<void> BaseDailyMissionPanel::RequestReroll(lv::engine::Ref<BaseDailyMissionPanel> self, std::string oldMissionId,
                                                            std::string missionId) {
  BaseDailyMissionPanel* panel = self.Get();
  if (panel == nullptr || panel->busy_ || panel->CheckIfPassDailyResetTime()) co_return;
  panel->ShowOverlay();
  DailyMissionRerollRequest request{missionId, panel->components_->GetCategoryId()};
  RpcOutcome<DailyMissionRerollResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<DailyMissionRerollResponse, DailyMissionRerollRequest>(
          eNetworkApi::RpcDailyMissionReroll, request, true);
  panel = self.Get();
  if (panel == nullptr) {
    QuestTown::Overlays().HideClearOverlay();
    co_return;
  }
  // A reroll also needs the new mission's id; without it there is no card to put in the old one's
  // place.
  if (!outcome.success || outcome.result.playerInfo.IsEmpty() || outcome.result.newMissionId.empty()) {
    panel->HideOverlay();
    daily_mission_panel::ShowRequestError("(dlmrr)");
    co_return;
  }
  DailyMissionRerollResponse& answer = outcome.result;
  std::shared_ptr<RewardSetData> rewardSet = answer.rewardSet;
  // The player data is updated before the new card is made, so the card's claim and limit checks
  // run after the answer has been applied.
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), rewardSet);
  if (rewardSet) RewardSetDisplay::UpdateWallet(*rewardSet);
  // Only this card is exchanged, not the whole board. If it is no longer there, nothing is removed
  // and the new card is still added, at the end of the row.
  if (MissionCard* old = panel->FindCard(oldMissionId)) daily_mission_panel::RemoveCard(old->gameObject());
  panel->CreateMissionCard(answer.newMissionId, panel->components_->CheckCanMakeMoreSubmissionToday(), -1);
  if (panel->components_->IsUpdateCurrencyUI()) {
    if (Store::ShowCurrency* bar = panel->uiModule.currency.Get()) bar->ShowLastestPlayerCurrency(true);
  }
  panel->HideOverlay();
}

void BaseDailyMissionPanel::CreateRewardMilestone() {
  // Reset first, so a board without milestones does not keep the previous board's maximum, which
  // matters when the player switches boards.
  maxProgressPoint = 0;
  for (const lv::engine::Ref<RewardLoginItem>& cell : milstoneRewardModule.rewardItems) {
    if (RewardLoginItem* made = cell.Get()) lv::engine::Object::Destroy(made->gameObject());
  }
  milstoneRewardModule.rewardItems.clear();
  milstoneRewardModule.labels.clear();
  const DailyMissionDataContainer::MilestoneMap* milestones = components_ ? components_->GetMilestoneRewards() : nullptr;
  if (milestones == nullptr || milestones->empty()) {
    // A board without milestones has no strip and nothing to claim.
    RenderStrip();
    return;
  }
  std::vector<BaseReward> rewards;
  const std::int64_t claimedPoint = components_->GetPlayerClaimedPoint();
  std::int32_t lastClaimedIndex = -1;
  std::int32_t position = 0;
  for (const auto& [rewardId, milestone] : *milestones) {
    // A cell shows only the milestone's first reward. An empty reward stands in when there is
    // none, so rewards, labels and cells keep the same index.
    rewards.push_back(milestone.rewards.empty() ? BaseReward() : milestone.rewards.front());
    const std::int64_t amount = milestone.condition ? milestone.condition->amount : 0;
    milstoneRewardModule.labels.push_back(std::to_string(amount));
    maxProgressPoint = std::max<std::int32_t>(maxProgressPoint, static_cast<std::int32_t>(amount));
    // Finds the last milestone covered by the claimed points; -1 means none. With amounts 20, 50
    // and 100 and 50 points claimed, the index becomes 1 and maxProgressPoint 100. A milestone
    // without a condition counts as amount 0.
    if (amount <= claimedPoint) lastClaimedIndex = position;
    ++position;
  }
  lv::engine::Transform* holder = uiModule.milestoneCells.Get();
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    // Without a strip the cells hang on the panel itself, so they still exist for MilestoneCells
    // and TapMilestone.
    lv::engine::Transform* at = holder != nullptr ? holder : transform();
    RewardLoginItem* cell = RewardLoginItem::Make("Milestone" + std::to_string(i + 1), at);
    daily_mission_panel::LayOutMilestoneCell(*cell);
    milstoneRewardModule.rewardItems.emplace_back(cell);
  }
  std::map<std::int32_t, std::string> claimable;
  components_->CheckClaimableMilestoneRewards(claimable);
  lv::engine::Ref<BaseDailyMissionPanel> self(this);
  // Each cell, once made, shows its milestone's points.
  milstoneRewardModule.OnFinishInitRewardItem = [self](RewardLoginItem* cell, std::int32_t index) {
    BaseDailyMissionPanel* panel = self.Get();
    if (panel == nullptr || cell == nullptr || !cell->dayNumberText) return;
    cell->dayNumberText->SetText(panel->milstoneRewardModule.GetRewardItemNumberText(index));
  };
  // Called last because it needs the cells, the labels and the finish callback to be in place. The
  // claim callback's bool tells the strip whether the claim went through.
  milstoneRewardModule.InitializeRewards(
      rewards, [self](std::string rewardId) { return RequestClaimMilestoneReward(self, std::move(rewardId)); },
      lastClaimedIndex, claimable, false);
  RenderStrip();
}

// Gives a snapshot with one entry per cell, in strip order. A cell that is gone or has no data
// keeps its label and a default reward, so the indexes still match those of TapMilestone.
std::vector<BaseDailyMissionPanel::MilestoneCell> BaseDailyMissionPanel::MilestoneCells() const {
  std::vector<MilestoneCell> cells;
  for (std::size_t i = 0; i < milstoneRewardModule.rewardItems.size(); ++i) {
    const RewardLoginItem* cell = milstoneRewardModule.rewardItems[i].Get();
    MilestoneCell shown;
    shown.label = milstoneRewardModule.GetRewardItemNumberText(static_cast<std::int32_t>(i));
    if (cell != nullptr) {
      if (cell->Data()) shown.reward = *cell->Data();
      shown.state = cell->ClaimStatus();
    }
    cells.push_back(std::move(shown));
  }
  return cells;
}

// Goes through the cell's own button, so it takes the same path as a player's tap. False means the
// index is out of range, the cell or button is gone, or the click was not accepted.
bool BaseDailyMissionPanel::TapMilestone(std::size_t index) {
  if (index >= milstoneRewardModule.rewardItems.size()) return false;
  RewardLoginItem* cell = milstoneRewardModule.rewardItems[index].Get();
  return cell != nullptr && cell->itemButton && cell->itemButton->Click();
}

lv::engine::Task<void> BaseDailyMissionPanel::RenderStripNextFrame(lv::engine::Ref<BaseDailyMissionPanel> self) {
  // The claim's result reaches the strip only after the claim coroutine has returned, so a summary
  // written at once would still show the old state.
  co_await lv::engine::NextFrame();
  if (BaseDailyMissionPanel* panel = self.Get()) panel->RenderStrip();
}

void BaseDailyMissionPanel::RenderStrip() {
  std::string text;
  for (const MilestoneCell& cell : MilestoneCells()) {
    if (!text.empty()) text += " | ";
    // One entry reads like "50: wood x3 [canClaim]", and entries are joined by " | ". Here the raw
    // item id is used, not its localized name.
    text += cell.label + ": " + cell.reward.itemId + " x" + std::to_string(cell.reward.amount) + " [" +
            daily_mission_panel::StateName(cell.state) + "]";
  }
  daily_mission_panel::SetText(uiModule.milestoneStrip, text);
}

lv::engine::Task<bool> BaseDailyMissionPanel::RequestClaimMilestoneReward(lv::engine::Ref<BaseDailyMissionPanel> self,
                                                                          std::string rewardId) {
  BaseDailyMissionPanel* panel = self.Get();
  if (panel == nullptr) co_return false;
  panel->ShowOverlay();
  DailyMissionClaimRewardRequest request{rewardId, panel->components_->GetCategoryId()};
  RpcOutcome<BaseRewardResponse> outcome = co_await NetworkService::_SendRpcAsyncCommon<BaseRewardResponse, DailyMissionClaimRewardRequest>(
      eNetworkApi::RpcDailyMissionClaimReward, request, true);
  panel = self.Get();
  if (panel == nullptr) {
    QuestTown::Overlays().HideClearOverlay();
    co_return false;
  }
  if (!outcome.success || outcome.result.playerInfo.IsEmpty()) {
    panel->HideOverlay();
    daily_mission_panel::ShowRequestError("(dlmrwc)");
    co_return false;
  }
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.rewardSet;
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  // Must come before UpdateMilestoneRewardProgress, which redraws the points from the components
  // and would otherwise show the count from before the claim.
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), rewardSet);
  panel->UpdateMilestoneRewardProgress(rewardId);
  panel->HideOverlay();
  // True is returned only after the player data was applied; both failure paths and a closed panel
  // give false.
  co_return true;
}

void BaseDailyMissionPanel::UpdateMilestoneRewardProgress(const std::string& rewardId) {
  const DailyMissionDataContainer::MilestoneMap* milestones = components_ ? components_->GetMilestoneRewards() : nullptr;
  // The milestones are ordered by key, so the last entry is the end of the strip. Claiming an
  // earlier one refreshes the points and summary, while claiming the last leads to a full rebuild.
  const bool isLast = milestones != nullptr && !milestones->empty() && std::prev(milestones->end())->first == rewardId;
  if (!isLast) {
    // The strip turns the claimed cell and offers the next once the claim has returned.
    RenderStripNextFrame(lv::engine::Ref<BaseDailyMissionPanel>(this)).Forget();
    SetOtherDisplay();
    return;
  }
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("daily_mission_alert_reset_accumulate_point");
  alert.message = LocalizationSystem::GetText("daily_mission_alert_reset_accumulate_point_desc");
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.canClose = false;
  lv::engine::Ref<BaseDailyMissionPanel> self(this);
  alert.OnConfirm = [self] {
    // The rebuild waits for the player's confirmation, so the finished strip stays visible behind
    // the popup. CreateRewardMilestone again comes first, because it sets the maximum that
    // SetOtherDisplay uses.
    if (BaseDailyMissionPanel* panel = self.Get()) {
      panel->CreateRewardMilestone();
      panel->SetOtherDisplay();
    }
  };
  NavigatorState::ShowAlertPopup(std::move(alert));
}

void BaseDailyMissionPanel::SetOtherDisplay() {
  if (!components_) return;
  const std::int32_t finished = static_cast<std::int32_t>(components_->GetPlayerFinishedDailyMissions().size());
  daily_mission_panel::SetText(uiModule.submitPerDayLabel,
                               lv::Format(LocalizationSystem::GetText("daily_mission_submit_today"), finished,
                                          components_->GetMaxSubmitCount()));
  // With 35 points and a maximum of 100 the text reads "35/100" and the fill is 0.35. With 120
  // points the text shows "120/100" while the fill is held at 1.
  const std::int32_t accumulated = components_->GetPlayerTotalDailyMissionPoint();
  daily_mission_panel::SetText(uiModule.milestoneRewardProgressText, lv::Format("{0}/{1}", accumulated, maxProgressPoint));
  // A strip whose largest amount is 0 shows an empty bar.
  milestoneFill_ = maxProgressPoint > 0 ? std::clamp(static_cast<float>(accumulated) / static_cast<float>(maxProgressPoint), 0.0f, 1.0f)
                                        : 0.0f;
}

// ---- DailyMissionPanel

void DailyMissionPanel::SetComponent() {
  auto board = std::make_unique<DailyMissionComponents>();
  // The notification dot is handed over when the board is made, so the scene builder must have set
  // swapButtonNoti before the first Initialize.
  board->SwapButtonNoti = swapButtonNoti.Get();
  components_ = std::move(board);
}

void DailyMissionPanel::Initialize() {
  // The components are made once and kept, because they hold the choice between the two boards.
  // OnClickSwapBoard runs Initialize again, and a fresh object there would lose the choice just
  // made.
  if (!components_) SetComponent();
  SetupBoardUI();
  SetupSwapButton();
  BaseDailyMissionPanel::Initialize();
  // Runs last, so the dot is updated for the board that has just been drawn.
  components_->RefreshNotiStatus();
}

void DailyMissionPanel::SetupBoardUI() {
  // Title and icon both follow the current board, so they change together on a swap.
  const bool premium = Board()->IsOnSpecialBoard;
  daily_mission_panel::SetText(titlePopup, LocalizationSystem::GetText(premium ? TitleLocalizeKeyPremium : TitleLocalizeKeyGeneral));
  if (lv::engine::ui::Image* icon = titleIcon.Get()) icon->SetSprite(premium ? "icon_vip" : "icon_main_mission");
}

void DailyMissionPanel::SetupSwapButton() {
  // Zero means the price has not been found yet. Once found it is kept for later swaps; if no
  // product matches, it stays 0 and the next call searches again.
  if (premiumPurchaseCost == 0) {
    const std::vector<const InGameProductRawData*>* products =
        QuestTown::Database().StorePurchaseContainer().GetMoonProductsByShopId(PremiumShopId);
    if (products != nullptr) {
      for (const InGameProductRawData* product : *products) {
        if (product != nullptr && product->package.packId == DailyMissionComponents::PremiumPackId) {
          premiumPurchaseCost = static_cast<std::int32_t>(product->cost.amount);
        }
      }
    }
  }
  DailyMissionComponents* board = Board();
  // Brings HasAccessToPremiumBoard up to date, so it must run before the flag is read on the next
  // line.
  board->CheckAccessToPremiumBoard();
  const bool access = board->HasAccessToPremiumBoard;
  if (auto* icon = premiumBoardPurchaseIcon.Get()) icon->SetActive(!access);
  if (auto* button = swapButton.Get()) {
    // This method runs on every swap. Without the removal, listeners would pile up, and a button
    // that once offered the purchase would still open it after access was gained.
    button->onClick.RemoveAllListeners();
    if (access) {
      daily_mission_panel::SetText(swapButtonText, LocalizationSystem::GetText(board->IsOnSpecialBoard ? TitleLocalizeKeyGeneral
                                                                                                      : TitleLocalizeKeyPremium));
      button->onClick.AddListener([this] { OnClickSwapBoard(); });
    } else {
      daily_mission_panel::SetText(swapButtonText,
                                   lv::Format(LocalizationSystem::GetText("menu_purchase_raising_star"), premiumPurchaseCost));
      button->onClick.AddListener([this] { ConfirmPurchasePremium(); });
    }
  }
  // The scene builder leaves the button's holder hidden; it appears only now that its text and
  // action are set.
  if (auto* parent = swapButtonParentObject.Get()) parent->SetActive(true);
}

void DailyMissionPanel::OnClickSwapBoard() {
  // The flag is flipped before Initialize, which reads it to redraw the title, the button text,
  // the cards and the milestones for the other board.
  Board()->IsOnSpecialBoard = !Board()->IsOnSpecialBoard;
  Initialize();
}

void DailyMissionPanel::ConfirmPurchasePremium() {
  CurrencyType currency = CurrencyType::currency00;
  const BaseReward price("currency", "currency02", premiumPurchaseCost);
  // Here the wallet is checked before the popup opens, unlike ConfirmReroll, which checks on
  // confirmation.
  if (!PlayerHub::Wallet().IsEnoughWallet(price, currency, true)) return;
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("data_buy");
  alert.message = lv::Format(LocalizationSystem::GetStoreItemDetail(DailyMissionComponents::PremiumPackId), premiumPurchaseCost);
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.cancel = LocalizationSystem::GetText("cancel");
  lv::engine::Ref<DailyMissionPanel> self(this);
  alert.OnConfirm = [self] {
    if (self.Get()) RequestPurchasePremium(self).Forget();
  };
  NavigatorState::ShowAlertPopup(std::move(alert));
}

lv::engine::Task<void> DailyMissionPanel::RequestPurchasePremium(lv::engine::Ref<DailyMissionPanel> self) {
  std::string shopId(PremiumShopId);
  std::string packId(DailyMissionComponents::PremiumPackId);
  const std::pair<bool, CommonResponse> outcome = co_await StoreManager::PurchaseMoonItem(shopId, packId, 1, true);
  // A failed purchase ends here with the board unchanged. So does one that succeeded after the
  // panel was closed, since there is no screen left to switch.
  if (!outcome.first || self.Get() == nullptr) co_return;
  // The access skill and the rising-star board come with the player's record read again.
  const bool refreshed = co_await PlayerHub::RefreshPlayerInfo(true);
  DailyMissionPanel* panel = self.Get();
  if (panel == nullptr) co_return;
  // A failed refresh is only logged; the effects are still rebuilt and the board is still
  // switched.
  if (!refreshed) lv::engine::Debug::LogWarning("The player record could not be read after the rising-star purchase");
  QuestTown::Effects().Refresh();
  LocalSkillAndEffect::InitSelf(std::nullopt, true);
  // The swap comes after the refresh and the effects because it runs Initialize, whose access
  // check should see what the purchase has granted.
  panel->OnClickSwapBoard();
}

void DailyMissionPanel::SetOtherDisplay() {
  BaseDailyMissionPanel::SetOtherDisplay();
  DailyMissionComponents* board = Board();
  // A default-constructed time means that no expiry is known. The label is then written as an
  // empty string, which also clears a date left from the premium board after a swap.
  const bool known = board->PremiumAccessExpireTime != lv::DateTimeOffset();
  daily_mission_panel::SetText(uiModule.expireDateLabel,
                               known && board->IsOnSpecialBoard
                                   ? lv::Format(LocalizationSystem::GetText("data_dailymission_expire_at"),
                                                TimeUtils::GetDateTimeTextFull(board->PremiumAccessExpireTime))
                                   : std::string());
}

bool DailyMissionPanel::CheckNotiStatus() {
  // Works on a temporary components object, so the notification state can be asked for without
  // using the panel's own board. No dot is attached to it here, unlike in SetComponent.
  DailyMissionComponents board;
  return board.RefreshNotiStatus();
}

namespace {
namespace daily_mission_panel {

lv::engine::GameObject* BuildCommon(Node node, BaseDailyMissionPanel*& made, bool premium) {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(node)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  // Anchors from 0 to 1 on both axes tie the root to all four edges of its parent, so the screen
  // follows the parent's size.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  BaseDailyMissionPanel* panel = nullptr;
  // The flag decides the panel's real type. BuildDailyMissionScene passes true and casts the
  // result to DailyMissionPanel without a check, so the two must stay matched.
  if (premium) {
    panel = root->AddComponent<DailyMissionPanel>();
  } else {
    panel = root->AddComponent<HalloweenDailyMissionPanel>();
  }
  lv::engine::Transform* at = root->transform();
  namespace ui = lv::engine::ui;
  // The close cross and the wallet at the top right, the board's end date under them.
  panel->closeButton = setting_page::MakeButton("Close", at);
  setting_page::Place(panel->closeButton->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-30, -24}, {90, 90});
  Store::ShowCurrency* bar = Store::ShowCurrency::BuildBar(at);
  setting_page::Place(bar->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-150, -30}, {520, 80});
  panel->uiModule.currency = bar;
  panel->MakeBoardWidgets(at);
  panel->uiModule.expireDateLabel = setting_page::MakeText("ExpireDate", at);
  daily_mission_panel::PlaceText(panel->uiModule.expireDateLabel.Get(), {1, 1}, {-440, -120}, {500, 44}, 26,
                                 ui::TextAnchor::MiddleRight);
  made = panel;
  return root;
}

}  // namespace daily_mission_panel
}  // namespace

namespace {
namespace daily_mission_panel {

void BuildDailyMissionScene(lv::engine::Scene&) {
  BaseDailyMissionPanel* made = nullptr;
  lv::engine::GameObject* root = daily_mission_panel::BuildCommon(Node::DailyMission, made, true);
  // The static cast is valid because BuildCommon was called with true just above and so made a
  // DailyMissionPanel.
  auto* panel = static_cast<DailyMissionPanel*>(made);
  lv::engine::Transform* at = root->transform();
  namespace ui = lv::engine::ui;
  // The board's icon and title at the top left; the switch to the other board under the wallet.
  lv::engine::GameObject* icon = lv::engine::GameObject::Create("TitleIcon", at);
  setting_page::Place(icon->AddComponent<lv::engine::RectTransform>(), {0, 1}, {40, -24}, {90, 90});
  panel->titleIcon = icon->AddComponent<ui::Image>();
  panel->titleIcon->SetRaycastTarget(false);
  panel->titlePopup = setting_page::MakeText("Title", at);
  daily_mission_panel::PlaceText(panel->titlePopup.Get(), {0, 1}, {150, -24}, {800, 70}, 44,
                                 ui::TextAnchor::MiddleLeft);
  lv::engine::GameObject* swap = setting_page::MakePage("Swap", at);
  setting_page::Place(swap->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-40, -170}, {380, 90});
  // Hidden until SetupSwapButton knows whether the button swaps boards or sells access.
  swap->SetActive(false);
  panel->swapButtonParentObject = swap;
  panel->swapButton = setting_page::MakeButton("SwapBoard", swap->transform());
  setting_page::Fill(panel->swapButton->GetComponent<lv::engine::RectTransform>());
  // The button reads the other board's name.
  panel->swapButtonText = setting_page::MakeText("SwapText", panel->swapButton->transform());
  daily_mission_panel::PlaceText(panel->swapButtonText.Get(), {0, 0.5f}, {80, 0}, {290, 80}, 26,
                                 ui::TextAnchor::MiddleLeft);
  lv::engine::GameObject* lock = lv::engine::GameObject::Create("PurchaseIcon", panel->swapButton->transform());
  setting_page::Place(lock->AddComponent<lv::engine::RectTransform>(), {0, 0.5f}, {12, 0}, {60, 60});
  auto* lockImage = lock->AddComponent<ui::Image>();
  lockImage->SetSprite("Purchase");
  // The icon lies on the button, so it must let taps through to it.
  lockImage->SetRaycastTarget(false);
  panel->premiumBoardPurchaseIcon = lock;
  lv::engine::GameObject* dot = lv::engine::GameObject::Create("SwapNoti", swap->transform());
  // The dot is a child of the holder and not of the button, so it appears and disappears with the
  // whole switch.
  setting_page::Place(dot->AddComponent<lv::engine::RectTransform>(), {1, 1}, {0, 0}, {24, 24});
  panel->swapButtonNoti = dot->AddComponent<NotiPoint>();
}

void BuildHalloweenDailyMissionScene(lv::engine::Scene&) {
  BaseDailyMissionPanel* made = nullptr;
  BuildCommon(Node::HalloweenDailyMission, made, false);
}

}  // namespace daily_mission_panel
}  // namespace

void DailyMissionPanel::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::DailyMission)), &daily_mission_panel::BuildDailyMissionScene);
}

// ---- HalloweenDailyMissionPanel

void HalloweenDailyMissionPanel::SetComponent() { components_ = std::make_unique<HalloweenMissionComponents>(); }

void HalloweenDailyMissionPanel::Initialize() {
  // A fresh components object is made on each Initialize; this panel has no choice of board that
  // would have to survive.
  SetComponent();
  BaseDailyMissionPanel::Initialize();
}

void HalloweenDailyMissionPanel::SetOtherDisplay() {
  BaseDailyMissionPanel::SetOtherDisplay();
  std::string text;
  const std::optional<EventData> section =
      QuestTown::Database().EventDataContainer().GetEventData(SectionEventType::sectionevent00011);
  // The end date is shown only when the section exists and both its main and sub type match.
  // Otherwise the text stays empty, and writing it clears the label.
  if (section && section->MainEventType == MainEventType::event00006 && section->SubEventType == SubEventType::subevent00010) {
    text = lv::Format(LocalizationSystem::GetText("data_dailymission_expire_at"), TimeUtils::GetDateTimeTextFull(section->EndAt));
  }
  daily_mission_panel::SetText(uiModule.expireDateLabel, text);
}

void HalloweenDailyMissionPanel::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::HalloweenDailyMission)), &daily_mission_panel::BuildHalloweenDailyMissionScene);
}

}  // namespace Lumaville

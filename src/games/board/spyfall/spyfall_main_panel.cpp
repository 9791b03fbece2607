/*
 * Assembles the Spyfall game screen in code, places its parts and handles the buttons and popups
 * of the screen as a whole. Build creates the child panels and stores them in fields of the main
 * panel, then hands over to LayOut, which gives them positions, sizes, sheets and font sizes, and
 * finally binds the buttons. LayOut follows many of those fields without a null check, so it has
 * to come after the creation steps. The history button's caption comes later, from Initialize.
 */
#include "games/board/spyfall/spyfall_main_panel.hpp"

#include <string>
#include <vector>

#include "core/ui_alert_popup_data.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_countdown_panel.hpp"
#include "games/board/spyfall/spyfall_hint_panel.hpp"
#include "games/board/spyfall/spyfall_hint_voice_panel.hpp"
#include "games/board/spyfall/spyfall_history_panel.hpp"
#include "games/board/spyfall/spyfall_keyword_panel.hpp"
#include "games/board/spyfall/spyfall_mission_panel.hpp"
#include "games/board/spyfall/spyfall_outcast_result_panel.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "games/board/spyfall/spyfall_player_panel.hpp"
#include "games/board/spyfall/spyfall_setting_panel.hpp"
#include "games/board/spyfall/spyfall_show_role_panel.hpp"
#include "games/board/spyfall/spyfall_spy_answer_panel.hpp"
#include "games/board/spyfall/spyfall_spy_answer_result_panel.hpp"
#include "games/board/spyfall/spyfall_vote_draw_panel.hpp"
#include "games/board/spyfall/spyfall_waiting_panel.hpp"
#include "localization/localization_system.hpp"
#include "social/chat/board_game_chat_panel.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::Ref;
using spyfall_parts::PlaySfx;
using spyfall_parts::ShowOf;
using spyfall_parts::Write;
using spyfall_parts::Holder;
using spyfall_parts::PanelObject;
using spyfall_parts::MakeImage;
using spyfall_parts::MakeRawImage;
using spyfall_parts::At;
using spyfall_parts::Over;
using spyfall_parts::Label;
using spyfall_parts::kMargin;
using spyfall_parts::kTopBand;
using spyfall_parts::kCardSize;
using spyfall_parts::kCardGap;
using spyfall_parts::kCardColumns;
using spyfall_parts::kGridSize;
using spyfall_parts::kSideWidth;
using spyfall_parts::kBottomBand;

// A panel shown over the cards' grid, on a sheet of its own.
void OverTheGrid(lv::engine::Component* panel) {
  // Hung from the top centre, kTopBand down: the same rectangle LayOut gives the players' cards.
  At(panel, {0.5f, 1}, {0, -kTopBand}, kGridSize);
  // The sheet is added without looking for an earlier one, so a panel should pass through here
  // once.
  auto* sheet = panel->gameObject()->AddComponent<ui::Image>();
  sheet->SetColor(setting_page::kSheetColor);
  panel->gameObject()->AddComponent<setting_page::ArrangeLater>();
}

// The cards' colours: eight that tell the players apart.
constexpr lv::engine::Color kCardColors[SpyfallPlayerPanel::kCards] = {
    {0.90f, 0.22f, 0.21f, 1}, {0.13f, 0.59f, 0.95f, 1}, {0.30f, 0.69f, 0.31f, 1}, {1.00f, 0.76f, 0.03f, 1},
    {0.61f, 0.15f, 0.69f, 1}, {1.00f, 0.34f, 0.13f, 1}, {0.00f, 0.74f, 0.83f, 1}, {0.91f, 0.12f, 0.39f, 1}};

}  // namespace

// ---- main panel

void SpyfallMainPanel::Initialize() {
  Write(historyButtonLabel, LocalizationSystem::GetSpyfallLocalized("History"));
  // Build has run the history's setup and bound the buttons before; repeating both changes
  // nothing, since old listeners are removed first and the title is just written again.
  if (HistoryPanel) HistoryPanel->Initialize();
  AddListener();
}

void SpyfallMainPanel::AddListener() {
  // A Ref rather than a bare this: a click that comes after the panel is destroyed finds it empty
  // and does nothing.
  const Ref<SpyfallMainPanel> self(this);
  if (historyButton) {
    historyButton->onClick.RemoveAllListeners();
    historyButton->onClick.AddListener([self] {
      if (self) self->OpenHistoryHint();
    });
  }
  if (SettingButton) {
    SettingButton->onClick.RemoveAllListeners();
    SettingButton->onClick.AddListener([self] {
      if (self) self->OpenSetting();
    });
  }
}

void SpyfallMainPanel::SetStateDisplay(const std::string& state) { Write(stateText, state); }

void SpyfallMainPanel::OpenHistoryHint() {
  if (!HistoryPanel) return;
  // Open means both that the object is active in the hierarchy and that the component is enabled.
  // If either fails, the click opens the history instead of closing it.
  if (HistoryPanel->gameObject()->activeInHierarchy() && HistoryPanel->enabled()) {
    PlaySfx(SfxEnum::menuTab);
    HistoryPanel->Close();
  } else {
    PlaySfx(SfxEnum::openMenu);
    HistoryPanel->Open();
  }
}

void SpyfallMainPanel::OpenSetting() {
  PlaySfx(SfxEnum::openMenu);
  if (SettingPanel) SettingPanel->Open();
}

// Clears the stage between phases of the game. The cards, history, mission, countdown, chat and
// option panels are not in the list, so they stay as they are; a new panel that belongs to one
// phase has to be added here or it will linger into the next.
void SpyfallMainPanel::HideAllStatementPanel() {
  ShowOf(HintPanel, false);
  ShowOf(HintVoicePanel, false);
  ShowOf(KeywordPanel, false);
  ShowOf(ShowRolePanel, false);
  ShowOf(VoteDrawPanel, false);
  ShowOf(OutcastResultPanel, false);
  ShowOf(spyAnswerPanel, false);
  ShowOf(spyAnswerResultPanel, false);
  ShowOf(waitingPanel, false);
}

void SpyfallMainPanel::AlertPopup(const std::string& localizeId, bool cancelable, std::function<void()> onAccept,
                                  std::function<void()> onCancel) {
  PlaySfx(SfxEnum::cancel);
  UIAlertPopupData data;
  // The message is shown as given, not looked up.
  data.message = localizeId;
  data.confirm = LocalizationSystem::GetPartyGameLocalized("OK");
  data.OnConfirm = std::move(onAccept);
  // Without cancelable the cancel text and handler keep their defaults, and a passed onCancel is
  // dropped and will not run.
  if (cancelable) {
    data.cancel = LocalizationSystem::GetPartyGameLocalized("Cancel");
    data.OnCancel = std::move(onCancel);
  }
  ShowAlertPopup(std::move(data));
}

// A set alertPopup takes the popup in place of the navigator. The data is moved into exactly one
// of the two, so it must not be read after the branch.
void SpyfallMainPanel::ShowAlertPopup(UIAlertPopupData data) {
  if (alertPopup) {
    alertPopup(std::move(data));
  } else {
    NavigatorState::ShowAlertPopup(std::move(data));
  }
}

namespace {

// One card: an empty seat's sheet, its player's colour over it all once the seat is taken, the
// avatar's picture large at its top with the name below,
// the owner's and outcast's marks in its upper corners, the vote marks' band, and one place at its
// bottom the lobby's readiness, the vote button and the hint take in turn.
void LayOutCard(SpyfallPlayerSlot& slot) {
  using lv::engine::Vector2;
  // Leaves 10 units free at each side of the card.
  const float inner = kCardSize.x - 20;
  // A card that already has an image keeps it and its colour.
  if (slot.GetComponent<ui::Image>() == nullptr) {
    slot.gameObject()->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
  }
  Over(slot.imageColorPlayer.Get());
  // The profile is 226 high and holds both the avatar and the name: 180 from its top and 40 from
  // its foot leave 6 between them. Raising either size by more than 6 makes them overlap.
  At(slot.playerProfile.Get(), {0.5f, 1}, {0, -10}, {inner, 226});
  At(slot.playerAvatarUI.Get(), {0.5f, 1}, {0, 0}, {180, 180});
  Label(slot.textName.Get(), 26);
  At(slot.textName.Get(), {0.5f, 0}, {0, 0}, {inner, 40});
  At(slot.imageOwner.Get(), {0, 1}, {8, -8}, {40, 40});
  At(slot.imageOutcast.Get(), {1, 1}, {-8, -8}, {40, 40});
  // The second row of marks. The upper ones start 8 below the card's top and are 40 high, so they
  // end at 48, and 56 keeps the same gap of 8.
  At(slot.onGetVotedElement.Get(), {0, 1}, {8, -56}, {40, 40});
  At(slot.onSendedElement.Get(), {1, 1}, {-8, -56}, {40, 40});
  // The shared place at the foot spans 10 to 62, so the band begins 8 above it, at 70, and ends at
  // 98.
  At(slot.voteCountElement.Get(), {0.5f, 0}, {0, 70}, {inner, 28});
  Over(slot.voteContainer.Get());
  const Vector2 bottom{inner, 52};
  // The three get one identical rectangle, so no more than one of them should be shown at a time.
  for (GameObject* place : {slot.lobbyElement.Get(), slot.voteElement.Get(), slot.hintElement.Get()}) {
    At(place, {0.5f, 0}, {0, 10}, bottom);
  }
  Over(Label(slot.textReady.Get(), 24));
  Over(slot.buttonVote.Get());
  Over(Label(slot.voteLabel.Get(), 24));
  Over(Label(slot.textHint.Get(), 22));
}

}  // namespace

// Places and styles a tree that Build has filled. The countdown, player, keyword, mission, hint,
// voice, role, waiting and option panels and the option button are used unchecked, so they must be
// set. Sheets are added to several panels without a test for an earlier one, so it is meant to run
// once for each tree.
void SpyfallMainPanel::LayOut(SpyfallMainPanel& panel) {
  using lv::engine::Vector2;
  Over(&panel);
  At(Label(panel.stateText.Get(), 34), {0.5f, 1}, {0, -16}, {1000, 56});
  At(panel.countdownPanel.Get(), {1, 1}, {-kMargin, -16}, {kSideWidth, 56});
  Over(Label(panel.countdownPanel->textDuration.Get(), 34, lv::engine::ui::TextAnchor::MiddleRight));
  At(panel.countdownPanel->icon.Get(), {0, 0.5f}, {0, 0}, {48, 48});

  At(panel.PlayerPanel.Get(), {0.5f, 1}, {0, -kTopBand}, kGridSize);
  for (std::size_t i = 0; i < panel.PlayerPanel->playerSlot.size(); ++i) {
    SpyfallPlayerSlot* slot = panel.PlayerPanel->playerSlot[i].Get();
    if (slot == nullptr) continue;
    LayOutCard(*slot);
    const float column = static_cast<float>(i % kCardColumns), line = static_cast<float>(i / kCardColumns);
    // Offsets are taken from the grid's top left corner, so lower lines need a negative y.
    At(slot, {0, 1}, {column * (kCardSize.x + kCardGap), -line * (kCardSize.y + kCardGap)}, kCardSize);
  }

  // The right column: the word, the category, then the history and option buttons at its foot.
  const Vector2 box{kSideWidth, 130};
  At(panel.KeywordPanel.Get(), {1, 1}, {-kMargin, -kTopBand}, box);
  // In a box 130 high the header takes 8 to 48 from the top, and the word, 70 high and 8 above the
  // foot, starts 52 from the top. That leaves 4 between the two.
  At(Label(panel.KeywordPanel->headerLabel.Get(), 24), {0.5f, 1}, {0, -8}, {kSideWidth, 40});
  At(Label(panel.KeywordPanel->keywordText.Get(), 32), {0.5f, 0}, {0, 8}, {kSideWidth, 70});
  // Starts one gap below the keyword box, whose height is box.y, so changing the box size moves
  // this one along.
  At(panel.MissionPanel.Get(), {1, 1}, {-kMargin, -kTopBand - box.y - kCardGap}, box);
  At(Label(panel.MissionPanel->textCategory.Get(), 24), {0.5f, 1}, {0, -8}, {kSideWidth, 40});
  At(Label(panel.MissionPanel->textKey.Get(), 32), {0.5f, 0}, {0, 8}, {kSideWidth, 70});
  const Vector2 button{kSideWidth, 64};
  // Raised by the option button's height and one gap, since that button takes the corner below it.
  At(panel.historyButton.Get(), {1, 0}, {-kMargin, kMargin + button.y + kCardGap}, button);
  Over(Label(panel.historyButtonLabel.Get(), 26));
  At(panel.SettingButton.Get(), {1, 0}, {-kMargin, kMargin}, button);
  // The option's label has no field of its own, so it is looked up by the name Build gave it.
  // Renaming it in one place only would leave the label unstyled.
  if (lv::engine::Transform* label = panel.SettingButton->transform()->Find("OptionLabel")) {
    Over(Label(label->gameObject()->GetComponent<ui::Text>(), 26));
  }

  // The chat down the left of the grid: its lines from the top, the typed line on its field at the
  // foot with the send button at its right.
  if (GeneralChatPanel* chat = panel.chatPanel.Get()) {
    At(chat, {0, 1}, {kMargin, -kTopBand}, {kSideWidth, kGridSize.y});
    constexpr float kChatLine = 64;
    // Stops one chat line and one gap short of the column's foot, where the field and the send
    // button go.
    At(chat->messageContainer.Get(), {0.5f, 1}, {0, 0}, {kSideWidth, kGridSize.y - kChatLine - kCardGap});
    // The chat has its own builder, so its container may come with a layout group; one is added
    // only when none is there.
    if (lv::engine::GameObject* lines = chat->messageContainer.Get();
        lines != nullptr && lines->GetComponent<ui::VerticalLayoutGroup>() == nullptr) {
      auto* column = lines->AddComponent<ui::VerticalLayoutGroup>();
      // Lines take the column's width, but are not stretched in height to fill it, so a few
      // messages stay together instead of spreading out.
      column->SetChildControlWidth(true);
      column->SetChildForceExpandHeight(false);
    }
    // The field gives up the send button's square of 64 and half a gap, so the two sit side by
    // side within kSideWidth.
    At(chat->textInputField.Get(), {0, 0}, {0, 0}, {kSideWidth - kChatLine - kCardGap / 2, kChatLine});
    if (ui::InputField* field = chat->textInputField.Get();
        field != nullptr && field->GetComponent<ui::Image>() == nullptr) {
      field->gameObject()->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
      if (ui::Text* typed = field->textComponent()) Over(Label(typed, 24, ui::TextAnchor::MiddleLeft), 10);
    }
    At(chat->submitButton.Get(), {1, 0}, {0, 0}, {kChatLine, kChatLine});
  }

  // The hint's input (or the speaker's turn) across the bottom band.
  for (lv::engine::Component* bar : {static_cast<lv::engine::Component*>(panel.HintPanel.Get()),
                                     static_cast<lv::engine::Component*>(panel.HintVoicePanel.Get())}) {
    // Both bars get the same rectangle, as the typed hint and the voice turn stand in for each
    // other. The height is kBottomBand less the margin they are raised by, so the top edge lies at
    // kBottomBand.
    At(bar, {0.5f, 0}, {0, kMargin}, {kGridSize.x, kBottomBand - kMargin});
    auto* sheet = bar->gameObject()->AddComponent<ui::Image>();
    sheet->SetColor(setting_page::kSheetColor);
    bar->gameObject()->AddComponent<setting_page::ArrangeLater>();
  }
  // The typed hint: the title and the player's word on the bar's first line, the field across it
  // under them with the letters left and the send button at its right.
  {
    SpyfallHintPanel& hint = *panel.HintPanel;
    constexpr float kLine = 80;
    constexpr float kSend = 96;
    constexpr float kCount = 110;
    At(Label(hint.titleTextLabel.Get(), 28, ui::TextAnchor::MiddleLeft), {0, 1}, {kMargin, -12}, {700, 48});
    At(Label(hint.keywordText.Get(), 28, ui::TextAnchor::MiddleRight), {1, 1}, {-kMargin, -12}, {420, 48});
    // What is left of the bar's width after two margins, two gaps, 96 for the send button and 110
    // for the counter. From left to right: margin, field, gap, counter, gap, send button, margin,
    // which adds up to kGridSize.x again.
    const float field = kGridSize.x - 2 * kMargin - kSend - kCount - 2 * kCardGap;
    At(hint.inputField.Get(), {0, 0}, {kMargin, kMargin}, {field, kLine});
    // The field gets its darker sheet only if it has no image yet, and the typed text is inset by
    // 14 from the edges.
    if (ui::InputField* typing = hint.inputField.Get();
        typing != nullptr && typing->GetComponent<ui::Image>() == nullptr) {
      typing->gameObject()->AddComponent<ui::Image>()->SetColor({0.2f, 0.22f, 0.3f, 1});
      if (ui::Text* typed = typing->textComponent()) Over(Label(typed, 28, ui::TextAnchor::MiddleLeft), 14);
    }
    // Begins one gap after the field and ends one gap before the send button, because the field's
    // width was worked out from the same numbers.
    At(Label(hint.countText.Get(), 22, ui::TextAnchor::MiddleRight), {0, 0}, {kMargin + field + kCardGap, kMargin},
       {kCount, kLine});
    At(hint.ButtonSentHint.Get(), {1, 0}, {-kMargin, kMargin}, {kSend, kLine});
  }
  Label(panel.HintVoicePanel->titleTextLabel.Get(), 28);

  // The statements and choices over the grid; the option smaller, in the screen's middle.
  const std::vector<lv::engine::Component*> overTheGrid{
      panel.HistoryPanel.Get(),      panel.ShowRolePanel.Get(),  panel.VoteDrawPanel.Get(),
      panel.OutcastResultPanel.Get(), panel.spyAnswerPanel.Get(), panel.spyAnswerResultPanel.Get()};
  for (lv::engine::Component* over : overTheGrid) {
    if (over != nullptr) OverTheGrid(over);
  }
  Label(panel.ShowRolePanel->headerLabel.Get(), 34);
  At(panel.ShowRolePanel->playerAvatarUI.Get(), {0.5f, 0.5f}, {0, 0}, {240, 240});
  Label(panel.ShowRolePanel->textName.Get(), 30);
  Label(panel.ShowRolePanel->textRole.Get(), 30);
  // The waiting panel: a band across the grid's top, its title over its description, each a line
  // of the band's width.
  if (SpyfallWaitingPanel* waiting = panel.waitingPanel.Get()) {
    At(waiting, {0.5f, 1}, {0, -kTopBand}, {kGridSize.x, 200});
    waiting->gameObject()->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
    // In a band 200 high the title takes 20 to 80 and the description 100 to 180, leaving 20
    // above, between and below.
    At(waiting->textTitle.Get(), {0.5f, 1}, {0, -20}, {kGridSize.x - 40, 60});
    At(waiting->textDescription.Get(), {0.5f, 1}, {0, -100}, {kGridSize.x - 40, 80});
  }
  Label(panel.waitingPanel->textTitle.Get(), 34);
  Label(panel.waitingPanel->textDescription.Get(), 26);
  At(panel.SettingPanel.Get(), {0.5f, 0.5f}, {0, 0}, {600, 400});
  panel.SettingPanel->gameObject()->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
  Label(panel.SettingPanel->titleLabel.Get(), 34);
  if (GameObject* loading = panel.LoadingPanel.Get()) Over(loading);
}

SpyfallMainPanel* SpyfallMainPanel::Build(lv::engine::Transform* parent) {
  // The children made below hang from this panel's transform, and each panel's parts from that
  // panel's own.
  auto* panel = PanelObject<SpyfallMainPanel>("Main", parent);
  lv::engine::Transform* at = panel->gameObject()->transform();
  panel->stateText = setting_page::MakeText("State", at);

  auto* countdown = PanelObject<SpyfallCountdownPanel>("Countdown", at);
  countdown->icon = Holder("Icon", countdown->gameObject()->transform(), false);
  countdown->textDuration = setting_page::MakeText("Duration", countdown->gameObject()->transform());
  panel->countdownPanel = countdown;

  GameObject* row = Holder("Players", at);
  auto* players = row->AddComponent<SpyfallPlayerPanel>();
  // kCards also sizes kCardColors, so the index stays inside the colour table, and a card's colour
  // depends on its seat alone.
  for (std::int32_t i = 0; i < SpyfallPlayerPanel::kCards; ++i) {
    GameObject* card = Holder("Card" + std::to_string(i), row->transform());
    auto* slot = card->AddComponent<SpyfallPlayerSlot>();
    slot->imageColorPlayer = MakeImage("Color", card->transform());
    slot->imageColorPlayer->SetColor(kCardColors[i]);
    GameObject* profile = Holder("Profile", card->transform());
    slot->playerProfile = profile;
    slot->playerAvatarUI = MakeRawImage("Avatar", profile->transform());
    // The name is a child of the profile, not of the card, so LayOutCard's offsets for it count
    // from the profile's foot.
    slot->textName = setting_page::MakeText("Name", profile->transform());
    // The own card's mark and the voted-out player's, each the content's icon of its name.
    slot->imageOwner = MakeImage("Owner", card->transform());
    slot->imageOwner->SetSprite("Owner");
    slot->imageOutcast = MakeImage("Outcast", card->transform());
    slot->imageOutcast->SetSprite("Outcast");
    GameObject* lobby = Holder("Lobby", card->transform());
    slot->lobbyElement = lobby;
    slot->textReady = setting_page::MakeText("Ready", lobby->transform());
    GameObject* vote = Holder("Vote", card->transform());
    slot->voteElement = vote;
    slot->buttonVote = setting_page::MakeButton("VoteButton", vote->transform());
    slot->voteLabel = setting_page::MakeText("VoteLabel", slot->buttonVote->gameObject()->transform());
    slot->onGetVotedElement = Holder("Voted", card->transform());
    GameObject* counts = Holder("VoteCount", card->transform());
    slot->voteCountElement = counts;
    slot->voteContainer = Holder("Marks", counts->transform());
    GameObject* hint = Holder("Hint", card->transform());
    slot->hintElement = hint;
    slot->textHint = setting_page::MakeText("HintText", hint->transform());
    slot->onSendedElement = Holder("HintSent", card->transform());
    // Run after the slot's parts are assigned, so that the resets have something to work on.
    slot->SetDefault();
    slot->HideSentHint();
    // Added in index order: LayOut turns the position in this list into a column and a line.
    players->playerSlot.emplace_back(slot);
  }
  panel->PlayerPanel = players;

  auto* keyword = PanelObject<SpyfallKeywordPanel>("Keyword", at);
  keyword->headerLabel = setting_page::MakeText("Header", keyword->gameObject()->transform());
  keyword->keywordText = setting_page::MakeText("Word", keyword->gameObject()->transform());
  panel->KeywordPanel = keyword;

  auto* mission = PanelObject<SpyfallMissionPanel>("Mission", at);
  mission->textCategory = setting_page::MakeText("Category", mission->gameObject()->transform());
  mission->textKey = setting_page::MakeText("Word", mission->gameObject()->transform());
  panel->MissionPanel = mission;

  auto* history = PanelObject<SpyfallHistoryPanel>("History", at);
  lv::engine::Transform* historyAt = history->gameObject()->transform();
  history->titleLabel = setting_page::MakeText("Title", historyAt);
  history->closeButton = setting_page::MakeButton("Close", historyAt);
  history->container = Holder("Entries", historyAt);
  // The entry that the history's cards are copied from, itself not shown. Its children must be
  // called "Color", "Name" and "Hint", because BindParts looks them up by those names in each
  // copy.
  GameObject* entry = Holder("SpyfallHintBox", historyAt, false);
  auto* box = entry->AddComponent<SpyfallHintBox>();
  box->colorImage = MakeImage("Color", entry->transform());
  box->nameText = setting_page::MakeText("Name", entry->transform());
  box->hintText = setting_page::MakeText("Hint", entry->transform());
  history->spyfallHintBoxTemplate = box;
  // This name is also the key under which used lines go back to the pool.
  history->roundLineTemplate = Holder("SpyfallRoundLine", historyAt, false);
  // Has to follow the title and the close button: Initialize writes the one and binds the other,
  // and without a close button it would bind nothing.
  history->Initialize();
  panel->HistoryPanel = history;
  panel->historyButton = setting_page::MakeButton("HistoryButton", at);
  panel->historyButtonLabel = setting_page::MakeText("HistoryLabel", panel->historyButton->gameObject()->transform());
  panel->SettingButton = setting_page::MakeButton("OptionButton", at);
  // Captioned here at once, as no field keeps this label for Initialize to fill in.
  setting_page::MakeText("OptionLabel", panel->SettingButton->gameObject()->transform())
      ->SetText(LocalizationSystem::GetSpyfallLocalized("Option"));

  auto* role = PanelObject<SpyfallShowRolePanel>("ShowRole", at);
  lv::engine::Transform* roleAt = role->gameObject()->transform();
  role->headerLabel = setting_page::MakeText("Header", roleAt);
  GameObject* roleContent = Holder("Content", roleAt);
  role->content = roleContent;
  role->imagePlayerColor = MakeImage("Color", roleContent->transform());
  role->textName = setting_page::MakeText("Name", roleContent->transform());
  role->textRole = setting_page::MakeText("Role", roleContent->transform());
  role->playerAvatarUI = MakeRawImage("Avatar", roleContent->transform());
  role->loadingAvatarUi = Holder("Loading", roleContent->transform(), false);
  panel->ShowRolePanel = role;

  auto* draw = PanelObject<SpyfallVoteDrawPanel>("VoteDraw", at);
  lv::engine::Transform* drawAt = draw->gameObject()->transform();
  draw->textTitle = setting_page::MakeText("Title", drawAt);
  draw->thumbnail = Holder("Thumbnail", drawAt, false);
  draw->slotContainer = Holder("Cards", drawAt);
  GameObject* drawCard = Holder("SpyfallVoteDrawSlot", drawAt, false);
  // The slot's fields are not assigned here, unlike those of the hint box; its children are just
  // given names.
  drawCard->AddComponent<SpyfallVoteDrawSlot>();
  MakeImage("Frame", drawCard->transform());
  MakeRawImage("Avatar", drawCard->transform());
  setting_page::MakeText("Name", drawCard->transform());
  draw->slotTemplate = drawCard->GetComponent<SpyfallVoteDrawSlot>();
  panel->VoteDrawPanel = draw;

  auto* outcast = PanelObject<SpyfallOutcastResultPanel>("OutcastResult", at);
  lv::engine::Transform* outcastAt = outcast->gameObject()->transform();
  outcast->headerLabel = setting_page::MakeText("Header", outcastAt);
  outcast->vilagerTeamLabel = setting_page::MakeText("VillagerTeam", outcastAt);
  outcast->textVillangerWord = setting_page::MakeText("VillagerWord", outcastAt);
  outcast->villangerContainer = Holder("Villagers", outcastAt);
  outcast->SpyTeamLabel = setting_page::MakeText("SpyTeam", outcastAt);
  outcast->textSpyWord = setting_page::MakeText("SpyWord", outcastAt);
  outcast->spyContainer = Holder("Spies", outcastAt);
  GameObject* outcastCard = Holder("SpyfallOutcastPlayerSlot", outcastAt, false);
  outcastCard->AddComponent<SpyfallOutcastPlayerSlot>();
  MakeImage("Frame", outcastCard->transform());
  // A card starts with the picture and the outcast mark off and the cover on.
  MakeRawImage("Avatar", outcastCard->transform())->gameObject()->SetActive(false);
  setting_page::MakeText("Name", outcastCard->transform());
  Holder("Cover", outcastCard->transform());
  Holder("Outcast", outcastCard->transform(), false);
  outcast->outcastPlayerSlotTemplate = outcastCard->GetComponent<SpyfallOutcastPlayerSlot>();
  panel->OutcastResultPanel = outcast;

  auto* hint = PanelObject<SpyfallHintPanel>("HintInput", at);
  lv::engine::Transform* hintAt = hint->gameObject()->transform();
  hint->titleTextLabel = setting_page::MakeText("Title", hintAt);
  hint->keywordText = setting_page::MakeText("Word", hintAt);
  hint->countText = setting_page::MakeText("Count", hintAt);
  hint->inputField = setting_page::MakeInput("Field", hintAt);
  hint->ButtonSentHint = setting_page::MakeButton("Send", hintAt);
  panel->HintPanel = hint;

  auto* voice = PanelObject<SpyfallHintVoicePanel>("HintVoice", at);
  lv::engine::Transform* voiceAt = voice->gameObject()->transform();
  voice->titleTextLabel = setting_page::MakeText("Title", voiceAt);
  voice->keywordText = setting_page::MakeText("Word", voiceAt);
  voice->textPlayerName = setting_page::MakeText("Speaker", voiceAt);
  voice->playerLocalProfile = MakeImage("LocalColor", voiceAt);
  voice->microphoneIcon = Holder("Microphone", voiceAt, false);
  // Groups what belongs to a remote speaker: the colour, the picture and the loading mark are its
  // children, so switching playerProfile shows or hides the three together. The local colour and
  // the microphone stay outside it.
  GameObject* other = Holder("OtherSpeaker", voiceAt, false);
  voice->playerProfile = other;
  voice->playerOtherProfile = MakeImage("OtherColor", other->transform());
  voice->playerAvatarUI = MakeImage("Avatar", other->transform());
  voice->loadingAvatarUi = Holder("Loading", other->transform(), false);
  voice->ButtonSentHint = setting_page::MakeButton("Finish", voiceAt);
  voice->finishLabel = setting_page::MakeText("FinishLabel", voice->ButtonSentHint->gameObject()->transform());
  panel->HintVoicePanel = voice;

  auto* answer = PanelObject<SpyfallSpyAnswerPanel>("SpyAnswer", at);
  lv::engine::Transform* answerAt = answer->gameObject()->transform();
  answer->headerLabel = setting_page::MakeText("Header", answerAt);
  answer->choiceContainer = Holder("Choices", answerAt);
  GameObject* choiceObject = Holder("SpyfallChoiceElement", answerAt, false);
  auto* choice = choiceObject->AddComponent<SpyfallChoiceElement>();
  // The word is made inside the select button, so it moves and hides with it.
  setting_page::MakeText("Word", setting_page::MakeButton("Select", choiceObject->transform())->gameObject()->transform());
  Holder("Selected", choiceObject->transform(), false);
  // Bound after the children exist, since a lookup made earlier would not find them.
  choice->BindParts();
  answer->choiceElementTemplate = choice;
  panel->spyAnswerPanel = answer;

  auto* answerResult = PanelObject<SpyfallSpyAnswerResultPanel>("SpyAnswerResult", at);
  lv::engine::Transform* answerResultAt = answerResult->gameObject()->transform();
  answerResult->headerLabel = setting_page::MakeText("Header", answerResultAt);
  answerResult->textCorrectWord = setting_page::MakeText("CorrectWord", answerResultAt);
  answerResult->container = Holder("Answers", answerResultAt);
  GameObject* answerCard = Holder("SpyfallSpyAnswerSlot", answerResultAt, false);
  auto* answerSlot = answerCard->AddComponent<SpyfallSpyAnswerSlot>();
  MakeImage("Frame", answerCard->transform());
  MakeRawImage("Avatar", answerCard->transform());
  Holder("Loading", answerCard->transform());
  setting_page::MakeText("Name", answerCard->transform());
  setting_page::MakeText("Answer", answerCard->transform());
  Holder("Correct", answerCard->transform(), false);
  Holder("Incorrect", answerCard->transform(), false);
  // Again after the slot's children were made, and before the slot is handed over as the template.
  answerSlot->BindParts();
  answerResult->answerSlotTemplate = answerSlot;
  panel->spyAnswerResultPanel = answerResult;

  auto* waiting = PanelObject<SpyfallWaitingPanel>("Waiting", at);
  waiting->textTitle = setting_page::MakeText("Title", waiting->gameObject()->transform());
  waiting->textDescription = setting_page::MakeText("Description", waiting->gameObject()->transform());
  panel->waitingPanel = waiting;

  // Comes whole from its own builder; LayOut adds the column's place and skips the chat if this is
  // null.
  panel->chatPanel = GeneralChatPanel::Build(at);

  auto* option = PanelObject<SpyfallSettingPanel>("Option", at);
  lv::engine::Transform* optionAt = option->gameObject()->transform();
  option->titleLabel = setting_page::MakeText("Title", optionAt);
  option->resumeButton = setting_page::MakeButton("Resume", optionAt);
  option->resumeLabel = setting_page::MakeText("ResumeLabel", option->resumeButton->gameObject()->transform());
  option->quitButton = setting_page::MakeButton("Quit", optionAt);
  option->quitLabel = setting_page::MakeText("QuitLabel", option->quitButton->gameObject()->transform());
  panel->SettingPanel = option;

  panel->LoadingPanel = Holder("Loading", at, false);
  // Last of the building steps, as it reaches into the panels made above.
  LayOut(*panel);
  // The buttons work before the manager's initialisation names the labels.
  panel->AddListener();
  return panel;
}

}  // namespace Lumaville

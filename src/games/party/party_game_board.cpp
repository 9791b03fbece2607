/*
 * Builds the party-game board's widget tree, fills it when the node opens, and drives listing,
 * selecting and joining matches. Opening binds the buttons, resets the game filter and starts a
 * refresh; the list read for the filter's game becomes match boxes, and a selected box's match is
 * kept as the current match. Joining reads the list again, judges the fresh record, asks for a
 * password where the room has one, closes the node and passes a copy of the match to the
 * connector. Asynchronous steps hold a Ref to the board and look it up again after each wait,
 * because the board can be destroyed while a read is running.
 */
#include "games/party/party_game_board.hpp"

#include <algorithm>
#include <utility>

#include "games/party/party_game_town.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/match/party_game_match_manager.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/ui_figure.hpp"
#include "content/item_icon_name.hpp"
#include "content/sprite_loader.hpp"
#include "core/config.hpp"
#include "data/records/shop_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
// The drop-down needs its item's widgets complete.
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_create_panel.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "games/party/party_game_match_box.hpp"
#include "games/party/party_game_sound.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::GameObject;
using lv::engine::Task;
namespace ui = lv::engine::ui;

namespace {

void BoardPlaySound(const char* name) { PlayPartyGameSound(name); }

std::string BoardText(std::string_view key) { return LocalizationSystem::GetPartyGameLocalized(key); }

void BoardSetActive(const lv::engine::Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// Returns the holder, not the button: the holder carries the size and place in a row, while the
// button and its label are children fitted inside it. LayOutBoard later places the holder and
// stretches the button over it.
ButtonWidthLabel* BoardMakeLabelledButton(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage(name, parent);
  object->SetActive(true);
  auto* labelled = object->AddComponent<ButtonWidthLabel>();
  labelled->button = setting_page::MakeButton("Button", object->transform());
  // The label on the button, which it names.
  lv::engine::ui::Text* label = setting_page::MakeText("Label", labelled->button->transform());
  setting_page::Fill(label->GetComponent<lv::engine::RectTransform>(), 6);
  label->SetFontSize(26);
  label->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  labelled->labelElement.tmpText = label;
  return labelled;
}

// The board on the 1920 x 1080 canvas: the title at the top left and the close button at the top
// right; under the title the game filter and the tickets (the icon, the counts, the buy button);
// the player's figure at the left; the rooms' column titles over the list of rooms (its empty and
// not-found lines in its middle); the actions in a row at the bottom.
void LayOutBoard(PrivateGameBoardPanel& board) {
  namespace ui = lv::engine::ui;
  // Places one text element and sets its font and alignment; an element whose text is missing is
  // skipped, so the rest of the layout still runs.
  auto text = [](TMPTextElement& element, lv::engine::Vector2 anchor, lv::engine::Vector2 at, lv::engine::Vector2 size,
                 float font, ui::TextAnchor align) {
    ui::Text* t = element.tmpText.Get();
    if (t == nullptr) return;
    setting_page::Place(setting_page::RectOf(t), anchor, at, size);
    t->SetFontSize(font);
    t->SetAlignment(align);
  };
  // The title clears the HUD's portrait in the screen's top left corner.
  text(board.headerText, {0, 1}, {220, -24}, {900, 70}, 44, ui::TextAnchor::MiddleLeft);
  if (ui::Button* close = board.closeButton)
    setting_page::Place(setting_page::RectOf(close), {1, 1}, {-40, -24}, {100, 80});
  if (DropDownWidthLabel* filter = board.gameTypeOption.Get()) {
    setting_page::Place(setting_page::RectOf(filter), {0, 1}, {440, -120}, {420, 70});
    if (ui::Text* label = filter->labelElement.tmpText.Get()) {
      setting_page::Fill(setting_page::RectOf(label), 8);
      label->SetFontSize(26);
    }
  }
  if (ui::Image* ticket = board.ticketPartyGameIcon.Get())
    setting_page::Place(setting_page::RectOf(ticket), {1, 1}, {-820, -120}, {70, 70});
  // Each count after its caption: the tickets held, then the free plays left today.
  text(board.ticketPartyGameText, {1, 1}, {-420, -120}, {130, 34}, 24, ui::TextAnchor::MiddleLeft);
  text(board.ticketFreeText, {1, 1}, {-420, -156}, {130, 34}, 24, ui::TextAnchor::MiddleLeft);
  lv::engine::Transform* root = board.gameObject()->transform();
  // These names must stay equal to the ones BuildTemplate gives the captions, since the captions
  // have no field on the board. The vertical offsets match those of the two counts; 36 units
  // between rows 34 high leave a gap of 2.
  const std::pair<const char*, float> captions[] = {{"TicketPartyCaption", -120}, {"TicketFreeCaption", -156}};
  for (const auto& [name, y] : captions) {
    // A caption that is not found gives null, and the cast of null stays null, so it is skipped.
    if (auto* caption = dynamic_cast<lv::engine::RectTransform*>(root->Find(name))) {
      setting_page::Place(caption, {1, 1}, {-560, y}, {240, 34});
      if (auto* words = caption->GetComponent<ui::Text>()) words->SetAlignment(ui::TextAnchor::MiddleRight);
    }
  }
  if (ui::Button* buy = board.buyTicketButton.Get())
    setting_page::Place(setting_page::RectOf(buy), {1, 1}, {-40, -120}, {360, 70});
  if (lv::engine::GameObject* figure = board.avatarElement.Get()) {
    // The figure stands in the middle of its place: at the left, under the title, clear of the list.
    setting_page::Place(figure->GetComponent<lv::engine::RectTransform>(), {0, 0}, {80, 260}, {300, 420});
  }
  // The column titles over the rooms.
  constexpr float kListLeft = 440;
  // The list takes what is left of the 1920 wide canvas after a 40 margin on the right and the 440
  // offset on the left: 1920 - 40 - 440 = 1440.
  constexpr float kListWidth = 1920 - 40 - kListLeft;
  // Left edge of each column as a fraction of the list's width; the values must rise, because a
  // column's width is the distance to the next one.
  const float columns[] = {0, 0.32f, 0.56f, 0.72f, 0.86f};
  // Shown from left to right in this order: room name, owner, game, player count, status. The
  // order pairs each title with the fraction at the same index, so both arrays change together.
  TMPTextElement* titles[] = {&board.roomNameLabel, &board.roomOwnerLabel, &board.questLabel, &board.roomPlayerCountLabel,
                              &board.statusLabel};
  for (std::size_t i = 0; i < 5; ++i) {
    // The last column has no successor and ends at the list's full width. For example, the first
    // title gets 0.32 * 1440 - 10 = 450.8 units, and the second starts at 440 + 460.8 = 900.8; the
    // 10 keeps neighbouring titles apart.
    const float right = i + 1 < 5 ? columns[i + 1] : 1.0f;
    text(*titles[i], {0, 1}, {kListLeft + columns[i] * kListWidth, -220}, {(right - columns[i]) * kListWidth - 10, 50}, 26,
         ui::TextAnchor::MiddleLeft);
  }
  if (lv::engine::Transform* list = board.matchBoxContent.Get()) {
    setting_page::Place(list->gameObject()->GetComponent<lv::engine::RectTransform>(), {0, 1}, {kListLeft, -280},
                        {kListWidth, 600});
  }
  text(board.roomIsEmptyLabel, {0, 1}, {kListLeft, -540}, {kListWidth, 60}, 30, ui::TextAnchor::MiddleCenter);
  text(board.notFoundStatusText, {0, 1}, {kListLeft, -610}, {kListWidth, 60}, 30, ui::TextAnchor::MiddleCenter);
  // The actions at the bottom.
  float x = kListLeft;
  // The row's order on screen is the order of this list. Five holders 270 wide at a step of 290
  // take 4 * 290 + 270 = 1430 units, which just fits the list's 1440; a sixth would run past it.
  for (const lv::engine::Ref<ButtonWidthLabel>* action :
       {&board.createButton, &board.findRoomButton, &board.quickJoinButton, &board.joinButton, &board.refreshButton}) {
    ButtonWidthLabel* holder = action->Get();
    // A missing holder is skipped before x moves on, so the remaining buttons close up without a
    // hole.
    if (holder == nullptr) continue;
    setting_page::Place(setting_page::RectOf(holder), {0, 0}, {x, 40}, {270, 100});
    if (ui::Button* button = holder->button.Get()) setting_page::Fill(setting_page::RectOf(button));
    x += 290;
  }
}

}  // namespace

// ---- password and search

void EnterPasswordPanel::Open() { gameObject()->SetActive(true); }
void EnterPasswordPanel::Close() { gameObject()->SetActive(false); }
bool EnterPasswordPanel::IsOpen() const { return gameObject()->activeSelf(); }

// Replaces the previous callback instead of adding to it, so opening the panel for another match
// cannot also submit the earlier one. Without a join button the callback is dropped.
void EnterPasswordPanel::InitInputPassword(std::function<void(const std::string&)> callback) {
  ui::Button* button = joinButton.Get();
  if (button == nullptr) return;
  button->onClick.RemoveAllListeners();
  // The listener keeps its own Ref to the field, not a pointer to this panel, and reads the text
  // at the moment of the click. If the field is gone the callback still runs, with an empty
  // string.
  lv::engine::Ref<ui::InputField> input = inputPassword;
  button->onClick.AddListener([input, callback = std::move(callback)] {
    const ui::InputField* field = input.Get();
    callback(field != nullptr ? field->text() : std::string());
  });
}

// Both buttons lose their old listeners first, so a repeated call leaves one action on each. The
// listeners look the panel up through a Ref and do nothing once it is destroyed.
void FindRoomPanel::InitFindParty() {
  lv::engine::Ref<FindRoomPanel> self(this);
  if (ui::Button* find = findButton.Get()) {
    find->onClick.RemoveAllListeners();
    find->onClick.AddListener([self] {
      if (FindRoomPanel* panel = self.Get()) panel->FindParty();
    });
  }
  if (ui::Button* close = closeButton.Get()) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([self] {
      if (FindRoomPanel* panel = self.Get()) panel->gameObject()->SetActive(false);
    });
  }
}

void FindRoomPanel::FindParty() { Debug::Log("Find Party"); }

// ---- the board

void PrivateGameBoardPanel::FindFigure() {
  ::Orvenic::Hollowmere::Avatar::ui_figure::Fit(gameObject(), avatarUi, kFigureSize, {0.5f, 0.5f}, "PrivateGameBoard");
}

// Runs at each opening of the same board, so every step must bear repeating. The filter has to be
// filled before the refresh, because the read takes its game from m_selectGameType, which
// FillGameOptions sets.
void PrivateGameBoardPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  FindFigure();
  lv::engine::Ref<PrivateGameBoardPanel> self(this);
  // Binds a member function to a button through a Ref, so a click that arrives after the board is
  // destroyed does nothing. Missing buttons are skipped.
  auto bind = [&self](const lv::engine::Ref<ButtonWidthLabel>& button, void (PrivateGameBoardPanel::*handler)()) {
    if (ButtonWidthLabel* b = button.Get()) {
      b->AddCleanListener([self, handler] {
        if (PrivateGameBoardPanel* board = self.Get()) (board->*handler)();
      });
    }
  };
  bind(createButton, &PrivateGameBoardPanel::OpenCreateRoomPanel);
  bind(findRoomButton, &PrivateGameBoardPanel::OpenFindRoomPanel);
  bind(quickJoinButton, &PrivateGameBoardPanel::QuickJoin);
  bind(joinButton, &PrivateGameBoardPanel::OnRequestJoinMatch);
  bind(refreshButton, &PrivateGameBoardPanel::Refresh);
  if (ui::Button* buy = buyTicketButton.Get()) {
    // Without this, each reopening would add another listener and one click would open the store
    // several times.
    buy->onClick.RemoveAllListeners();
    buy->onClick.AddListener([self] {
      if (PrivateGameBoardPanel* board = self.Get()) board->BuyTicket();
    });
  }
  headerText.SetText(BoardText(PartyGameLocalizeKey::PrivateMiniGamePanelHeader));
  roomNameLabel.SetText(BoardText(PartyGameLocalizeKey::RoomNameLabel));
  roomOwnerLabel.SetText(BoardText(PartyGameLocalizeKey::RoomOwnerLabel));
  roomPlayerCountLabel.SetText(BoardText(PartyGameLocalizeKey::PlayerCountLabel));
  questLabel.SetText(BoardText(PartyGameLocalizeKey::GameTypeLabel));
  statusLabel.SetText(BoardText(PartyGameLocalizeKey::StatusLabel));
  roomIsEmptyLabel.SetText(BoardText(PartyGameLocalizeKey::RoomEmptyLabel));
  auto label = [](const lv::engine::Ref<ButtonWidthLabel>& button, std::string_view key) {
    if (ButtonWidthLabel* b = button.Get()) b->labelElement.SetText(BoardText(key));
  };
  label(createButton, PartyGameLocalizeKey::Create);
  label(joinButton, PartyGameLocalizeKey::Join);
  label(findRoomButton, PartyGameLocalizeKey::FindRoom);
  label(quickJoinButton, PartyGameLocalizeKey::QuickJoin);
  label(refreshButton, PartyGameLocalizeKey::Refresh);
  if (ui::Image* icon = ticketPartyGameIcon.Get()) {
    icon->SetSprite(ItemIconName(Config::PartyGameTicketId()));
  }
  // The details start hidden because no match is selected yet; OnSelectMatch shows them.
  if (MatchInfoGUI* info = matchInfoGUI.Get()) info->Hide();
  // The avatar loads on its own, so the tickets, the filter and the list do not wait for it.
  LoadAvatar().Forget();
  UpdateTicketGUI();
  FillGameOptions();
  Refresh();
  // Drops a connection left from an earlier opening before making the new one, so one update of
  // the player's data refreshes the counts once.
  playerInfoUpdated_.Disconnect();
  playerInfoUpdated_ = PlayerData::OnFinishUpdatePlayerInfo.Add([self] {
    if (PrivateGameBoardPanel* board = self.Get()) board->UpdateTicketGUI();
  });
}

// Undoes what opening started: releases the avatar's current skin, then clears the figure, and
// stops listening to the player's data. The base class closes last, after the board's own
// clean-up.
void PrivateGameBoardPanel::WhenClose() {
  if (::Orvenic::Hollowmere::Avatar::AvatarUiManager* avatar = avatarUi.Get()) {
    avatar->RemoveRefCurrentSkin();
    avatar->Clear();
  }
  playerInfoUpdated_.Disconnect();
  NavigationNode::WhenClose();
}

Task<void> PrivateGameBoardPanel::LoadAvatar() {
  // The members are copied into local Refs before the wait, and nothing after it touches the
  // board. The board may therefore be destroyed while the avatar loads, and the loading mask is
  // still switched off if it exists.
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> avatar = avatarUi;
  if (!avatar || !PlayerData::AvatarData) co_return;
  lv::engine::Ref<GameObject> mask = loadingAvaterPanel;
  if (mask) mask->SetActive(true);
  // The figure gets its own converted value, which is moved into the call, so it does not point
  // into PlayerData across the wait.
  AvatarDataV2 look = AvatarDataV2::From(*PlayerData::AvatarData);
  co_await avatar->ReplaceAvatarDataAsync(std::move(look), false);
  if (mask) mask->SetActive(false);
}

void PrivateGameBoardPanel::UpdateTicketGUI() {
  // The reward counts can be absent, in which case the free plays show as 0. The owned tickets
  // come from the inventory and do not depend on them.
  const std::shared_ptr<PlayerRewardCount>& counts = PlayerData::RewardCount();
  ticketFreeText.SetText(std::to_string(counts ? counts->RemainingPartyGame() : 0));
  ticketPartyGameText.SetText(std::to_string(PlayerData::Inventory.GetItemAmount(Config::PartyGameTicketId())));
}

// Rebuilds the filter from the available games and goes back to the first one, so a choice made in
// an earlier opening is not kept. Option i in the drop-down is game i in AvaliableGameTypes();
// OnGameTypeChanged relies on that.
void PrivateGameBoardPanel::FillGameOptions() {
  m_dropdownString.clear();
  for (ePartyGame game : PartyGameConfigure::AvaliableGameTypes()) {
    m_dropdownString.push_back(BoardText(PartyGameLocalizeKey::GetGameTitle(game)));
  }
  // The list of games must not be empty, since front() of an empty vector is undefined.
  m_selectGameType = PartyGameConfigure::AvaliableGameTypes().front();
  // The create form keeps its own copy of the filter, so it is set wherever m_selectGameType
  // changes, here and in OnGameTypeChanged, even when the drop-down is missing.
  if (CreatePartyGamePanel* form = createRoomPanel.Get()) form->m_currentFilterType = m_selectGameType;
  DropDownWidthLabel* option = gameTypeOption.Get();
  ui::Dropdown* dropdown = option != nullptr ? option->dropdown.Get() : nullptr;
  if (dropdown == nullptr) return;
  // The old listener goes before the options are touched and the new one comes after the value is
  // set, so filling the list cannot start a refresh; WhenOpen starts its own.
  dropdown->onValueChanged.RemoveAllListeners();
  dropdown->ClearOptions();
  dropdown->AddOptions(m_dropdownString);
  dropdown->SetValueWithoutNotify(0);
  lv::engine::Ref<PrivateGameBoardPanel> self(this);
  dropdown->onValueChanged.AddListener([self](int index) {
    if (PrivateGameBoardPanel* board = self.Get()) board->OnGameTypeChanged(index);
  });
}

void PrivateGameBoardPanel::OnGameTypeChanged(int index) {
  const std::vector<ePartyGame>& games = PartyGameConfigure::AvaliableGameTypes();
  // The sign is tested first because a negative index cast to size_t becomes a huge number. An
  // index outside the list leaves the filter and the shown matches as they are.
  if (index < 0 || static_cast<std::size_t>(index) >= games.size()) return;
  m_selectGameType = games[static_cast<std::size_t>(index)];
  if (CreatePartyGamePanel* form = createRoomPanel.Get()) form->m_currentFilterType = m_selectGameType;
  Refresh();
}

// Reads the matches of the filter's current game and changes neither the shown list nor the
// selection; RunRefresh and UpdateLobbyStatus each decide what to do with the answer. Without a
// match manager the result is an empty list, the same as when no match exists.
Task<std::vector<PartyGameMatchData>> PrivateGameBoardPanel::ReadList() {
  m_queryMatchRequest = QueryMinigameMatchRequest{};
  m_queryMatchRequest.gameId = EnumPartyGameExtention::ToGameId(m_selectGameType);
  MainGameMatchManager* matches = PartyGameTown::Match();
  if (matches == nullptr) co_return std::vector<PartyGameMatchData>();
  // A copy is moved into the query, so the member keeps the game id that LastQueriedGameId()
  // returns.
  QueryMinigameMatchRequest request = m_queryMatchRequest;
  std::vector<PartyGameMatchData> listed = co_await matches->PartyGameMatchManager().QueryPartyGameMatch(std::move(request));
  co_return listed;
}

// Each call takes a new serial number, which makes every read still running out of date. The sound
// also plays for the refreshes made by opening the board and by changing the filter.
void PrivateGameBoardPanel::Refresh() {
  BoardPlaySound("confirm");
  RunRefresh(lv::engine::Ref<PrivateGameBoardPanel>(this), ++refreshSerial_).Forget();
}

// Static and given a Ref, so the board's lifetime is checked by hand around the wait. Reads may
// overlap: the serial decides whose answer is shown, and refreshing_ counts the reads still
// running. With reads 1 and 2 under way, answer 1 is dropped because 1 is not 2, the count falls
// to 1 and the loading panel stays; answer 2 is shown and the count reaches 0.
Task<void> PrivateGameBoardPanel::RunRefresh(lv::engine::Ref<PrivateGameBoardPanel> board, std::uint64_t serial) {
  PrivateGameBoardPanel* self = board.Get();
  if (self == nullptr) co_return;
  ++self->refreshing_;
  if (ButtonWidthLabel* refresh = self->refreshButton.Get()) refresh->SetInteractable(false);
  BoardSetActive(self->loadingRoomPanel, true);
  std::vector<PartyGameMatchData> listed = co_await self->ReadList();
  // The pointer from before the wait may be stale, so it is fetched again before any member is
  // used.
  self = board.Get();
  if (self == nullptr) co_return;
  // Counted down before the serial is compared, so that a dropped answer also counts as finished;
  // otherwise the button would stay disabled.
  --self->refreshing_;
  // A later read was started meanwhile: its answer is the one shown.
  if (serial == self->refreshSerial_) {
    self->m_matchList = std::move(listed);
    self->ShowBoxes();
    // The new list replaces the boxes, so the old selection is cleared along with its details and
    // the player's figure returns.
    self->OnUnselectMatch();
  }
  // With several reads running, the last to finish unlocks the button, whether or not its answer
  // was the one shown.
  if (self->refreshing_ == 0) {
    BoardSetActive(self->loadingRoomPanel, false);
    if (ButtonWidthLabel* refresh = self->refreshButton.Get()) refresh->SetInteractable(true);
  }
}

// Takes a box from the pool, or builds one when the pool has none alive. The caller must fill the
// box, since a pooled one was emptied on return.
MatchBox* PrivateGameBoardPanel::TakeBox() {
  while (!m_freeBoxes.empty()) {
    lv::engine::Ref<MatchBox> box = m_freeBoxes.back();
    m_freeBoxes.pop_back();
    // A pooled box may have been destroyed since it was returned; its entry is already popped, so
    // the loop simply tries the next.
    if (MatchBox* b = box.Get()) {
      b->gameObject()->SetActive(true);
      return b;
    }
  }
  lv::engine::Transform* parent = matchBoxContent.Get();
  return MatchBox::Build(parent != nullptr ? parent : transform());
}

// Clears the highlight and the data and hides the box before pooling it, so the next use carries
// nothing over from the old match. It does not touch m_createdMatchBox or m_shownOrder; the caller
// removes the box from both, or one box could be shown and free at once.
void PrivateGameBoardPanel::ReturnBox(MatchBox* box) {
  if (box == nullptr) return;
  box->ShowSelect(false);
  box->SetData(PartyGameMatchData{});
  box->gameObject()->SetActive(false);
  m_freeBoxes.emplace_back(box);
}

void PrivateGameBoardPanel::RemoveAllBox() {
  for (auto& [id, box] : m_createdMatchBox) ReturnBox(box.Get());
  m_createdMatchBox.clear();
  m_shownOrder.clear();
}

// Boxes go back to the pool first, so a refresh reuses them and builds only as many as are
// lacking. The map finds a box by match id and m_shownOrder keeps the list's order, which the map,
// sorted by id, would lose.
void PrivateGameBoardPanel::ShowBoxes() {
  RemoveAllBox();
  Debug::Log("match Count : " + std::to_string(m_matchList.size()));
  for (const PartyGameMatchData& match : m_matchList) {
    MatchBox* box = TakeBox();
    box->Initialize(match, this);
    // A match id already present makes emplace fail. For ids A, B, A the third box goes straight
    // back to the pool, and the first A stays on the board.
    if (m_createdMatchBox.emplace(match.matchId, box).second) {
      m_shownOrder.emplace_back(box);
    } else {
      ReturnBox(box);
    }
  }
  if (ui::Text* text = notFoundStatusText.tmpText.Get()) text->gameObject()->SetActive(m_matchList.empty());
}

std::vector<MatchBox*> PrivateGameBoardPanel::Boxes() const {
  std::vector<MatchBox*> boxes;
  for (const lv::engine::Ref<MatchBox>& box : m_shownOrder) {
    if (MatchBox* b = box.Get()) boxes.push_back(b);
  }
  return boxes;
}

// Gives null both for an id that is not shown and for a box that has been destroyed.
MatchBox* PrivateGameBoardPanel::BoxOf(const std::string& matchId) const {
  const auto found = m_createdMatchBox.find(matchId);
  return found != m_createdMatchBox.end() ? found->second.Get() : nullptr;
}

void PrivateGameBoardPanel::OnSelectMatch(const PartyGameMatchData& match) {
  // The board keeps its own copy, so the selection outlives the box or list entry that the
  // argument refers to.
  m_currentMatch = match;
  if (MatchInfoGUI* info = matchInfoGUI.Get()) info->SetDisplay(match);
  // The player's figure gives way to the match's details; OnUnselectMatch brings it back.
  BoardSetActive(avatarElement, false);
  SetHideSelectMatchGUIExceptMatchsId(match.matchId);
}

void PrivateGameBoardPanel::OnUnselectMatch() {
  m_currentMatch.reset();
  if (MatchInfoGUI* info = matchInfoGUI.Get()) {
    info->Clear();
    info->Hide();
  }
  BoardSetActive(avatarElement, true);
  for (auto& [id, box] : m_createdMatchBox) {
    if (MatchBox* b = box.Get()) b->ShowSelect(false);
  }
}

// Only switches highlights off; it does not switch on the one for matchId.
void PrivateGameBoardPanel::SetHideSelectMatchGUIExceptMatchsId(const std::string& matchId) {
  for (auto& [id, box] : m_createdMatchBox) {
    MatchBox* b = box.Get();
    if (b != nullptr && b->data().matchId != matchId) b->ShowSelect(false);
  }
}

void PrivateGameBoardPanel::ShowAlertPopup(std::string_view key) {
  UIAlertPopupData alert;
  alert.message = BoardText(key);
  alert.confirm = BoardText(PartyGameLocalizeKey::OK);
  NavigatorState::ShowAlertPopup(std::move(alert));
}

// Joining starts from the stored selection, and without one the player is asked to choose a room.
// The rest waits for a list read, so it runs as a task holding a Ref.
void PrivateGameBoardPanel::OnRequestJoinMatch() {
  if (!m_currentMatch) {
    ShowAlertPopup(PartyGameLocalizeKey::PleaseSelectRoom);
    return;
  }
  RunJoin(lv::engine::Ref<PrivateGameBoardPanel>(this)).Forget();
}

Task<void> PrivateGameBoardPanel::RunJoin(lv::engine::Ref<PrivateGameBoardPanel> board) {
  PrivateGameBoardPanel* self = board.Get();
  if (self == nullptr) co_return;
  co_await self->JoinMatch();
}

Task<void> PrivateGameBoardPanel::UpdateLobbyStatus() {
  lv::engine::Ref<PrivateGameBoardPanel> board(this);
  // Assumes the match is gone until the read finds it, so a missing match and an empty answer both
  // leave the flag set for JoinMatch.
  m_isMatchExpaired = true;
  // The id is copied before the wait, because a refresh that finishes meanwhile can clear the
  // selection.
  const std::string selected = m_currentMatch ? m_currentMatch->matchId : std::string();
  std::vector<PartyGameMatchData> fresh = co_await ReadList();
  PrivateGameBoardPanel* self = board.Get();
  if (self == nullptr) co_return;
  const auto found = std::find_if(fresh.begin(), fresh.end(),
                                  [&selected](const PartyGameMatchData& match) { return match.matchId == selected; });
  if (found != fresh.end()) {
    // The fresh record replaces the old one, so the player count and playing state that JoinMatch
    // checks come from this read and not from the time of the selection.
    self->m_currentMatch = *found;
    self->m_isMatchExpaired = false;
    co_return;
  }
  const auto box = self->m_createdMatchBox.find(selected);
  if (box != self->m_createdMatchBox.end()) {
    MatchBox* gone = box->second.Get();
    // The box leaves the order, then the map, and only then enters the pool. If it has been
    // destroyed, gone is null: this removes the dead entries from the order, and ReturnBox ignores
    // the null.
    self->m_shownOrder.erase(std::remove_if(self->m_shownOrder.begin(), self->m_shownOrder.end(),
                                            [gone](const lv::engine::Ref<MatchBox>& b) { return b.Get() == gone; }),
                             self->m_shownOrder.end());
    self->m_createdMatchBox.erase(box);
    self->ReturnBox(gone);
  }
}

Task<void> PrivateGameBoardPanel::JoinMatch() {
  lv::engine::Ref<PrivateGameBoardPanel> board(this);
  co_await UpdateLobbyStatus();
  PrivateGameBoardPanel* self = board.Get();
  // The selection can be empty here: a refresh may clear it during the read, and if the match is
  // also missing from the fresh list nothing is restored. The join then ends without a message.
  if (self == nullptr || !self->m_currentMatch) co_return;
  const PartyGameMatchData& match = *self->m_currentMatch;
  std::string_view refusal;
  // The order matters: an expired match is tested first because its stored record is old and its
  // counts mean nothing. A room with 8 of 8 players is refused as full, 7 of 8 passes, and a full
  // room that is also playing is reported as full.
  if (self->m_isMatchExpaired) {
    refusal = PartyGameLocalizeKey::MatchIsExpaired;
  } else if (match.population >= match.meta.maxPlayer) {
    refusal = PartyGameLocalizeKey::RoomIsFull;
  } else if (match.isPlaying) {
    refusal = PartyGameLocalizeKey::GameHasStarted;
  }
  if (!refusal.empty()) {
    self->ShowAlertPopup(refusal);
    // Clearing the selection empties m_currentMatch, which match refers to, so match must not be
    // used after this call.
    self->OnUnselectMatch();
    co_return;
  }
  // A room with a password stops here; EnterPassword continues once the player submits, and the
  // board stays open until then. The callback holds a Ref in case the board is destroyed while the
  // panel waits.
  if (match.meta.hasPassword) {
    if (EnterPasswordPanel* password = self->passwordPanel.Get()) {
      password->InitInputPassword([board](const std::string& typed) {
        if (PrivateGameBoardPanel* b = board.Get()) b->EnterPassword(typed);
      });
      password->Open();
    }
    co_return;
  }
  // Copied before the node closes, because match refers to the board's own selection and the join
  // goes on after the board is closed.
  PartyGameMatchData target = match;
  SceneNavigator::CloseCurrentNode();
  ConnectorJoin(std::move(target), std::string()).Forget();
}

void PrivateGameBoardPanel::EnterPassword(const std::string& password) {
  if (EnterPasswordPanel* panel = passwordPanel.Get()) panel->Close();
  // The selection may have been cleared while the panel was open, for example by a refresh, and
  // then there is no room to join. The list is not read again at this point; the record from
  // JoinMatch is used.
  if (!m_currentMatch) return;
  PartyGameMatchData target = *m_currentMatch;
  SceneNavigator::CloseCurrentNode();
  ConnectorJoin(std::move(target), password).Forget();
}

// Static, with its arguments taken by value, so the task owns the match, the password and the
// connector until the join ends and needs nothing from the board.
Task<void> PrivateGameBoardPanel::ConnectorJoin(PartyGameMatchData match, std::string password) {
  PartyGameMatchConnector connector;
  const bool entered = co_await connector.Join(std::move(match), std::move(password));
  static_cast<void>(entered);
}

void PrivateGameBoardPanel::OpenCreateRoomPanel() {
  BoardPlaySound("openMenu");
  if (CreatePartyGamePanel* form = createRoomPanel.Get()) form->Open();
}

void PrivateGameBoardPanel::OpenFindRoomPanel() {
  BoardPlaySound("cancel");
  ShowAlertPopup(PartyGameLocalizeKey::SystemNotAvaliableYet);
}

void PrivateGameBoardPanel::QuickJoin() {
  BoardPlaySound("cancel");
  ShowAlertPopup(PartyGameLocalizeKey::SystemNotAvaliableYet);
}

// Buys nothing itself: it sends the player to the store with the ticket's item id as the target.
// Without a navigator the click does nothing.
void PrivateGameBoardPanel::BuyTicket() {
  if (SceneNavigator* navigator = PartyGameTown::Navigator()) {
    navigator->GoTo(Node::InAppPurchaseStore, OpenNodeParameters{Store::ShopPanelType::Shop, Config::PartyGameTicketId()});
  }
}

// ---- template

GameObject* PrivateGameBoardPanel::BuildTemplate() {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::PrivateGameBoard)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* board = root->AddComponent<PrivateGameBoardPanel>();
  lv::engine::Transform* at = root->transform();
  board->popup = root->GetComponent<lv::engine::RectTransform>();
  board->closeButton = setting_page::MakeButton("Close", at);
  board->loadingRoomPanel = setting_page::MakePage("LoadingRoom", at);
  board->loadingRoomPanel->SetActive(false);
  GameObject* content = setting_page::MakePage("MatchBoxContent", at);
  content->SetActive(true);
  board->matchBoxContent = content->transform();
  board->notFoundStatusText.tmpText = setting_page::MakeText("NotFound", at);
  board->headerText.tmpText = setting_page::MakeText("Header", at);
  board->roomNameLabel.tmpText = setting_page::MakeText("RoomNameLabel", at);
  board->roomOwnerLabel.tmpText = setting_page::MakeText("RoomOwnerLabel", at);
  board->roomPlayerCountLabel.tmpText = setting_page::MakeText("PlayerCountLabel", at);
  board->questLabel.tmpText = setting_page::MakeText("GameTypeLabel", at);
  board->statusLabel.tmpText = setting_page::MakeText("StatusLabel", at);
  board->roomIsEmptyLabel.tmpText = setting_page::MakeText("RoomIsEmpty", at);
  board->ticketFreeText.tmpText = setting_page::MakeText("TicketFree", at);
  board->ticketPartyGameText.tmpText = setting_page::MakeText("TicketParty", at);
  setting_page::MakeKeyText("TicketPartyCaption", "party_ticket_owned", at, 24);
  setting_page::MakeKeyText("TicketFreeCaption", "party_ticket_free", at, 24);
  board->ticketPartyGameIcon = setting_page::MakePage("TicketIcon", at)->AddComponent<ui::Image>();
  board->createButton = BoardMakeLabelledButton("Create", at);
  // The search panel further down has the same object name, "FindRoom", under the same parent, so
  // both are reached through the board's fields and not by name.
  board->findRoomButton = BoardMakeLabelledButton("FindRoom", at);
  board->quickJoinButton = BoardMakeLabelledButton("QuickJoin", at);
  board->joinButton = BoardMakeLabelledButton("Join", at);
  board->refreshButton = BoardMakeLabelledButton("Refresh", at);
  board->buyTicketButton = setting_page::MakeLabelledButton("BuyTicket", "party_buy_ticket", at, 24);
  GameObject* filter = setting_page::MakePage("GameType", at);
  filter->SetActive(true);
  // The label holder and the drop-down sit on the same object, so placing the holder in
  // LayOutBoard also places the drop-down.
  auto* option = filter->AddComponent<DropDownWidthLabel>();
  option->dropdown = filter->AddComponent<ui::Dropdown>();
  option->labelElement.tmpText = setting_page::MakeText("Label", filter->transform());
  board->gameTypeOption = option;
  board->createRoomPanel = CreatePartyGamePanel::Build(at);
  GameObject* passwordObject = setting_page::MakePage("EnterPassword", at);
  auto* password = passwordObject->AddComponent<EnterPasswordPanel>();
  password->joinButton = setting_page::MakeButton("Join", passwordObject->transform());
  password->inputPassword = setting_page::MakeInput("Password", passwordObject->transform());
  board->passwordPanel = password;
  passwordObject->SetActive(false);
  GameObject* findObject = setting_page::MakePage("FindRoom", at);
  auto* find = findObject->AddComponent<FindRoomPanel>();
  find->findButton = setting_page::MakeButton("Find", findObject->transform());
  find->closeButton = setting_page::MakeButton("Close", findObject->transform());
  find->inputPartyId = setting_page::MakeInput("PartyId", findObject->transform());
  // The search panel shares the board's one password panel, which must therefore be built before
  // it.
  find->enterPasswordPanel = password;
  board->findRoomPanel = find;
  findObject->SetActive(false);
  board->matchInfoGUI = MatchInfoGUI::Build(at);
  GameObject* avatarObject = setting_page::MakePage("Avatar", at);
  avatarObject->SetActive(true);
  board->avatarElement = avatarObject;
  board->loadingAvaterPanel = setting_page::MakePage("LoadingAvatar", avatarObject->transform());
  board->loadingAvaterPanel->SetActive(false);
  // Must come after the widgets it places: fields still empty would be skipped without a message,
  // and the two ticket captions are looked up by name among the root's children.
  LayOutBoard(*board);
  board->avatarUi = ::Orvenic::Hollowmere::Avatar::ui_figure::Make(avatarObject->transform());
  return root;
}

void PrivateGameBoardPanel::RegisterTemplate() {
  // Passes the builder function and not a finished object, under the address of the same node
  // whose name the root carries.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::PrivateGameBoard), &PrivateGameBoardPanel::BuildTemplate);
}

}  // namespace Lumaville

/*
 * Builds and runs the form in which a player sets up a party-game room. Opening it wires the
 * widgets, fills the texts and selects a game; the selection shows that game's element and refills
 * the player counts. The create button checks free plays and tickets, then starts a coroutine in
 * which the connector asks the form for a match. The chosen element supplies the game's own part
 * of the request, and the form adds name and player limit. Callbacks hold references to the panel
 * and test them, since the panel may be gone when they run.
 */
#include "games/party/party_game_create_panel.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/culture.hpp"
#include "base/text.hpp"
#include "content/sprite_loader.hpp"
#include "core/config.hpp"
#include "core/main_game_message.hpp"
#include "data/kkr_game_config.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
// The drop-down needs its item's widgets complete.
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "games/party/party_game_sound.hpp"
#include "games/party/party_game_town.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Task;
namespace ui = lv::engine::ui;

namespace {

void FormPlaySound(const char* name) { PlayPartyGameSound(name); }

std::string FormText(std::string_view key) { return LocalizationSystem::GetPartyGameLocalized(key); }

ui::Dropdown* FormDropdownOf(const lv::engine::Ref<DropDownWidthLabel>& labelled) {
  DropDownWidthLabel* widget = labelled.Get();
  return widget != nullptr ? widget->dropdown.Get() : nullptr;
}

void FormSetLabel(const lv::engine::Ref<DropDownWidthLabel>& labelled, const std::string& text) {
  if (DropDownWidthLabel* widget = labelled.Get()) widget->labelElement.SetText(text);
}

// The old options are cleared first because the form is filled again on each opening; otherwise
// the lists would grow.
void FormFillOptions(ui::Dropdown* dropdown, const std::vector<std::string>& options) {
  if (dropdown == nullptr) return;
  dropdown->ClearOptions();
  dropdown->AddOptions(options);
}

}  // namespace

// ---- elements

void CreatePartyGameElement::Show() {
  if (GameObject* container = s_container.Get()) container->SetActive(true);
}

void CreatePartyGameElement::Hide() {
  if (GameObject* container = s_container.Get()) container->SetActive(false);
}

// Fills only what the games have in common. The overrides add ghost and difficulty, and
// CreatePartyGamePanel::CreateMatch adds the room name and player limit.
QueryMinigameMatchRequest CreatePartyGameElement::GetMatchQueryRequest() const {
  QueryMinigameMatchRequest request;
  request.hostUserId = PlayerData::UserId;
  request.gameId = EnumPartyGameExtention::ToGameId(s_gameType);
  return request;
}

void CreateKKRGameElement::Initialize(CreatePartyGamePanel* controlPanel) {
  CreatePartyGameElement::Initialize(controlPanel);
  FormSetLabel(difficultyDropdown, FormText(PartyGameLocalizeKey::DifficultyLabel) + " :");
  FormSetLabel(ghostTypeDropdown, FormText(PartyGameLocalizeKey::Boss) + " :");
  dropdownStrings_.clear();
  // Entry 0 of ghostTypes is not offered, so drop-down position 0 stands for entry 1. ChosenGhost
  // adds the one back; both places must change together.
  for (std::size_t i = 1; i < KKRGameConfig::ghostTypes.size(); ++i) {
    const std::string id(KKRGameConfig::ghostTypes[i]);
    std::string option = LocalizationSystem::GetKKRLocalized(id);
    // A ghost found in both lists is marked as new only, because the event list is searched
    // second.
    if (std::find(NewGhost.begin(), NewGhost.end(), id) != NewGhost.end()) {
      option += " (" + LocalizationSystem::GetPartyGameLocalized("New") + ")";
    } else if (std::find(EventGhost.begin(), EventGhost.end(), id) != EventGhost.end()) {
      option += " (" + LocalizationSystem::GetPartyGameLocalized("Event") + ")";
    }
    dropdownStrings_.push_back(std::move(option));
  }
  if (ui::Dropdown* ghosts = FormDropdownOf(ghostTypeDropdown)) {
    FormFillOptions(ghosts, dropdownStrings_);
    // The list index is shifted to the drop-down position: entry 3 is selected as position 2.
    // Entry 0 would give -1 and falls back to the first option.
    const int position = static_cast<int>(KKRGameConfig::GetCurrentGhostIndex(meta_.ghostType)) - 1;
    ghosts->SetValueWithoutNotify(position < 0 ? 0 : position);
  }
  dropdownStrings_.clear();
  for (std::string_view key : PartyGameLocalizeKey::difficultyKey) dropdownStrings_.push_back(FormText(key));
  if (ui::Dropdown* difficulties = FormDropdownOf(difficultyDropdown)) {
    FormFillOptions(difficulties, dropdownStrings_);
    // Position 2 is preselected, which GetMatchQueryRequest sends as difficulty 3. Setting it
    // without notice keeps listeners from running during the setup.
    difficulties->SetValueWithoutNotify(2);
  }
}

std::string CreateKKRGameElement::ChosenGhost() const {
  const ui::Dropdown* ghosts = FormDropdownOf(ghostTypeDropdown);
  // Position 0 gives entry 1, as does a missing drop-down. A position past the end also falls back
  // to entry 1, so ghostTypes needs at least two entries.
  const std::size_t index = static_cast<std::size_t>((ghosts != nullptr ? ghosts->value() : 0) + 1);
  return std::string(KKRGameConfig::ghostTypes[index < KKRGameConfig::ghostTypes.size() ? index : 1]);
}

QueryMinigameMatchRequest CreateKKRGameElement::GetMatchQueryRequest() const {
  QueryMinigameMatchRequest request = CreatePartyGameElement::GetMatchQueryRequest();
  const ui::Dropdown* difficulties = FormDropdownOf(difficultyDropdown);
  // Difficulties are sent counting from 1 while the drop-down counts from 0. Without the widget
  // the same default as in Initialize applies, 2 + 1 = 3.
  request.difficulty = (difficulties != nullptr ? difficulties->value() : 2) + 1;
  request.ghostType = ChosenGhost();
  return request;
}

QueryMinigameMatchRequest CreateMTFGameElement::GetMatchQueryRequest() const {
  QueryMinigameMatchRequest request = CreatePartyGameElement::GetMatchQueryRequest();
  // This game offers no choice of ghost or difficulty, so both are fixed; PartyGameCreateForm uses
  // the same pair for hideandseek.
  request.ghostType = "ghost_002";
  request.difficulty = 1;
  return request;
}

// ---- the form

CreatePartyGamePanel::CreatePartyGamePanel()
    : createMatchRpcBinding{{"vuduvadidorun", eNetworkApi::RpcCreatePartyGameKKR},
                            {"hideandseek", eNetworkApi::RpcCreatePartyGameHideAndSeek}} {}

// Written out by hand so that the state of an open form is not taken over: the current element,
// the option buffer, the match record and the player-info subscription are left out. A new field
// that a copy needs must be added to this list, or it silently keeps its default.
CreatePartyGamePanel::CreatePartyGamePanel(const CreatePartyGamePanel& other)
    : Cloneable(other),
      IPartygameLobbyController(other),
      headerText(other.headerText),
      roomNameCharCountText(other.roomNameCharCountText),
      ticketFreeText(other.ticketFreeText),
      ticketPartyText(other.ticketPartyText),
      ticketPartyIcon(other.ticketPartyIcon),
      createButton(other.createButton),
      closeButton(other.closeButton),
      nameRoomInput(other.nameRoomInput),
      passwordRoomInput(other.passwordRoomInput),
      gameTypeOption(other.gameTypeOption),
      playerCountOption(other.playerCountOption),
      s_elements(other.s_elements),
      m_currentFilterType(other.m_currentFilterType),
      createMatchRpcBinding(other.createMatchRpcBinding) {}

namespace {

DropDownWidthLabel* FormMakeDropdown(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage(name, parent);
  object->SetActive(true);
  auto* labelled = object->AddComponent<DropDownWidthLabel>();
  // The drop-down sits on the same object as its labelled wrapper, while the label gets a child
  // object of its own.
  labelled->dropdown = object->AddComponent<ui::Dropdown>();
  labelled->labelElement.tmpText = setting_page::MakeText("Label", object->transform());
  return labelled;
}

InputFieldWidthLabel* FormMakeLabelledInput(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage(name, parent);
  object->SetActive(true);
  auto* labelled = object->AddComponent<InputFieldWidthLabel>();
  labelled->input = setting_page::MakeInput("Input", object->transform());
  labelled->labelElement.tmpText = setting_page::MakeText("Label", object->transform());
  return labelled;
}

}  // namespace

// Creates the whole form in code and returns it closed. Only structure is set here; texts,
// listeners and options wait for Open, because Initialize sets them again on each opening.
CreatePartyGamePanel* CreatePartyGamePanel::Build(lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage("CreateRoomPanel", parent);
  lv::engine::Transform* at = object->transform();
  auto* form = object->AddComponent<CreatePartyGamePanel>();
  form->headerText.tmpText = setting_page::MakeText("Header", at);
  form->roomNameCharCountText.tmpText = setting_page::MakeText("RoomNameCount", at);
  form->ticketFreeText.tmpText = setting_page::MakeText("TicketFree", at);
  form->ticketPartyText.tmpText = setting_page::MakeText("TicketParty", at);
  form->ticketPartyIcon = setting_page::MakePage("TicketIcon", at)->AddComponent<ui::Image>();
  GameObject* create = setting_page::MakePage("Create", at);
  create->SetActive(true);
  auto* createButton = create->AddComponent<ButtonWidthLabel>();
  createButton->button = setting_page::MakeButton("Button", create->transform());
  createButton->labelElement.tmpText = setting_page::MakeText("Label", create->transform());
  form->createButton = createButton;
  form->closeButton = setting_page::MakeButton("Close", at);
  form->nameRoomInput = FormMakeLabelledInput("RoomName", at);
  // The input itself enforces the length limit. OnRoomNameChange only shows how much of the same
  // limit is left.
  form->nameRoomInput->input->SetCharacterLimit(RoomNameMaxChar);
  form->passwordRoomInput = FormMakeLabelledInput("Password", at);
  form->gameTypeOption = FormMakeDropdown("GameType", at);
  form->playerCountOption = FormMakeDropdown("PlayerCount", at);
  GameObject* kkrObject = setting_page::MakePage("KKRElement", at);
  kkrObject->SetActive(true);
  auto* kkr = kkrObject->AddComponent<CreateKKRGameElement>();
  kkr->s_gameType = ePartyGame::vuduvadidorun;
  kkr->s_container = setting_page::MakePage("Container", kkrObject->transform());
  kkr->ghostTypeDropdown = FormMakeDropdown("Ghost", kkr->s_container->transform());
  kkr->difficultyDropdown = FormMakeDropdown("Difficulty", kkr->s_container->transform());
  GameObject* mtfObject = setting_page::MakePage("MTFElement", at);
  mtfObject->SetActive(true);
  auto* mtf = mtfObject->AddComponent<CreateMTFGameElement>();
  mtf->s_gameType = ePartyGame::hideandseek;
  mtf->s_container = setting_page::MakePage("Container", mtfObject->transform());
  // Only the containers are hidden. The element objects stay active, and OnGaemTypeOptionChanged
  // shows the container of the chosen game.
  kkr->s_container->SetActive(false);
  mtf->s_container->SetActive(false);
  // The position in this list is the index that OnGaemTypeOptionChanged looks up, so the order is
  // part of the form's behaviour.
  form->s_elements = {kkr, mtf};
  object->SetActive(false);
  return form;
}

const std::string& CreatePartyGamePanel::TicketPartyGame() { return Config::PartyGameTicketId(); }

void CreatePartyGamePanel::Open() {
  gameObject()->SetActive(true);
  Initialize();
  // A panel opened twice without a Close would otherwise still hold its earlier subscription. The
  // connection is dropped before a new one is made.
  playerInfoUpdated_.Disconnect();
  lv::engine::Ref<CreatePartyGamePanel> self(this);
  playerInfoUpdated_ = PlayerData::OnFinishUpdatePlayerInfo.Add([self] {
    if (CreatePartyGamePanel* panel = self.Get()) panel->UpdateTicketGUI();
  });
}

void CreatePartyGamePanel::Close() {
  // The tickets need no refreshing while the form is closed; Open fills them in again before it
  // subscribes.
  playerInfoUpdated_.Disconnect();
  gameObject()->SetActive(false);
}

bool CreatePartyGamePanel::IsOpen() const { return gameObject()->activeSelf(); }

int CreatePartyGamePanel::GetTargetFilterGameOptionIndex() const {
  // Filter values count from 1 and options from 0: value 2 selects index 1. Value 0 gives -1 and
  // becomes the first option.
  const int index = static_cast<int>(m_currentFilterType) - 1;
  return index < 0 ? 0 : index;
}

void CreatePartyGamePanel::Initialize() {
  lv::engine::Ref<CreatePartyGamePanel> self(this);
  if (ButtonWidthLabel* create = createButton.Get()) {
    create->AddCleanListener([self] {
      if (CreatePartyGamePanel* panel = self.Get()) panel->RequestCreateGame();
    });
    create->labelElement.SetText(FormText(PartyGameLocalizeKey::Create));
  }
  if (ui::Button* close = closeButton.Get()) {
    // Initialize runs on each opening, so earlier listeners are removed first; otherwise one press
    // would call the handler once for each time the form was opened.
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([self] {
      if (CreatePartyGamePanel* panel = self.Get()) panel->Close();
    });
  }
  if (InputFieldWidthLabel* name = nameRoomInput.Get()) {
    if (ui::InputField* input = name->input.Get()) {
      input->onValueChanged.RemoveAllListeners();
      input->onValueChanged.AddListener([self](const std::string& text) {
        if (CreatePartyGamePanel* panel = self.Get()) panel->OnRoomNameChange(text);
      });
    }
    name->labelElement.SetText(FormText(PartyGameLocalizeKey::DefaultRoomTitle));
  }
  if (ui::Dropdown* games = FormDropdownOf(gameTypeOption)) {
    games->onValueChanged.RemoveAllListeners();
    games->onValueChanged.AddListener([self](int index) {
      if (CreatePartyGamePanel* panel = self.Get()) panel->OnGaemTypeOptionChanged(index);
    });
  }
  for (const lv::engine::Ref<CreatePartyGameElement>& element : s_elements) {
    // The elements fill their own drop-downs here, before one of them is shown by the selection at
    // the end.
    if (CreatePartyGameElement* e = element.Get()) e->Initialize(this);
  }
  if (ui::Image* icon = ticketPartyIcon.Get()) {
    const SpriteLoader::Sprite sprite = SpriteLoader::LoadItemIcon(TicketPartyGame());
    // A sprite that could not be had gives an empty name, so the icon does not keep the one from
    // before.
    icon->SetSprite(sprite ? sprite->name() : std::string());
  }
  headerText.SetText(FormText(PartyGameLocalizeKey::PrivateMiniGamePanelHeader));
  if (InputFieldWidthLabel* password = passwordRoomInput.Get()) {
    password->labelElement.SetText(FormText(PartyGameLocalizeKey::PasswordLabel) + "  :");
  }
  FormSetLabel(gameTypeOption, FormText(PartyGameLocalizeKey::GameTypeLabel) + " :");
  FormSetLabel(playerCountOption, FormText(PartyGameLocalizeKey::PlayerCountLabel));
  m_dropdownOptions.clear();
  for (const lv::engine::Ref<CreatePartyGameElement>& element : s_elements) {
    const CreatePartyGameElement* e = element.Get();
    if (e != nullptr && PartyGameConfigure::IsAvaiable(e->GameType())) {
      m_dropdownOptions.push_back(FormText(PartyGameLocalizeKey::GetGameTitle(e->GameType())));
    }
  }
  FormFillOptions(FormDropdownOf(gameTypeOption), m_dropdownOptions);
  UpdateTicketGUI();
  const int index = GetTargetFilterGameOptionIndex();
  // The value is set silently and the handler called directly afterwards. It thus runs exactly
  // once, whether or not the value changed and even without a drop-down.
  if (ui::Dropdown* games = FormDropdownOf(gameTypeOption)) games->SetValueWithoutNotify(index);
  OnGaemTypeOptionChanged(index);
}

void CreatePartyGamePanel::OnGaemTypeOptionChanged(int index) {
  // Hiding comes before showing so that choosing the current game again leaves it visible; in the
  // other order its container would end up hidden.
  if (CreatePartyGameElement* current = m_currentElement.Get()) current->Hide();
  if (index < 0 || static_cast<std::size_t>(index) >= s_elements.size()) return;
  CreatePartyGameElement* element = s_elements[static_cast<std::size_t>(index)].Get();
  m_currentElement = element;
  if (element == nullptr) return;
  element->Show();
  // The buffer that held the game titles is reused for the player counts.
  m_dropdownOptions.clear();
  for (std::int32_t count = element->MinPlayerSize(); count <= element->MaxPlayerSize(); ++count) {
    m_dropdownOptions.push_back(std::to_string(count));
  }
  if (ui::Dropdown* counts = FormDropdownOf(playerCountOption)) {
    FormFillOptions(counts, m_dropdownOptions);
    // The option's position is its distance from the smallest size. With sizes 2 to 5 and a
    // default of 4 the options are 2, 3, 4, 5 and position 2 is selected.
    counts->SetValueWithoutNotify(element->DefaultPlayerSize() - element->MinPlayerSize());
  }
}

void CreatePartyGamePanel::OnRoomNameChange(const std::string& name) {
  // Length is counted in UTF-16 units, not bytes or visible characters, so an emoji outside the
  // basic plane takes two. The first number shown is what remains, not what was typed.
  const std::int32_t left = RoomNameMaxChar - static_cast<std::int32_t>(lv::Utf16Length(name));
  roomNameCharCountText.SetText(std::to_string(left) + "/" + std::to_string(RoomNameMaxChar));
}

void CreatePartyGamePanel::UpdateTicketGUI() {
  const std::shared_ptr<PlayerRewardCount>& counts = PlayerData::RewardCount();
  // Until the reward counts are there, the free plays show as 0.
  ticketFreeText.SetText(std::to_string(counts ? counts->RemainingPartyGame() : 0));
  ticketPartyText.SetText(std::to_string(PlayerData::Inventory.GetItemAmount(TicketPartyGame())));
}

bool CreatePartyGamePanel::IsTriketEnoughPlay(bool& isLock) const {
  isLock = false;
  const std::shared_ptr<PlayerRewardCount>& counts = PlayerData::RewardCount();
  // Free plays are looked at first, and while one is left the ticket is not examined, so isLock
  // stays false even if the ticket is locked.
  if (counts && counts->RemainingPartyGame() > 0) return true;
  std::int32_t amount = 0;
  PlayerData::Inventory.IsItemAvailable(TicketPartyGame(), amount, isLock, true, false);
  // A locked ticket counts as not enough whatever the amount. The flag lets the caller tell this
  // case from having none.
  return !isLock && amount > 0;
}

void CreatePartyGamePanel::RequestCreateGame() {
  bool isLock = false;
  if (IsTriketEnoughPlay(isLock)) {
    FormPlaySound("foundItem");
    // The button handler cannot wait, so the creation runs on by itself. It gets a reference, not
    // a plain pointer, because the panel may go before it ends.
    RunCreate(lv::engine::Ref<CreatePartyGamePanel>(this)).Forget();
    return;
  }
  // A locked ticket ends the request without the alert, which speaks only of too few tickets.
  if (isLock) return;
  FormPlaySound("cancel");
  UIAlertPopupData alert;
  alert.message = FormText(PartyGameLocalizeKey::TicketNotEnough);
  alert.confirm = FormText(PartyGameLocalizeKey::OK);
  NavigatorState::ShowAlertPopup(std::move(alert));
}

namespace {

// The creation as the connector sees it: the form makes the request, but the form closes with the
// board on the way, so the record of the match being made is kept here.
class FormCreation final : public IPartygameLobbyController {
 public:
  explicit FormCreation(lv::engine::Ref<CreatePartyGamePanel> form) : form_(std::move(form)) {}

  // The coroutine works on this object through a plain pointer. That holds because RunCreate keeps
  // the object in its own frame until the connector is done.
  Task<std::string> CreateMatch() override { return Run(this); }
  PartyGameMatchData& targetMatch() override { return target_; }

 private:
  static Task<std::string> Run(FormCreation* self) {
    CreatePartyGamePanel* form = self->form_.Get();
    // If the panel is already gone, nothing is sent and the empty id is the answer.
    if (form == nullptr) co_return std::string();
    // The form's request runs up to its send now; its record is taken before the form can go.
    Task<std::string> create = form->CreateMatch();
    self->target_ = form->targetMatch();
    std::string matchId = co_await std::move(create);
    co_return matchId;
  }

  lv::engine::Ref<CreatePartyGamePanel> form_;
  PartyGameMatchData target_;
};

}  // namespace

Task<void> CreatePartyGamePanel::RunCreate(lv::engine::Ref<CreatePartyGamePanel> panel) {
  // Both locals live in this coroutine's frame across the wait, so the connector can go on using
  // the record after the form has closed. The function therefore must not depend on the panel
  // itself.
  FormCreation creation(std::move(panel));
  PartyGameMatchConnector connector;
  const bool entered = co_await connector.CreateGame(creation);
  static_cast<void>(entered);
}

void CreatePartyGamePanel::BuyTicket() {
  if (SceneNavigator* navigator = PartyGameTown::Navigator()) {
    navigator->GoTo(Node::InAppPurchaseStore, OpenNodeParameters{Store::ShopPanelType::Shop, TicketPartyGame()});
  }
}

std::string CreatePartyGamePanel::GetNameRoom() const {
  const InputFieldWidthLabel* name = nameRoomInput.Get();
  const ui::InputField* input = name != nullptr ? name->input.Get() : nullptr;
  // An empty name is replaced by the localized default title, so the request carries the text the
  // label shows. A name made only of spaces is kept as typed.
  if (input == nullptr || input->text().empty()) return FormText(PartyGameLocalizeKey::DefaultRoomTitle);
  return input->text();
}

std::int32_t CreatePartyGamePanel::GetMaxPlayer() const {
  const CreatePartyGameElement* element = m_currentElement.Get();
  const std::int32_t fallback = element != nullptr ? element->DefaultPlayerSize() : 0;
  const ui::Dropdown* counts = FormDropdownOf(playerCountOption);
  if (counts == nullptr) return fallback;
  const int index = counts->value();
  if (index < 0 || static_cast<std::size_t>(index) >= counts->options().size()) return fallback;
  // The number is read from the option's text, not worked out from its position, so it does not
  // depend on the smallest size: position 1 in 2, 3, 4 reads "3" and gives 3. Text that is no
  // number, or 0, gives the element's default size, or 0 without an element.
  const std::optional<std::int32_t> parsed = lv::TryParseInt32(counts->options()[static_cast<std::size_t>(index)].text);
  return parsed && *parsed != 0 ? *parsed : fallback;
}

Task<std::string> CreatePartyGamePanel::CreateMatch() {
  // The board is closed and loading shown before anything is checked, so the returns below also
  // happen with the form already closed. An empty id tells the caller that no match was made.
  SceneNavigator::CloseCurrentNode();
  MainGameMessageState::SendMainGameMessage(MainGameMessage::LoadingSegment);
  if (SceneNavigator* navigator = PartyGameTown::Navigator()) navigator->ShowLoading();
  const CreatePartyGameElement* element = m_currentElement.Get();
  if (element == nullptr) co_return std::string();
  // Everything the request needs is read from the widgets before the wait below. After it only
  // local values are used, so the coroutine can finish even if the panel has gone.
  QueryMinigameMatchRequest request = element->GetMatchQueryRequest();
  request.matchName = GetNameRoom();
  request.maxPlayer = GetMaxPlayer();
  PartyGameMatchMeta& meta = m_matchData.meta;
  // The record is reused between attempts, so the id of an earlier room is cleared. The new id
  // goes out as the result and is not written here.
  m_matchData.matchId.clear();
  meta.matchName = request.matchName;
  meta.hostUserId = request.hostUserId;
  meta.maxPlayer = request.maxPlayer;
  meta.ghostType = request.ghostType;
  meta.difficulty = request.difficulty;
  meta.gameId = request.gameId;
  // The game id picks the request, so the keys set in the constructor must equal what ToGameId
  // returns. A game added to the form without an entry ends with the log line and an empty id.
  const auto binding = createMatchRpcBinding.find(request.gameId);
  if (binding == createMatchRpcBinding.end()) {
    lv::engine::Debug::LogError("No create request for the party game " + request.gameId);
    co_return std::string();
  }
  const eNetworkApi api = binding->second;
  std::optional<PartyGameCreateResponse> response =
      co_await NetworkService::SendAndReceiveRpcAsync<std::optional<PartyGameCreateResponse>, QueryMinigameMatchRequest>(
          api, std::move(request));
  co_return response ? response->matchId : std::string();
}

}  // namespace Lumaville

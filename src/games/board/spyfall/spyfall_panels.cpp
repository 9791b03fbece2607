#include "games/board/spyfall/spyfall_panels.hpp"

#include "games/board/spyfall/spyfall_audio.hpp"

#include <string>

#include <algorithm>

#include "base/culture.hpp"
#include "base/format.hpp"
#include "core/pooling.hpp"
#include "base/text.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/chat/profanity_checker.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

void PlaySfx(SfxEnum sfx) { SpyfallSound::Play(sfx); }

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::Ref;

void Show(const Ref<ui::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
template <class T>
void ShowOf(const Ref<T>& component, bool shown) {
  if (component) component->gameObject()->SetActive(shown);
}
void Write(const Ref<ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

GameObject* Holder(const std::string& name, lv::engine::Transform* parent, bool active = true) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(active);
  return object;
}

template <class T>
T* PanelObject(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = Holder(name, parent, false);
  return object->AddComponent<T>();
}

ui::Image* MakeImage(const std::string& name, lv::engine::Transform* parent) {
  return Holder(name, parent)->AddComponent<ui::Image>();
}

// The cards' colours: eight that tell the players apart.
constexpr lv::engine::Color kCardColors[SpyfallPlayerPanel::kCards] = {
    {0.90f, 0.22f, 0.21f, 1}, {0.13f, 0.59f, 0.95f, 1}, {0.30f, 0.69f, 0.31f, 1}, {1.00f, 0.76f, 0.03f, 1},
    {0.61f, 0.15f, 0.69f, 1}, {1.00f, 0.34f, 0.13f, 1}, {0.00f, 0.74f, 0.83f, 1}, {0.91f, 0.12f, 0.39f, 1}};

}  // namespace

void SpyfallLobbyPanel::Start() {
  BoardGameLobbyPanel::Start();
  AddListener();
}

void SpyfallLobbyPanel::AddListener() {
  for (lv::engine::ui::Button* button : {inviteButton.Get(), readyButton.Get(), unreadyButton.Get()}) {
    if (button != nullptr) button->onClick.RemoveAllListeners();
  }
  if (inviteButton) inviteButton->onClick.AddListener([] {});
  if (readyButton) readyButton->onClick.AddListener([this] { OnReady(); });
  if (unreadyButton) unreadyButton->onClick.AddListener([this] { OnReady(); });
}

void SpyfallLobbyPanel::Open() {
  RefleshDisplay();
  BoardGameLobbyPanel::Open();
}

void SpyfallLobbyPanel::RefleshDisplay() {
  Show(startButton, false);
  Show(readyButton, !isReady);
  Show(unreadyButton, isReady);
  if (readyLabel) readyLabel->SetText(LocalizationSystem::GetSpyfallLocalized("Ready"));
  if (unreadyLabel) unreadyLabel->SetText(LocalizationSystem::GetSpyfallLocalized("Unready"));
  if (quitLabel) quitLabel->SetText(LocalizationSystem::GetSpyfallLocalized("Quit"));
}

void SpyfallLobbyPanel::SetReadyDispaly(bool ready) {
  isReady = ready;
  RefleshDisplay();
}

void SpyfallLobbyPanel::OnReady() {
  PlaySfx(isReady ? SfxEnum::cancel : SfxEnum::confirm);
  isReady = !isReady;
  RefleshDisplay();
  if (OnReadyChanged) OnReadyChanged(isReady);
}

void SpyfallLobbyPanel::RequestQuit() {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                     FirebaseAnalyticsManager::EventCountType::LeaveSpyfall);
  PlaySfx(SfxEnum::cancel);
  BoardGameLobbyPanel::RequestQuit();
}

SpyfallLobbyPanel* SpyfallLobbyPanel::Build(lv::engine::Transform* parent) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create("Lobby", parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(false);
  auto* panel = object->AddComponent<SpyfallLobbyPanel>();
  const auto button = [&](const std::string& name, lv::engine::Ref<lv::engine::ui::Text>* label) {
    lv::engine::ui::Button* made = setting_page::MakeButton(name, object->transform());
    if (label != nullptr) *label = setting_page::MakeText(name + "Label", made->gameObject()->transform());
    return made;
  };
  panel->readyButton = button("Ready", &panel->readyLabel);
  panel->unreadyButton = button("Unready", &panel->unreadyLabel);
  panel->quitButton = button("Quit", &panel->quitLabel);
  panel->inviteButton = button("Invite", nullptr);
  panel->startButton = button("Start", nullptr);
  return panel;
}

// ---- countdown

std::string SpyfallCountdownPanel::DurationText(float duration, const std::string& symbol) {
  if (duration <= 0) return "";
  return lv::FormatNumber(duration, "F0", lv::CultureInfo::InvariantCulture()) + symbol;
}

void SpyfallCountdownPanel::UpdateDuration(float duration) {
  Write(textDuration, DurationText(duration, symbol));
  ActiveDuration(duration > 0);
}

void SpyfallCountdownPanel::ActiveDuration(bool active) {
  if (icon && icon->activeSelf() != active) icon->SetActive(active);
}

// ---- player cards

lv::engine::Color SpyfallPlayerSlot::PlayerColor() const {
  return imageColorPlayer ? imageColorPlayer->color() : lv::engine::Color{1, 1, 1, 1};
}

bool SpyfallPlayerSlot::IsOwnSlot() const { return playerInfo && isInited && playerInfo->id == PlayerData::UserId; }

void SpyfallPlayerSlot::SetInfo(const SpyfallPlayerInfo& receivePlayerInfo, std::function<void(const std::string&)> voted) {
  playerInfo = receivePlayerInfo;
  isInited = true;
  onVoted = std::move(voted);
  if (buttonVote) {
    buttonVote->onClick.RemoveAllListeners();
    buttonVote->onClick.AddListener([this] {
      if (onVoted && playerInfo) onVoted(playerInfo->id);
    });
  }
  Write(textName, ProfanityChecker::Censoring(ProfanityChecker::Censoring(playerInfo->name)));
  Write(voteLabel, LocalizationSystem::GetSpyfallLocalized("Vote"));
  ClearVoteCount();
  EnabledLobbyMode();
  SetReadyDisplay(playerInfo->isReady);
}

void SpyfallPlayerSlot::SetDefault() {
  playerInfo.reset();
  SetDefaultElement();
  Write(textName, "");
  isInited = false;
}

void SpyfallPlayerSlot::SetDefaultElement() {
  ShowOf(imageOwner, false);
  Show(lobbyElement, false);
  Show(voteElement, false);
  Show(voteCountElement, false);
  Show(playerProfile, false);
  Show(hintElement, false);
  ShowOf(imageOutcast, false);
  ShowOf(imageOwner, IsOwnSlot());
}

void SpyfallPlayerSlot::EnabledLobbyMode() {
  SetDefaultElement();
  Show(playerProfile, true);
  Show(lobbyElement, true);
  SetReadyDisplay(false);
}

void SpyfallPlayerSlot::EnabledGameMode() { Show(lobbyElement, false); }

void SpyfallPlayerSlot::EnabledVoteMode() {
  SetDefaultElement();
  Show(playerProfile, true);
  Show(voteElement, true);
  if (IsOwnSlot()) ShowOf(imageOwner, true);
}

void SpyfallPlayerSlot::DisabledVoteMode() {
  Show(voteElement, false);
  Show(onGetVotedElement, false);
}

void SpyfallPlayerSlot::EnabledVoteCount() { Show(voteCountElement, true); }
void SpyfallPlayerSlot::DisabledVoteCount() { Show(voteCountElement, false); }

void SpyfallPlayerSlot::SetReadyDisplay(bool isReady) {
  if (!playerInfo) return;
  if (textReady) {
    textReady->SetText(LocalizationSystem::GetSpyfallLocalized(isReady ? "Ready" : "Unready"));
    textReady->SetColor(isReady ? colorReadyStatus : colorUnreadyStatus);
  }
}

void SpyfallPlayerSlot::ShowHintDisplay(const std::string& hintText) {
  Write(textHint, hintText);
  Show(hintElement, true);
}

void SpyfallPlayerSlot::HideHintDispaly() { Show(hintElement, false); }
void SpyfallPlayerSlot::ShowSentHint() {
  Show(onSendedElement, true);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->UiEvent().OnShowHintMark();
}
void SpyfallPlayerSlot::HideSentHint() { Show(onSendedElement, false); }
void SpyfallPlayerSlot::ShowTakeVoted() { Show(onGetVotedElement, true); }
void SpyfallPlayerSlot::EnabledOutcast() { ShowOf(imageOutcast, true); }

void SpyfallPlayerSlot::IncreaseVoteCount(lv::engine::Color voterColor) {
  if (!voteContainer) return;
  ui::Image* mark = MakeImage("Vote" + std::to_string(voteDisplays.size()), voteContainer->transform());
  mark->SetColor(voterColor);
  voteDisplays.emplace_back(mark);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->UiEvent().OnVoteCountPoppingUp();
}

void SpyfallPlayerSlot::ClearVoteCount() {
  for (const Ref<ui::Image>& mark : voteDisplays) {
    if (mark) GameObject::Destroy(mark->gameObject());
  }
  voteDisplays.clear();
}

void SpyfallPlayerPanel::EnableLobbyMode() {
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (slot) slot->SetDefault();
  }
  initedPlayerSlot.clear();
}

void SpyfallPlayerPanel::AddPlayerSlot(const SpyfallPlayerInfo& playerInfo, std::function<void(const std::string&)> onVoted) {
  if (initedPlayerSlot.count(playerInfo.id)) return;
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (!slot || slot->isInited) continue;
    slot->SetInfo(playerInfo, std::move(onVoted));
    initedPlayerSlot[playerInfo.id] = slot;
    return;
  }
}

SpyfallPlayerSlot* SpyfallPlayerPanel::GetPlayerSlot(const std::string& playerId) {
  const auto it = initedPlayerSlot.find(playerId);
  if (it == initedPlayerSlot.end() || !it->second) {
    lv::engine::Debug::LogError("Player id <" + playerId + "> not find in inited player slot");
    return nullptr;
  }
  return it->second.Get();
}

lv::engine::Color SpyfallPlayerPanel::GetPlayerColor(const std::string& playerId) {
  const auto it = initedPlayerSlot.find(playerId);
  return it != initedPlayerSlot.end() && it->second ? it->second->PlayerColor() : lv::engine::Color{1, 1, 1, 1};
}

void SpyfallPlayerPanel::SetReadyStatus(const std::string& playerId, bool isReady) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->SetReadyDisplay(isReady);
}

void SpyfallPlayerPanel::ShowHint(const std::string& playerId, const std::string& hint) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->ShowHintDisplay(hint);
}

void SpyfallPlayerPanel::HideAllHint() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->HideHintDispaly();
  }
}

void SpyfallPlayerPanel::ClearAllPlayersVoteCount() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->ClearVoteCount();
  }
}

void SpyfallPlayerPanel::IncreaseVoteCount(const std::string& playerId, lv::engine::Color playerColor) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->IncreaseVoteCount(playerColor);
}

void SpyfallPlayerPanel::EnabledPlayerWasOutcast(const std::string& playerId) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->EnabledOutcast();
}

void SpyfallPlayerPanel::EnableGameplayMode() {
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (slot) slot->EnabledGameMode();
  }
}

void SpyfallPlayerPanel::EnabledVoteState() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot && slot->playerInfo && !slot->playerInfo->isOutcast) slot->EnabledVoteMode();
  }
}

void SpyfallPlayerPanel::DisabledVoteState() {
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (slot) slot->DisabledVoteMode();
  }
}

void SpyfallPlayerPanel::EnabledVoteResultState() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot && slot->playerInfo && !slot->playerInfo->isOutcast) slot->EnabledVoteCount();
  }
}

void SpyfallPlayerPanel::DisabledVoteResultState() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->DisabledVoteCount();
  }
}

std::int32_t SpyfallPlayerPanel::GetHigherVoteCount() const {
  std::int32_t most = 0;
  for (const auto& [id, slot] : initedPlayerSlot) {
    if (slot) most = std::max(most, slot->GetVoteCount());
  }
  return most;
}

void SpyfallPlayerPanel::HideAllSentHintMark() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->HideSentHint();
  }
}

// ---- keyword and hint

void SpyfallKeywordPanel::SetKeywordDisplay(const std::string& keyword) { Write(keywordText, keyword); }

void SpyfallKeywordPanel::Open() {
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Keyword"));
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

std::string SpyfallHintPanel::CounterText(const std::string& typed) {
  const std::int64_t left = CharMax - static_cast<std::int64_t>(lv::Utf16Length(typed));
  return std::to_string(left) + "/" + std::to_string(CharMax);
}

void SpyfallHintPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(titleTextLabel, LocalizationSystem::GetSpyfallLocalized("Describe_Keyword"));
  isHintSent = false;
  AddListener();
  ClearText();
  ExternalPanel::Open();
}

void SpyfallHintPanel::AddListener() {
  if (ButtonSentHint) {
    ButtonSentHint->onClick.RemoveAllListeners();
    ButtonSentHint->onClick.AddListener([this] { SendHint(); });
  }
  if (inputField) {
    inputField->onValueChanged.RemoveAllListeners();
    inputField->onValueChanged.AddListener([this](const std::string& word) { OnValueChange(word); });
  }
}

void SpyfallHintPanel::ClearText() {
  if (inputField) inputField->SetText("");
  Write(countText, CounterText(""));
}

void SpyfallHintPanel::SetRoleKeywordDisplay(const std::string& keyword) {
  Write(keywordText, keyword);
  Write(countText, CounterText(""));
}

void SpyfallHintPanel::OnValueChange(const std::string&) {
  Write(countText, CounterText(inputField ? inputField->text() : std::string()));
}

void SpyfallHintPanel::SendHint() {
  std::string text = inputField ? inputField->text() : std::string();
  if (!text.empty()) text = ProfanityChecker::Censoring(text);
  PlaySfx(SfxEnum::confirm);
  if (onSendHint) onSendHint(text);
  isHintSent = true;
}

// ---- cards taken from pools

namespace {

// A card's part: its own child of that name (a pooled copy starts with its template's parts).
template <class T>
Ref<T> PartOf(lv::engine::Component* card, const char* name) {
  lv::engine::Transform* part = card->gameObject()->transform()->Find(name);
  return Ref<T>(part != nullptr ? part->GetComponent<T>() : nullptr);
}
Ref<GameObject> ObjectPartOf(lv::engine::Component* card, const char* name) {
  lv::engine::Transform* part = card->gameObject()->transform()->Find(name);
  return Ref<GameObject>(part != nullptr ? part->gameObject() : nullptr);
}

template <class T>
T* TakeCard(const Ref<T>& cardTemplate, const Ref<GameObject>& into) {
  if (!cardTemplate || !into) return nullptr;
  T* card = PoolHelper::GetPool<T>(cardTemplate.Get(), into->transform());
  if (card == nullptr) return nullptr;
  card->gameObject()->SetActive(true);
  card->gameObject()->transform()->SetAsLastSibling();
  return card;
}

template <class T>
void ReturnCard(const Ref<T>& cardTemplate, T* card) {
  Pooling* pooling = Pooling::Instance();
  if (pooling != nullptr && card != nullptr && cardTemplate) {
    pooling->ReturnObject(cardTemplate->gameObject()->name(), card->gameObject());
  }
}

void LogNoOutcastSlot(const std::string& playerId) {
  lv::engine::Debug::LogError("Player id <" + playerId + "> not found in create outcsat slot");
}

}  // namespace

// ---- the mission, the history and the revealed role

void SpyfallMissionPanel::SetInfo(const std::string& category, const std::string& key) {
  Write(textCategory, LocalizationSystem::GetSpyfallLocalized(category));
  Write(textKey, key);
}

void SpyfallMissionPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

void SpyfallHintBox::BindParts() {
  colorImage = PartOf<ui::Image>(this, "Color");
  nameText = PartOf<ui::Text>(this, "Name");
  hintText = PartOf<ui::Text>(this, "Hint");
}

void SpyfallHintBox::SetInfo(const SpyfallPlayerInfo& playerInfo, const std::string& hint, lv::engine::Color playerColor) {
  BindParts();
  Write(nameText, ProfanityChecker::Censoring(playerInfo.name));
  Write(hintText, ": " + hint);
  if (colorImage) colorImage->SetColor(playerColor);
}

void SpyfallHistoryPanel::Initialize() {
  Write(titleLabel, LocalizationSystem::GetSpyfallLocalized("History"));
  AddListener();
}

void SpyfallHistoryPanel::AddListener() {
  if (!closeButton) return;
  closeButton->onClick.RemoveAllListeners();
  closeButton->onClick.AddListener([this] { Close(); });
}

void SpyfallHistoryPanel::CreateHintLogs(const SpyfallPlayerInfo& playerInfo, const std::string& hint,
                                         lv::engine::Color playerColor) {
  if (std::find(hintedUserInRound.begin(), hintedUserInRound.end(), playerInfo.id) != hintedUserInRound.end()) return;
  SpyfallHintBox* box = TakeCard(spyfallHintBoxTemplate, container);
  if (box == nullptr) return;
  box->SetInfo(playerInfo, hint, playerColor);
  hintLogsBoxs.emplace_back(box);
  hintedUserInRound.push_back(playerInfo.id);
}

void SpyfallHistoryPanel::AddLine() {
  if (hintLogsBoxs.empty() || !roundLineTemplate || !container) return;
  GameObject* line = PoolHelper::GetPool(roundLineTemplate.Get(), container->transform());
  if (line == nullptr) return;
  line->SetActive(true);
  line->transform()->SetAsLastSibling();
  roundLines.emplace_back(line);
}

void SpyfallHistoryPanel::ClearHintLogs() {
  for (const Ref<SpyfallHintBox>& box : hintLogsBoxs) ReturnCard(spyfallHintBoxTemplate, box.Get());
  Pooling* pooling = Pooling::Instance();
  for (const Ref<GameObject>& line : roundLines) {
    if (pooling != nullptr && line && roundLineTemplate) pooling->ReturnObject(roundLineTemplate->name(), line.Get());
  }
  hintLogsBoxs.clear();
  roundLines.clear();
}

void SpyfallShowRolePanel::SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor) {
  playerInfo = shown;
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Player_Outcast"));
  Write(textName, ProfanityChecker::Censoring(shown.name));
  const bool spy = shown.role == SpyfallPlayerRole::Spy;
  // The role's own name, not a text of the tables.
  Write(textRole, spy ? "Spy" : "villager");
  if (textRole) textRole->SetColor(spy ? spyColorText : villageColorText);
  if (imagePlayerColor) imagePlayerColor->SetColor(playerColor);
  Show(content, true);
}

void SpyfallShowRolePanel::NoOneOutcast() {
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("No_One_Outcast"));
  Show(content, false);
}

void SpyfallShowRolePanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

// ---- the tie and the outcast result

void SpyfallVoteDrawSlot::SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor) {
  textName = PartOf<ui::Text>(this, "Name");
  imageFrame = PartOf<ui::Image>(this, "Frame");
  playerInfo = shown;
  Write(textName, ProfanityChecker::Censoring(shown.name));
  if (imageFrame) imageFrame->SetColor(playerColor);
}

void SpyfallVoteDrawPanel::Open() {
  Write(textTitle, LocalizationSystem::GetSpyfallLocalized("Player_Outcast"));
  ExternalPanel::Open();
}

void SpyfallVoteDrawPanel::Close() {
  HideThumbnail();
  ExternalPanel::Close();
}

void SpyfallVoteDrawPanel::ClearAllSlot() {
  for (const Ref<SpyfallVoteDrawSlot>& card : createdSlots) ReturnCard(slotTemplate, card.Get());
  createdSlots.clear();
}

void SpyfallVoteDrawPanel::AddDrawSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor) {
  SpyfallVoteDrawSlot* card = TakeCard(slotTemplate, slotContainer);
  if (card == nullptr) return;
  card->SetInfo(playerInfo, playerColor);
  createdSlots.emplace_back(card);
}

void SpyfallVoteDrawPanel::ShowThumbnail() { Show(thumbnail, true); }
void SpyfallVoteDrawPanel::HideThumbnail() { Show(thumbnail, false); }

void SpyfallOutcastPlayerSlot::SetInfo(const SpyfallPlayerInfo& shown) {
  textName = PartOf<ui::Text>(this, "Name");
  imageFrame = PartOf<ui::Image>(this, "Frame");
  hideMask = ObjectPartOf(this, "Cover");
  outcastMask = ObjectPartOf(this, "Outcast");
  playerInfo = shown;
  revealed = false;
  Write(textName, "???");
  if (imageFrame) imageFrame->SetColor(defaultColor);
  Show(hideMask, true);
  Show(outcastMask, false);
}

void SpyfallOutcastPlayerSlot::RevealOutcast(lv::engine::Color playerColor) {
  revealed = true;
  Write(textName, ProfanityChecker::Censoring(playerInfo.name));
  if (imageFrame) imageFrame->SetColor(playerColor);
  Show(outcastMask, true);
}

void SpyfallOutcastResultPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Player_Outcast"));
  Write(vilagerTeamLabel, LocalizationSystem::GetSpyfallLocalized("Villager"));
  Write(SpyTeamLabel, LocalizationSystem::GetSpyfallLocalized("Spy"));
  ExternalPanel::Open();
}

void SpyfallOutcastResultPanel::SetkeywordDispaly(const std::string& villangerWord, const std::string& spyWord) {
  Write(textVillangerWord, villangerWord);
  Write(textSpyWord, spyWord);
}

void SpyfallOutcastResultPanel::ClearAllPlayerSlot() {
  for (const auto& [id, card] : createdSlots) ReturnCard(outcastPlayerSlotTemplate, card.Get());
  createdSlots.clear();
}

void SpyfallOutcastResultPanel::AddPlayerSlot(const SpyfallPlayerInfo& playerInfo) {
  if (createdSlots.count(playerInfo.id)) return;
  const Ref<GameObject>& column = playerInfo.role == SpyfallPlayerRole::villager ? villangerContainer : spyContainer;
  SpyfallOutcastPlayerSlot* card = TakeCard(outcastPlayerSlotTemplate, column);
  if (card == nullptr) return;
  card->SetInfo(playerInfo);
  createdSlots[playerInfo.id] = card;
}

SpyfallOutcastPlayerSlot* SpyfallOutcastResultPanel::GetPlayerSlot(const std::string& playerId) {
  const auto it = createdSlots.find(playerId);
  if (it == createdSlots.end() || !it->second) {
    LogNoOutcastSlot(playerId);
    return nullptr;
  }
  return it->second.Get();
}

void SpyfallOutcastResultPanel::RevealOutcastedPlayer(const std::string& playerId, lv::engine::Color playerColor) {
  if (SpyfallOutcastPlayerSlot* card = GetPlayerSlot(playerId)) card->RevealOutcast(playerColor);
}

void SpyfallOutcastResultPanel::RemovePlayerSlot(const std::string& playerId) {
  SpyfallOutcastPlayerSlot* card = GetPlayerSlot(playerId);
  if (card == nullptr) return;
  ReturnCard(outcastPlayerSlotTemplate, card);
  createdSlots.erase(playerId);
}

// ---- the voice hint

void SpyfallHintVoicePanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

void SpyfallHintVoicePanel::Close() {
  // A picture still loading is not shown any more.
  loadingPlayerId.clear();
  ExternalPanel::Close();
}

void SpyfallHintVoicePanel::SetInfo(const std::string& keyword) {
  if (ButtonSentHint) {
    ButtonSentHint->onClick.RemoveAllListeners();
    ButtonSentHint->onClick.AddListener([this] { FinishHint(); });
  }
  Write(keywordText, keyword);
  Write(finishLabel, LocalizationSystem::GetSpyfallLocalized("Finish"));
  loadingPlayerId.clear();
}

void SpyfallHintVoicePanel::ShowLocalPlayerDisplay(const std::string& playerName, lv::engine::Color playerColor) {
  Write(titleTextLabel, LocalizationSystem::GetSpyfallLocalized("Your_Turn_Describe"));
  Write(textPlayerName, playerName);
  ShowOf(keywordText, true);
  Show(microphoneIcon, true);
  Show(playerProfile, false);
  if (playerLocalProfile) playerLocalProfile->SetColor(playerColor);
  Show(ButtonSentHint, true);
}

void SpyfallHintVoicePanel::ShowOtherPlayerDisplay(const std::string& playerId, const std::string& playerName,
                                                   lv::engine::Color playerColor) {
  Write(titleTextLabel, lv::Format(LocalizationSystem::GetSpyfallLocalized("Other_Turn_Describe"), playerName));
  Write(textPlayerName, playerName);
  ShowOf(keywordText, false);
  Show(microphoneIcon, false);
  Show(playerProfile, true);
  if (playerOtherProfile) playerOtherProfile->SetColor(playerColor);
  Show(ButtonSentHint, false);
  LoadAvatarDisplay(playerId).Forget();
}

bool SpyfallHintVoicePanel::IsFinishShown() const {
  return ButtonSentHint && ButtonSentHint->gameObject()->activeInHierarchy();
}

lv::engine::Task<void> SpyfallHintVoicePanel::LoadAvatarDisplay(std::string playerId) {
  loadingPlayerId = playerId;
  Show(loadingAvatarUi, true);
  const Ref<SpyfallHintVoicePanel> self(this);
  std::shared_ptr<AvatarData> avatar = co_await NetworkService::GetAvatarDataAsyncByUserId(playerId);
  // Closed, destroyed or on to another speaker meanwhile: this picture is not wanted any more.
  if (!self || loadingPlayerId != playerId) co_return;
  loadingPlayerId.clear();
  if (avatar == nullptr) lv::engine::Debug::LogWarning("Spyfall: no avatar of " + playerId + " for the voice turn");
  if (playerAvatarUI) playerAvatarUI->SetColor(lv::engine::Color{1, 1, 1, 1});
  Show(loadingAvatarUi, false);
}

void SpyfallHintVoicePanel::FinishHint() {
  PlaySfx(SfxEnum::confirm);
  Show(ButtonSentHint, false);
  if (onFinishHint) onFinishHint();
}

// ---- the spy's answer

void SpyfallChoiceElement::Init(const std::string& titleWord) {
  Write(textTitle, titleWord);
  ActiveSelectMask(false);
  if (selectButton) {
    selectButton->onClick.RemoveAllListeners();
    selectButton->onClick.AddListener([this] { OnSelectTrigger(); });
  }
}

void SpyfallChoiceElement::ActiveSelectMask(bool isActive) { Show(selectMask, isActive); }

void SpyfallChoiceElement::OnSelectTrigger() {
  ActiveSelectMask(true);
  if (onSelect && textTitle) onSelect(textTitle->text());
}

void SpyfallSpyAnswerPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Spy_Select_Answer"));
  ExternalPanel::Open();
}

lv::engine::Task<void> SpyfallSpyAnswerPanel::SetInfo(std::vector<std::string> wordGroup) {
  ClearCurrentChoices();
  const lv::engine::Ref<SpyfallSpyAnswerPanel> self(this);
  for (const std::string& word : wordGroup) {
    if (choicesDict.count(word)) continue;
    co_await lv::engine::NextFrame();
    if (!self) co_return;
    CreateChoice(word);
  }
}

void SpyfallSpyAnswerPanel::CreateChoice(const std::string& word) {
  if (choicesDict.count(word) || !choiceContainer) return;
  GameObject* object = Holder("Choice" + std::to_string(createdChoices.size()), choiceContainer->transform());
  auto* choice = object->AddComponent<SpyfallChoiceElement>();
  choice->selectButton = setting_page::MakeButton("Select", object->transform());
  choice->textTitle = setting_page::MakeText("Word", choice->selectButton->gameObject()->transform());
  choice->selectMask = Holder("Selected", object->transform(), false);
  choice->onSelect = [this](const std::string& chosen) { Selected(chosen); };
  choice->Init(word);
  choice->selectButton->SetInteractable(interactable);
  createdChoices.emplace_back(choice);
  choicesDict[word] = choice;
}

void SpyfallSpyAnswerPanel::ClearCurrentChoices() {
  for (const Ref<SpyfallChoiceElement>& choice : createdChoices) {
    if (choice) GameObject::Destroy(choice->gameObject());
  }
  createdChoices.clear();
  choicesDict.clear();
}

void SpyfallSpyAnswerPanel::Selected(const std::string& word) {
  PlaySfx(SfxEnum::confirm);
  if (onSelect) onSelect(word);
}

void SpyfallSpyAnswerPanel::ActiveSelectMaskWithMatchesWord(const std::string& word, bool active) {
  const auto it = choicesDict.find(word);
  if (it != choicesDict.end() && it->second) it->second->ActiveSelectMask(active);
}

void SpyfallSpyAnswerPanel::SetInteracable(bool intertacable) {
  interactable = intertacable;
  for (const Ref<SpyfallChoiceElement>& choice : createdChoices) {
    if (choice && choice->selectButton) choice->selectButton->SetInteractable(intertacable);
  }
}

// ---- main panel

void SpyfallMainPanel::SetStateDisplay(const std::string& state) { Write(stateText, state); }

void SpyfallMainPanel::ToggleHistory() {
  if (!HistoryPanel) return;
  if (HistoryPanel->gameObject()->activeSelf()) {
    HistoryPanel->Close();
  } else {
    HistoryPanel->Open();
  }
}

void SpyfallMainPanel::HideAllStatementPanel() {
  ShowOf(HintPanel, false);
  ShowOf(HintVoicePanel, false);
  ShowOf(KeywordPanel, false);
  ShowOf(ShowRolePanel, false);
  ShowOf(VoteDrawPanel, false);
  ShowOf(OutcastResultPanel, false);
  ShowOf(spyAnswerPanel, false);
}

SpyfallMainPanel* SpyfallMainPanel::Build(lv::engine::Transform* parent) {
  auto* panel = PanelObject<SpyfallMainPanel>("Main", parent);
  lv::engine::Transform* at = panel->gameObject()->transform();
  panel->stateText = setting_page::MakeText("State", at);

  auto* countdown = PanelObject<SpyfallCountdownPanel>("Countdown", at);
  countdown->icon = Holder("Icon", countdown->gameObject()->transform(), false);
  countdown->textDuration = setting_page::MakeText("Duration", countdown->gameObject()->transform());
  panel->countdownPanel = countdown;

  GameObject* row = Holder("Players", at);
  auto* players = row->AddComponent<SpyfallPlayerPanel>();
  for (std::int32_t i = 0; i < SpyfallPlayerPanel::kCards; ++i) {
    GameObject* card = Holder("Card" + std::to_string(i), row->transform());
    auto* slot = card->AddComponent<SpyfallPlayerSlot>();
    slot->imageColorPlayer = MakeImage("Color", card->transform());
    slot->imageColorPlayer->SetColor(kCardColors[i]);
    GameObject* profile = Holder("Profile", card->transform());
    slot->playerProfile = profile;
    slot->textName = setting_page::MakeText("Name", profile->transform());
    slot->imageOwner = MakeImage("Owner", card->transform());
    slot->imageOutcast = MakeImage("Outcast", card->transform());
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
    slot->SetDefault();
    slot->HideSentHint();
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
  GameObject* entry = Holder("SpyfallHintBox", historyAt, false);
  auto* box = entry->AddComponent<SpyfallHintBox>();
  box->colorImage = MakeImage("Color", entry->transform());
  box->nameText = setting_page::MakeText("Name", entry->transform());
  box->hintText = setting_page::MakeText("Hint", entry->transform());
  history->spyfallHintBoxTemplate = box;
  history->roundLineTemplate = Holder("SpyfallRoundLine", historyAt, false);
  history->Initialize();
  panel->HistoryPanel = history;
  panel->historyButton = setting_page::MakeButton("HistoryButton", at);
  panel->historyButton->onClick.AddListener([panel] { panel->ToggleHistory(); });

  auto* role = PanelObject<SpyfallShowRolePanel>("ShowRole", at);
  lv::engine::Transform* roleAt = role->gameObject()->transform();
  role->headerLabel = setting_page::MakeText("Header", roleAt);
  GameObject* roleContent = Holder("Content", roleAt);
  role->content = roleContent;
  role->imagePlayerColor = MakeImage("Color", roleContent->transform());
  role->textName = setting_page::MakeText("Name", roleContent->transform());
  role->textRole = setting_page::MakeText("Role", roleContent->transform());
  role->loadingAvatarUi = Holder("Loading", roleContent->transform(), false);
  panel->ShowRolePanel = role;

  auto* draw = PanelObject<SpyfallVoteDrawPanel>("VoteDraw", at);
  lv::engine::Transform* drawAt = draw->gameObject()->transform();
  draw->textTitle = setting_page::MakeText("Title", drawAt);
  draw->thumbnail = Holder("Thumbnail", drawAt, false);
  draw->slotContainer = Holder("Cards", drawAt);
  GameObject* drawCard = Holder("SpyfallVoteDrawSlot", drawAt, false);
  drawCard->AddComponent<SpyfallVoteDrawSlot>();
  MakeImage("Frame", drawCard->transform());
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
  GameObject* other = Holder("OtherSpeaker", voiceAt, false);
  voice->playerProfile = other;
  voice->playerOtherProfile = MakeImage("OtherColor", other->transform());
  voice->playerAvatarUI = MakeImage("Avatar", other->transform());
  voice->loadingAvatarUi = Holder("Loading", other->transform(), false);
  voice->ButtonSentHint = setting_page::MakeButton("Finish", voiceAt);
  voice->finishLabel = setting_page::MakeText("FinishLabel", voice->ButtonSentHint->gameObject()->transform());
  panel->HintVoicePanel = voice;

  auto* answer = PanelObject<SpyfallSpyAnswerPanel>("SpyAnswer", at);
  answer->headerLabel = setting_page::MakeText("Header", answer->gameObject()->transform());
  answer->choiceContainer = Holder("Choices", answer->gameObject()->transform());
  panel->spyAnswerPanel = answer;
  return panel;
}

// ---- result

void SpyfallPlayerGameResultSlot::SetInfo(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor) {
  playerId = playerInfo.id;
  Write(textName, ProfanityChecker::Censoring(playerInfo.name));
  if (imageColor) imageColor->SetColor(playerColor);
}

void SpyfallResultPanel::Open() {
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Game_Result"));
  Write(villagerWinnerLabel, LocalizationSystem::GetSpyfallLocalized("Villager_Win"));
  Write(SpyWinnerLabel, LocalizationSystem::GetSpyfallLocalized("Spy_Win"));
  Write(villagerTeamLabel, LocalizationSystem::GetSpyfallLocalized("Villager"));
  Write(spyTeamLabel, LocalizationSystem::GetSpyfallLocalized("Spy"));
  BoardGameResultPanel::Open();
}

void SpyfallResultPanel::ShowWinnerRole(SpyfallPlayerRole winnerRole) {
  Show(villangerWindow, false);
  Show(spyWindow, false);
  Show(winnerRole == SpyfallPlayerRole::Spy ? spyWindow : villangerWindow, true);
}

void SpyfallResultPanel::SetKeywordRoleDisplay(const std::string& villageKeyword, const std::string& spyKeyword) {
  Write(villageKey, villageKeyword);
  Write(spyKey, spyKeyword);
}

void SpyfallResultPanel::AddPlayerSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor) {
  const Ref<GameObject>& container = playerInfo.role == SpyfallPlayerRole::Spy ? spyContainer : villangerContainer;
  if (!container) return;
  GameObject* object = Holder("Player" + std::to_string(createdSlots.size()), container->transform());
  auto* slot = object->AddComponent<SpyfallPlayerGameResultSlot>();
  slot->imageColor = MakeImage("Color", object->transform());
  slot->textName = setting_page::MakeText("Name", object->transform());
  slot->SetInfo(playerInfo, playerColor);
  createdSlots.emplace_back(slot);
}

void SpyfallResultPanel::ClearWinnerPlayerSlot() {
  for (const Ref<SpyfallPlayerGameResultSlot>& slot : createdSlots) {
    if (slot) GameObject::Destroy(slot->gameObject());
  }
  createdSlots.clear();
}

SpyfallResultPanel* SpyfallResultPanel::Build(lv::engine::Transform* parent) {
  auto* panel = PanelObject<SpyfallResultPanel>("Result", parent);
  lv::engine::Transform* at = panel->gameObject()->transform();
  panel->headerLabel = setting_page::MakeText("Header", at);
  panel->villangerWindow = Holder("VillagerWin", at, false);
  panel->villagerWinnerLabel = setting_page::MakeText("Label", panel->villangerWindow->transform());
  panel->spyWindow = Holder("SpyWin", at, false);
  panel->SpyWinnerLabel = setting_page::MakeText("Label", panel->spyWindow->transform());
  GameObject* villagers = Holder("Villagers", at);
  panel->villagerTeamLabel = setting_page::MakeText("Team", villagers->transform());
  panel->villageKey = setting_page::MakeText("Word", villagers->transform());
  panel->villangerContainer = Holder("Players", villagers->transform());
  GameObject* spies = Holder("Spies", at);
  panel->spyTeamLabel = setting_page::MakeText("Team", spies->transform());
  panel->spyKey = setting_page::MakeText("Word", spies->transform());
  panel->spyContainer = Holder("Players", spies->transform());
  return panel;
}

}  // namespace Lumaville

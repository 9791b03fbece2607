#include "games/board/spyfall/spyfall_game_manager.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include <boost/json.hpp>

#include "app/match/main_game_match_manager.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/extensions.hpp"
#include "data/data_resource.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "engine/debug.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/ui/image.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/chat/board_game_chat_panel.hpp"
#include "social/chat/profanity_checker.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace bj = boost::json;
using lv::engine::Debug;
using lv::engine::Task;
using Kind = SpyfallClientMessage;
using Phase = SpyfallGameState;

namespace {

constexpr std::array<std::string_view, 26> kKindNames = {
    "RequestUpdateLobbyDataOnPlayerJoined", "UpdateLobbyData", "StartGameCountdownCommand", "ReadyStatus",
    "GetMatchStatus", "SetMatchStatus", "StartGame", "UpdateGameState", "EnterInitRole", "EnterInitAndShowKeyword",
    "EnterHintKeyword", "EnterHintKeywordResult", "EnterVote", "EnterVoteResult", "EnterOutcastResult",
    "EnterSpyAnswer", "EnterSpyAnswerResult", "Hint", "Voted", "SpySelectAnswer", "EndGameOnPlayerDisconnect",
    "EndGameAndWinnerRole", "ActiveHintStepVoiceMode", "StopHintStepVoiceMode", "FinishVoiceHint", "ChatMessage"};

constexpr std::array<std::string_view, 4> kCommandNames = {"None", "Start", "Restart", "Stop"};

// A number written as its digits, or a member name of the table.
template <std::size_t N>
std::optional<std::int32_t> NumberOrName(const std::string& text, const std::array<std::string_view, N>& names) {
  if (const std::optional<std::int32_t> number = lv::TryParseInt32(text)) {
    if (*number >= 0 && static_cast<std::size_t>(*number) < N) return number;
    return std::nullopt;
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<std::int32_t>(i);
  }
  return std::nullopt;
}

std::optional<std::string> TextValue(const SpyfallMessageData& data, OperationHashKey key) {
  return MessageStateData::TryGetText(data, key);
}

// A nested value or JSON text in a string, read back as JSON.
std::optional<bj::value> JsonValue(const SpyfallMessageData& data, OperationHashKey key) {
  const std::optional<std::string> text = TextValue(data, key);
  if (!text) return std::nullopt;
  bj::error_code error;
  bj::value value = bj::parse(*text, error);
  if (error) return std::nullopt;
  return value;
}

std::optional<std::vector<std::string>> ListValue(const SpyfallMessageData& data, OperationHashKey key) {
  const std::optional<bj::value> value = JsonValue(data, key);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::string> list;
  for (const bj::value& item : value->as_array()) {
    if (!item.is_string()) return std::nullopt;
    list.emplace_back(item.as_string());
  }
  return list;
}

std::optional<SpyfallPlayerRole> RoleOf(const bj::value& value) {
  std::int64_t number = -1;
  if (value.is_int64()) number = value.as_int64();
  else if (value.is_uint64()) number = static_cast<std::int64_t>(value.as_uint64());
  else if (value.is_string()) {
    if (value.as_string() == "Spy") return SpyfallPlayerRole::Spy;
    if (value.as_string() == "villager") return SpyfallPlayerRole::villager;
    number = lv::TryParseInt32(std::string(value.as_string())).value_or(-1);
  }
  if (number == 0) return SpyfallPlayerRole::villager;
  if (number == 1) return SpyfallPlayerRole::Spy;
  return std::nullopt;
}

std::optional<SpyfallPlayerRole> RoleValue(const SpyfallMessageData& data, OperationHashKey key) {
  const std::optional<bj::value> value = JsonValue(data, key);
  if (!value) {
    const std::optional<std::string> text = TextValue(data, key);
    if (!text) return std::nullopt;
    return RoleOf(bj::value(bj::string_view(*text)));
  }
  return RoleOf(*value);
}

const char* RoleName(SpyfallPlayerRole role) { return role == SpyfallPlayerRole::Spy ? "Spy" : "villager"; }

MatchValue JsonText(const bj::value& value) { return MatchValue::Of(bj::serialize(value)); }

bj::array ListJson(const std::vector<std::string>& list) {
  bj::array array;
  for (const std::string& item : list) array.emplace_back(bj::string_view(item));
  return array;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

}  // namespace

// ---- words

void SpyfallWordContainer::Initialize() {
  if (isInitialized_) return;
  isInitialized_ = true;
  std::optional<std::vector<SpyfallWordMissionData>> records;
  try {
    records = DataResource::GetData<std::vector<SpyfallWordMissionData>>(BoardGameProtocol::kWordDataKey);
  } catch (const std::exception& error) {
    Debug::LogWarning(std::string("The Spyfall word data did not load: ") + error.what());
  }
  if (!records) {
    Debug::LogWarning("The Spyfall word data is missing or does not read");
    return;
  }
  wordsMission_ = std::move(*records);
}

void SpyfallWordContainer::SetRecords(std::vector<SpyfallWordMissionData> records) {
  isInitialized_ = true;
  wordsMission_ = std::move(records);
}

namespace {
std::vector<std::string> DistinctWords(const SpyfallWordMissionData& record) {
  std::vector<std::string> words;
  for (std::string& word : record.WordGroup()) {
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
  }
  return words;
}
}  // namespace

bool SpyfallWordContainer::HasDealableRecord() {
  Initialize();
  return std::any_of(wordsMission_.begin(), wordsMission_.end(), [&](const SpyfallWordMissionData& record) {
    return record.catagory == ResultCatagory && DistinctWords(record).size() >= 2;
  });
}

std::vector<std::string> SpyfallWordContainer::GetTemplateWordList() {
  Initialize();
  std::vector<const SpyfallWordMissionData*> dealable;
  for (const SpyfallWordMissionData& record : wordsMission_) {
    if (record.catagory == ResultCatagory && DistinctWords(record).size() >= 2) dealable.push_back(&record);
  }
  if (dealable.empty()) return {};
  const std::size_t at =
      dealable.size() == 1 ? 0 : static_cast<std::size_t>(lv::engine::Random::Range(0, static_cast<std::int32_t>(dealable.size())));
  return DistinctWords(*dealable[at]);
}

// ---- the messager

std::optional<SpyfallClientMessage> ReadSpyfallMessageKind(const SpyfallMessageData& data) {
  const std::optional<std::string> text = TextValue(data, OperationHashKey::BoardGameSmg);
  if (!text) return std::nullopt;
  const std::optional<std::int32_t> number = NumberOrName(*text, kKindNames);
  if (!number) return std::nullopt;
  return static_cast<SpyfallClientMessage>(*number);
}

void SpyfallPlayerMessager::OnRecieveMessage(const MessageStateData& messageData) {
  const std::optional<SpyfallClientMessage> kind = ReadSpyfallMessageKind(messageData.data);
  if (!kind) return;
  ExecuteMessage(*kind, messageData.data);
}

void SpyfallPlayerMessager::ExecuteMessage(SpyfallClientMessage type, const SpyfallMessageData& data) {
  ISpyfallManager* manager = Manager();
  if (manager == nullptr) return;
  const std::string& sender = UserId();
  if (IsHostOnlySpyfallMessage(type) && !manager->IsCurrentHost(sender)) {
    Debug::LogWarning("Spyfall message " + std::to_string(static_cast<int>(type)) + " of " + sender +
                      ", who is not the host, was dropped");
    return;
  }
  switch (type) {
    case Kind::RequestUpdateLobbyDataOnPlayerJoined: manager->OnReceiveRequestUpdateLobbyDataOnPlayerJoined(); break;
    case Kind::UpdateLobbyData: manager->OnReceiveUpdateLobbyData(data); break;
    case Kind::StartGameCountdownCommand: manager->OnReceiveStartGameCountdownCommnad(data); break;
    case Kind::ReadyStatus: manager->OnReceiveReadyStatus(sender, data); break;
    case Kind::GetMatchStatus: manager->OnReceiveRequestGameStatus(sender); break;
    case Kind::SetMatchStatus: manager->OnReceiveSetGameStatus(data); break;
    case Kind::StartGame: manager->OnReceiveStartGame(); break;
    case Kind::UpdateGameState: break;
    case Kind::EnterInitRole: manager->OnReceiveEnterInitRole(data); break;
    case Kind::EnterInitAndShowKeyword: manager->OnReceiveEnterInitKeyword(data); break;
    case Kind::EnterHintKeyword: manager->OnReceiveEnterHintKeyword(); break;
    case Kind::EnterHintKeywordResult: manager->OnReceiveEnterHintKeywordResult(); break;
    case Kind::EnterVote: manager->OnReceiveEnterVote(); break;
    case Kind::EnterVoteResult: manager->OnReceiveEnterVoteResult(data); break;
    case Kind::EnterOutcastResult: manager->OnReceiveEnterOutcastResult(data); break;
    case Kind::EnterSpyAnswer: manager->OnReceiveEnterSpyAnswer(data); break;
    case Kind::EnterSpyAnswerResult: manager->OnReceiveEnterSpyAnswerResult(data); break;
    case Kind::Hint: manager->OnReceiveHint(sender, data); break;
    case Kind::Voted: manager->OnReceiveVote(sender, data); break;
    case Kind::SpySelectAnswer: manager->OnReceiveSpySelectAnswer(sender, data); break;
    case Kind::EndGameOnPlayerDisconnect: manager->OnReceiveEndGameOnPlayerDisconnected(); break;
    case Kind::EndGameAndWinnerRole: manager->OnReceiveEnterEndGameAndWinnerRole(data); break;
    case Kind::ActiveHintStepVoiceMode:
    case Kind::StopHintStepVoiceMode:
    case Kind::FinishVoiceHint: break;
    case Kind::ChatMessage: manager->OnReceiveChatMessage(sender, data); break;
  }
}

// ---- the manager: records and the journal

SpyfallPlayerInfo* SpyfallGameManagerBase::PlayerInfo(const std::string& userId) {
  const auto it = playerInfosDict.find(userId);
  return it == playerInfosDict.end() ? nullptr : &it->second;
}

SpyfallPlayerInfo* SpyfallGameManagerBase::LocalPlayerInfo() { return PlayerInfo(PlayerData::UserId); }

std::string SpyfallGameManagerBase::NameOf(const std::string& userId) {
  if (const SpyfallPlayerInfo* info = PlayerInfo(userId); info != nullptr && !info->name.empty()) {
    return ProfanityChecker::Censoring(info->name);
  }
  const auto it = CurrentPlayerPresences().find(userId);
  if (it != CurrentPlayerPresences().end() && !it->second.empty()) return ProfanityChecker::Censoring(it->second);
  return userId;
}

void SpyfallGameManagerBase::Note(const std::string& line) {
  journal_.push_back(line);
  Debug::Log(line);
}

void SpyfallGameManagerBase::SetStateDisplay(const std::string& text) {
  if (SpyfallMainPanel* main = MainPanel()) main->SetStateDisplay(text);
  if (!text.empty()) Note("Spyfall: " + text);
}

bool SpyfallGameManagerBase::IsLocalOutcast() {
  const SpyfallPlayerInfo* local = LocalPlayerInfo();
  return local != nullptr && local->isOutcast;
}

// ---- sends

Task<void> SpyfallGameManagerBase::Send(SpyfallClientMessage kind, SpyfallMessageData data, std::string target) {
  co_await SendMatchMessage(static_cast<std::int32_t>(kind), std::move(data), std::move(target));
}

Task<void> SpyfallGameManagerBase::SendUpdateLobbyData() {
  if (!IsHost()) co_return;
  bj::object infos;
  for (const std::string& id : sortingPlayerList) {
    const SpyfallPlayerInfo* info = PlayerInfo(id);
    if (info == nullptr) continue;
    infos[id] = bj::parse(lv::json::WriteText(*info));
  }
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::FromJson(bj::serialize(ListJson(sortingPlayerList)));
  data[OperationHashKey::Value2] = MatchValue::FromJson(bj::serialize(infos));
  co_await Send(Kind::UpdateLobbyData, std::move(data));
}

// ---- joining

void SpyfallGameManagerBase::OnJoinMatchSuccess() { CheckMatchAvaiableOnRealtime().Forget(); }

Task<bool> SpyfallGameManagerBase::CheckAndPrepearedMatchToPlay() {
  BoardGameMatchController* controller = Controller();
  MainGameMatchManager* matches = MainGameMatchManager::Current();
  if (controller == nullptr || matches == nullptr) co_return false;
  const lv::core::LifetimeToken alive = AliveToken();
  const bool playing = co_await controller->GetCurrentMatchStatus(GameType());
  if (!alive) co_return false;
  isPlaying = playing;
  if (!playing) co_return true;
  ClearMatchEvent();
  const bool left = co_await matches->LeaveMatch();
  (void)left;
  const bool created = co_await controller->CreateSelftMatch(GameType());
  if (!created) co_return false;
  const bool joined = co_await matches->JoinMatchAsync();
  if (!alive) co_return false;
  SetMatchEvent();
  co_return joined;
}

Task<void> SpyfallGameManagerBase::CheckMatchAvaiableOnRealtime() {
  const lv::core::LifetimeToken alive = AliveToken();
  co_await ReadShowingPace();
  if (!alive) co_return;
  BoardGameMatchController* controller = Controller();
  if (controller == nullptr) co_return;
  bool ready = IsHost();
  if (!ready) ready = co_await CheckAndPrepearedMatchToPlay();
  if (!alive) co_return;
  // The host query waits at most ten seconds and asks once more; without an answer the join gives up.
  bool answered = ready;
  if (ready) answered = co_await controller->UpdateHost();
  if (!alive) co_return;
  if (ready && !answered) answered = co_await controller->UpdateHost();
  if (!alive) co_return;
  if (!ready || !answered) {
    Debug::LogWarning(ready ? "No board-game host was named: the game is left" : "No board-game match to play in");
    std::function<void()> popup = [] { NavigatorState::ShowMessagePopup(LocalizationSystem::GetSpyfallLocalized("Disconnected_Text_Mode")); };
    co_await Quit(std::move(popup));
    co_return;
  }
  Note("Spyfall host: " + NameOf(HostId()) + (IsHost() ? " (this player)" : ""));
  BoardGameExternalManagerBase::OnJoinMatchSuccess();
}

// ---- initialisation and the lobby

void SpyfallGameManagerBase::InitializeEnter() {
  // The phases first: the frame's entry opens the lobby at its end.
  RegisterPhases();
  wordCotnainer.Initialize();
  if (SpyfallAudioPlayer* audio = SpyfallAudioPlayer::Instance()) audio->PlayBgm();
  const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
  if (SpyfallLobbyPanel* lobby = LobbyPanel()) {
    lobby->OnReadyChanged = [self](bool isReady) {
      if (SpyfallGameManagerBase* manager = self.Get()) manager->OnReadyChange(isReady).Forget();
    };
  }
  BoardGameExternalManagerBase::InitializeEnter();
  if (SpyfallLobbyPanel* lobby = LobbyPanel()) lobby->Initialize();
  SpyfallMainPanel* main = MainPanel();
  if (main == nullptr) return;
  main->Initialize();
  if (main->SettingPanel) {
    main->SettingPanel->onQuit = [self] {
      if (SpyfallGameManagerBase* manager = self.Get()) manager->Quit(nullptr).Forget();
    };
    main->SettingPanel->Initialize();
  }
  if (main->chatPanel) {
    main->chatPanel->onSubmitMessage = [self](const std::string& message) {
      if (SpyfallGameManagerBase* manager = self.Get()) manager->OnSubmitChatMessage(message).Forget();
    };
    main->chatPanel->Initialize();
  }
}

SpyfallLobbyPanel* SpyfallGameManagerBase::LobbyPanel() {
  BoardGameExternalUIManager* ui = UiManager();
  return ui != nullptr && ui->lobbyPanel ? dynamic_cast<SpyfallLobbyPanel*>(ui->lobbyPanel.Get()) : nullptr;
}

SpyfallMainPanel* SpyfallGameManagerBase::MainPanel() {
  BoardGameExternalUIManager* ui = UiManager();
  return ui != nullptr && ui->mainPanel ? dynamic_cast<SpyfallMainPanel*>(ui->mainPanel.Get()) : nullptr;
}

SpyfallResultPanel* SpyfallGameManagerBase::ResultPanel() {
  BoardGameExternalUIManager* ui = UiManager();
  return ui != nullptr && ui->resultPanel ? dynamic_cast<SpyfallResultPanel*>(ui->resultPanel.Get()) : nullptr;
}

SpyfallPlayerPanel* SpyfallGameManagerBase::Cards() {
  SpyfallMainPanel* main = MainPanel();
  return main != nullptr ? main->PlayerPanel.Get() : nullptr;
}

void SpyfallGameManagerBase::ShowCountdown(float remaining) {
  SpyfallMainPanel* main = MainPanel();
  if (main == nullptr || !main->countdownPanel) return;
  if (remaining > 0 && !main->countdownPanel->gameObject()->activeSelf()) main->countdownPanel->Open();
  main->countdownPanel->UpdateDuration(remaining);
}

void SpyfallGameManagerBase::RegisterPhases() {
  gameLogicState.AddEnterMessage(Phase::InitRole, [this] { InitRoleEnter().Forget(); });
  gameLogicState.AddEnterMessage(Phase::InitKeyword, [this] { InitKeywordEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::InitKeyword, [this] { InitKeywordExit(); });
  gameLogicState.AddEnterMessage(Phase::HintKeyword, [this] { HintKeywordEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::HintKeyword, [this] { HintKeywordExit(); });
  gameLogicState.AddEnterMessage(Phase::HintKeywordResult, [this] { HintKeywordResultEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::HintKeywordResult, [this] {
    ClearStateCountdown();
    playerHintedKeyword.clear();
    if (SpyfallPlayerPanel* cards = Cards()) cards->HideAllHint();
  });
  gameLogicState.AddEnterMessage(Phase::Vote, [this] { VoteEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::Vote, [this] { VoteExit(); });
  gameLogicState.AddEnterMessage(Phase::VoteResult, [this] { VoteResultEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::VoteResult, [this] { VoteResultExit(); });
  gameLogicState.AddEnterMessage(Phase::OutcastResult, [this] { OutcastResultEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::OutcastResult, [this] {
    ClearStateCountdown();
    SpyfallMainPanel* main = MainPanel();
    if (main != nullptr && main->OutcastResultPanel && main->OutcastResultPanel->gameObject()->activeSelf()) {
      main->OutcastResultPanel->Close();
    }
  });
  gameLogicState.AddEnterMessage(Phase::SpyAnswer, [this] { SpyAnswerEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::SpyAnswer, [this] {
    ClearStateCountdown();
    if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->spyAnswerPanel) {
      main->spyAnswerPanel->onSelect = nullptr;
      main->spyAnswerPanel->ClearCurrentChoices();
      if (main->spyAnswerPanel->gameObject()->activeSelf()) main->spyAnswerPanel->Close();
      if (main->waitingPanel && main->waitingPanel->gameObject()->activeSelf()) main->waitingPanel->Close();
    }
  });
  gameLogicState.AddEnterMessage(Phase::SpyAnswerResult, [this] { SpyAnswerResultEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::SpyAnswerResult, [this] {
    ClearStateCountdown();
    if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->spyAnswerResultPanel) {
      main->spyAnswerResultPanel->ClearPlayerAnswerSlots();
      if (main->spyAnswerResultPanel->gameObject()->activeSelf()) main->spyAnswerResultPanel->Close();
    }
  });
  gameLogicState.AddEnterMessage(Phase::End, [this] { OnCommnadEndGame().Forget(); });
}

void SpyfallGameManagerBase::LobbyEnter() {
  // Every record is reset at the lobby: the panel shows the local player not ready.
  if (SpyfallLobbyPanel* lobby = LobbyPanel()) lobby->isReady = false;
  BoardGameExternalManagerBase::LobbyEnter();
  // The main panel carries the cards from the lobby on.
  if (SpyfallMainPanel* main = MainPanel()) {
    main->HideAllStatementPanel();
    if (main->MissionPanel && main->MissionPanel->gameObject()->activeSelf()) main->MissionPanel->Close();
    if (main->HistoryPanel) main->HistoryPanel->ClearHintLogs();
    main->SetStateDisplay("");
    main->Open();
  }
  isEndLoop = false;
  gameLogicState.Change(Phase::Default);
  SetRoomStatus(false).Forget();
  Note("Spyfall lobby opened");
  RefreshLobbyState(true).Forget();
}

Task<void> SpyfallGameManagerBase::RefreshLobbyState(bool resetPlayerInfo) {
  if (resetPlayerInfo) {
    for (auto& [id, info] : playerInfosDict) info.SetDefault();
  }
  phaseExecutor.ClearAllAction();
  playerHintedKeyword.clear();
  spyAnswerGroup.clear();
  spyAnswerSelected.clear();
  outcastRevealTemp.clear();
  votedBy_.clear();
  totalSpyCount = BoardGameProtocol::kMinSpy;
  totalGlobalVoteCount = 0;
  spyWord.clear();
  villagerWord.clear();
  outcastVotedPlayerId.clear();
  winnerRole = SpyfallPlayerRole::villager;
  ClearStateCountdown();
  RefreshPlayerSlotUi();
  const lv::core::LifetimeToken alive = AliveToken();
  co_await HostInitPlayerInfo(resetPlayerInfo);
  if (!alive) co_return;
  disconnectedPresentTemp.clear();
}

Task<void> SpyfallGameManagerBase::HostInitPlayerInfo(bool autoRefresh) {
  if (!IsHost()) co_return;
  for (const std::string& id : disconnectedPresentTemp) HostRemovePlayer(id, false);
  for (const auto& [id, name] : CurrentPlayerPresences()) HostAddOrRefreshPlayer(id, name, autoRefresh);
  RefreshPlayerSlotUi();
  co_await SendUpdateLobbyData();
}

void SpyfallGameManagerBase::HostAddOrRefreshPlayer(const std::string& userId, const std::string& userName, bool refresh) {
  if (SpyfallPlayerInfo* info = PlayerInfo(userId)) {
    if (refresh) info->SetDefault();
    return;
  }
  SpyfallPlayerInfo info;
  info.id = userId;
  info.name = userName;
  playerInfosDict[userId] = info;
  sortingPlayerList.push_back(userId);
}

void SpyfallGameManagerBase::HostRemovePlayer(const std::string& userId, bool autoRefreshUi) {
  if (playerInfosDict.erase(userId) == 0) return;
  std::erase(sortingPlayerList, userId);
  if (autoRefreshUi) RefreshPlayerSlotUi();
}

void SpyfallGameManagerBase::RefreshPlayerSlotUi() {
  SpyfallPlayerPanel* cards = Cards();
  if (cards == nullptr) return;
  cards->EnableLobbyMode();
  const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
  const bool inGame = State.Current() == BoardGameState::GamePlay;
  for (const std::string& id : sortingPlayerList) {
    const SpyfallPlayerInfo* info = PlayerInfo(id);
    if (info == nullptr) continue;
    cards->AddPlayerSlot(*info, [self](const std::string& target) {
      if (SpyfallGameManagerBase* manager = self.Get()) manager->OnVotedPlayer(target).Forget();
    });
    if (SpyfallPlayerSlot* slot = cards->GetPlayerSlot(id)) {
      if (inGame) {
        slot->EnabledGameMode();
        if (info->isOutcast) slot->EnabledOutcast();
      } else {
        slot->SetReadyDisplay(info->isReady);
      }
    }
  }
}

void SpyfallGameManagerBase::OnOtherPlayerJoined(const Presences& presences) {
  const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
  lv::engine::MainThreadDispatcher::Enqueue([self, presences] {
    if (SpyfallGameManagerBase* manager = self.Get()) manager->HandleOnPlayerJoined(presences).Forget();
  });
}

Task<bool> SpyfallGameManagerBase::RefreshRunningStartCountdown() {
  const lv::core::LifetimeToken alive = AliveToken();
  if (gameStartCountdown.isProcessing) {
    if (IsCanStart()) {
      co_await RestartChangeToGamePlayCountdown();
    } else {
      co_await StopChangeToGamePlayCountdown();
    }
  }
  co_return static_cast<bool>(alive);
}

Task<void> SpyfallGameManagerBase::HandleOnPlayerJoined(Presences presences) {
  if (State.Current() != BoardGameState::Lobby) co_return;
  const bool alive = co_await RefreshRunningStartCountdown();
  if (!alive) co_return;
  AddMessagers(presences);
  for (const auto& [id, name] : presences) {
    if (id != LocalPlayerId) Note("Spyfall joined: " + ProfanityChecker::Censoring(name));
    if (IsHost()) HostAddOrRefreshPlayer(id, name, true);
  }
  RefreshPlayerSlotUi();
}

Task<void> SpyfallGameManagerBase::ExecuteOnPlayerJoined() {
  const bool alive = co_await RefreshRunningStartCountdown();
  if (!alive) co_return;
  co_await SendUpdateLobbyData();
}

// ---- readiness and the start

bool SpyfallGameManagerBase::IsCanStart() {
  if (CurrentPlayerPresences().size() < static_cast<std::size_t>(SpyfallConfigure::MinPlayerRequest)) return false;
  std::int32_t ready = 0;
  for (const auto& [id, info] : playerInfosDict) ready += info.isReady ? 1 : 0;
  if (ready < SpyfallConfigure::MinPlayerRequest) return false;
  if (!wordCotnainer.HasDealableRecord()) {
    if (!noDealableLogged_) Debug::LogWarning("No Spyfall word record can be dealt: the game cannot start");
    noDealableLogged_ = true;
    return false;
  }
  return true;
}

Task<void> SpyfallGameManagerBase::OnReadyChange(bool isReady) {
  const lv::core::LifetimeToken alive = AliveToken();
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(isReady);
  co_await Send(Kind::ReadyStatus, std::move(data));
  if (!alive) co_return;
  SetHostReadyStatus(isReady);
}

void SpyfallGameManagerBase::SetHostReadyStatus(bool isReady) {
  SpyfallPlayerInfo* local = LocalPlayerInfo();
  if (local == nullptr) return;
  local->isReady = isReady;
  if (isReady) endedGamesAtReady_ = endedGames_;
  RefreshPlayerSlotUi();
  Note(std::string(isReady ? "Spyfall ready: " : "Spyfall not ready: ") + NameOf(local->id));
  if (IsHost()) CheckStartable().Forget();
}

Task<void> SpyfallGameManagerBase::CheckStartable() {
  if (!IsHost()) co_return;
  if (IsCanStart()) {
    co_await StartChangeToGamePlayCountdown();
  } else if (gameStartCountdown.isProcessing) {
    co_await StopChangeToGamePlayCountdown();
  }
}

Task<bool> SpyfallGameManagerBase::SendGameStartCountdownCommand(GameStartCountdownCommand command) {
  const lv::core::LifetimeToken alive = AliveToken();
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(command));
    co_await Send(Kind::StartGameCountdownCommand, std::move(data));
  }
  co_return static_cast<bool>(alive);
}

Task<void> SpyfallGameManagerBase::StartChangeToGamePlayCountdown() {
  const bool alive = co_await SendGameStartCountdownCommand(GameStartCountdownCommand::Start);
  if (!alive) co_return;
  StartPlayCountdown();
}

Task<void> SpyfallGameManagerBase::RestartChangeToGamePlayCountdown() {
  const bool alive = co_await SendGameStartCountdownCommand(GameStartCountdownCommand::Restart);
  if (!alive) co_return;
  if (gameStartCountdown.isProcessing) {
    gameStartCountdown.Set(Showing(SpyfallConfigure::StartGameCountdownDuration));
  } else {
    StartPlayCountdown();
  }
}

Task<void> SpyfallGameManagerBase::StopChangeToGamePlayCountdown() {
  const bool alive = co_await SendGameStartCountdownCommand(GameStartCountdownCommand::Stop);
  if (!alive) co_return;
  StopPlayCountdown();
}

void SpyfallGameManagerBase::StartPlayCountdown() {
  gameStartCountdown.onStart = [](float) {
    if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnStartCountdown(Phase::Default);
  };
  gameStartCountdown.onUpdate = [this](float remaining) {
    ShowCountdown(remaining);
    if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnCountdownUpdate(Phase::Default, remaining);
  };
  gameStartCountdown.onComplete = [this] { StartGame(); };
  if (!gameStartCountdown.isProcessing) Note("Spyfall start countdown");
  gameStartCountdown.Start(Showing(SpyfallConfigure::StartGameCountdownDuration));
}

void SpyfallGameManagerBase::StopPlayCountdown() {
  const bool running = gameStartCountdown.isProcessing;
  gameStartCountdown.Clear();
  ShowCountdown(0);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnClearOrStopCountdown();
  if (running) Note("Spyfall start countdown stopped");
}

void SpyfallGameManagerBase::StartGame() { HostCommnadStartGame().Forget(); }

Task<void> SpyfallGameManagerBase::HostCommnadStartGame() {
  const lv::core::LifetimeToken alive = AliveToken();
  if (IsHost()) {
    SpyfallMessageData none;
    co_await Send(Kind::StartGame, std::move(none));
    if (!alive) co_return;
  }
  BoardGameExternalManagerBase::StartGame();
}

void SpyfallGameManagerBase::GamePlayEnter() {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                     FirebaseAnalyticsManager::EventCountType::StartSpyfall);
  BoardGameExternalManagerBase::GamePlayEnter();
  gameStartCountdown.Clear();
  for (auto& [id, info] : playerInfosDict) info.SetDefault();
  SetRoomStatus(true).Forget();
  RefreshPlayerSlotUi();
  if (SpyfallPlayerPanel* cards = Cards()) cards->EnableGameplayMode();
  Note("Spyfall game started with " + std::to_string(playerInfosDict.size()) + " players");
  if (IsHost()) gameLogicState.Change(Phase::InitRole);
}

Task<void> SpyfallGameManagerBase::SetRoomStatus(bool status) {
  isPlaying = status;
  if (!IsHost()) co_return;
  const BoardGameOpCode code = status ? BoardGameOpCode::MarkReady : BoardGameOpCode::MarkUnready;
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, static_cast<std::int64_t>(code),
                                                                   std::nullopt, std::string());
  (void)sent;
}

// ---- the phase countdown

float SpyfallShowingSeconds(float seconds, float pace) { return pace > 0 && pace <= 1 ? seconds * pace : seconds; }

float SpyfallGameManagerBase::Showing(float seconds) const { return SpyfallShowingSeconds(seconds, showingPace_); }

float SpyfallShowingPaceOf(const std::string& configuration) {
  bj::error_code error;
  const bj::value document = bj::parse(configuration, error);
  if (error || !document.is_object()) return 0;
  const bj::value* section = document.as_object().if_contains("partyGame");
  const bj::value* pace = section != nullptr && section->is_object() ? section->as_object().if_contains("spyfallShowingPace") : nullptr;
  if (pace == nullptr || !pace->is_number()) return 0;
  return static_cast<float>(pace->to_number<double>());
}

Task<void> SpyfallGameManagerBase::ReadShowingPace() {
  if (!ConfigStorage::HasReader()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  std::optional<std::string> text;
  try {
    text = co_await ConfigStorage::Read(std::string(Config::kConfigCollection), std::string(Config::kConfigKey), std::string());
  } catch (const std::exception& failure) {
    Debug::LogWarning(std::string("Spyfall: the server configuration did not read: ") + failure.what());
  }
  if (!alive || !text) co_return;
  showingPace_ = SpyfallShowingPaceOf(*text);
  if (showingPace_ > 0 && showingPace_ < 1) Note("Spyfall showing phases at " + std::to_string(showingPace_) + " of their length");
}

void SpyfallGameManagerBase::ChangeStateWidthCountdown(SpyfallGameState state, float duration) {
  // The countdown's events carry the phase that runs while it counts.
  phaseTimer.onStart = [this](float) {
    if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnStartCountdown(Phase());
  };
  phaseTimer.onUpdate = [this](float remaining) {
    ShowCountdown(remaining);
    if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnCountdownUpdate(Phase(), remaining);
  };
  phaseTimer.onComplete = [this, state] {
    OnHostChangeStateCountdownComplete(state);
    phaseExecutor.ClearAllAction();
    phaseExecutor.Add([this, state] { OnHostChangeStateCountdownComplete(state); });
  };
  phaseTimer.Start(duration);
}

void SpyfallGameManagerBase::OnHostChangeStateCountdownComplete(SpyfallGameState state) {
  if (IsHost()) gameLogicState.Change(state);
}

void SpyfallGameManagerBase::ClearStateCountdown() {
  const bool running = phaseTimer.isProcessing;
  phaseTimer.Clear();
  if (running) ShowCountdown(0);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnClearOrStopCountdown();
}

void SpyfallGameManagerBase::FrameUpdate() {
  const float delta = lv::engine::Time::DeltaTime();
  phaseTimer.Update(delta);
  gameResultCountdown.Update(delta);
  gameStartCountdown.Update(delta);
}

// ---- the round

void SpyfallGameManagerBase::GeneratePlayersRole() {
  const Spyfall::Deal deal = Spyfall::DealRoles(sortingPlayerList);
  totalSpyCount = deal.totalSpyCount;
  for (const auto& [id, role] : deal.roles) {
    if (SpyfallPlayerInfo* info = PlayerInfo(id)) info->role = role;
  }
}

Task<void> SpyfallGameManagerBase::InitRoleEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  votedBy_.clear();
  hinted_ = voted_ = spyAnswered_ = false;
  if (IsHost()) {
    // Every player still present gets a role; one who left before the deal is dropped from it.
    std::erase_if(sortingPlayerList, [&](const std::string& id) { return !CurrentPlayerPresences().count(id); });
    std::erase_if(playerInfosDict, [&](const auto& entry) { return !CurrentPlayerPresences().count(entry.first); });
    GeneratePlayersRole();
    bj::object roles;
    for (const std::string& id : sortingPlayerList) {
      if (const SpyfallPlayerInfo* info = PlayerInfo(id)) roles[id] = static_cast<std::int64_t>(info->role);
    }
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = JsonText(roles);
    data[OperationHashKey::Value2] = MatchValue::Of(static_cast<std::int64_t>(totalSpyCount));
    co_await Send(Kind::EnterInitRole, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("");
  RefreshPlayerSlotUi();
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->OutcastResultPanel) {
    main->OutcastResultPanel->ClearAllPlayerSlot();
    for (const std::string& id : sortingPlayerList) {
      if (const SpyfallPlayerInfo* info = PlayerInfo(id)) main->OutcastResultPanel->AddPlayerSlot(*info);
    }
  }
  if (IsHost()) gameLogicState.Change(Phase::InitKeyword);
}

void SpyfallGameManagerBase::DrawKeywords() {
  std::vector<std::string> words = wordCotnainer.GetTemplateWordList();
  catagory = wordCotnainer.ResultCatagory;
  const std::optional<Spyfall::Words> drawn = Spyfall::DrawWords(std::move(words));
  if (!drawn) return;
  villagerWord = drawn->villagerWord;
  spyWord = drawn->spyWord;
  spyAnswerGroup = drawn->spyAnswerGroup;
}

std::string SpyfallGameManagerBase::GetLocalRoleKeyword() {
  if (const SpyfallPlayerInfo* local = LocalPlayerInfo()) {
    localPlayerRoleKeyword = local->role == SpyfallPlayerRole::Spy ? spyWord : villagerWord;
  }
  return localPlayerRoleKeyword;
}

Task<void> SpyfallGameManagerBase::InitKeywordEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  if (IsHost()) {
    DrawKeywords();
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(villagerWord);
    data[OperationHashKey::Value2] = MatchValue::Of(spyWord);
    data[OperationHashKey::Value3] = JsonText(ListJson(spyAnswerGroup));
    data[OperationHashKey::Value4] = MatchValue::Of(catagory);
    co_await Send(Kind::EnterInitAndShowKeyword, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("Check your keyword");
  Note("Spyfall keyword: " + GetLocalRoleKeyword());
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->MissionPanel) {
    main->MissionPanel->SetInfo(catagory, localPlayerRoleKeyword);
  }
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->OutcastResultPanel) {
    main->OutcastResultPanel->SetkeywordDispaly(villagerWord, spyWord);
  }
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->KeywordPanel) {
    main->KeywordPanel->SetKeywordDisplay(localPlayerRoleKeyword);
    main->KeywordPanel->Open();
  }
  ChangeStateWidthCountdown(Phase::HintKeyword, Showing(SpyfallConfigure::InitKeywordDuration));
}

void SpyfallGameManagerBase::InitKeywordExit() {
  ClearStateCountdown();
  SpyfallMainPanel* main = MainPanel();
  if (main == nullptr) return;
  if (main->KeywordPanel) main->KeywordPanel->Close();
  // The reminder stays up for the rest of the game.
  if (main->MissionPanel && !main->MissionPanel->gameObject()->activeSelf()) main->MissionPanel->Open();
}

Task<void> SpyfallGameManagerBase::HintKeywordEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  playerHintedKeyword.clear();
  phaseExecutor.ClearAllAction();
  hinted_ = false;
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(Phase::HintKeyword));
    co_await Send(Kind::EnterHintKeyword, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("Explain your keyword");
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->HistoryPanel) {
    main->HistoryPanel->ClearHintedInRoundId();
    main->HistoryPanel->AddLine();
  }
  OpenHintPanel();
  ChangeStateWidthCountdown(Phase::HintKeywordResult, SpyfallConfigure::HintKeywordDuration);
}

void SpyfallGameManagerBase::OpenHintPanel() {
  SpyfallMainPanel* main = MainPanel();
  if (main == nullptr || !main->HintPanel || IsLocalOutcast()) return;
  const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
  main->HintPanel->onSendHint = [self](const std::string& hint) {
    if (SpyfallGameManagerBase* manager = self.Get()) manager->OnSendHintKeyWord(hint).Forget();
  };
  main->HintPanel->SetRoleKeywordDisplay(GetLocalRoleKeyword());
  main->HintPanel->Open();
}

void SpyfallGameManagerBase::CloseHintPanel() {
  SpyfallMainPanel* main = MainPanel();
  if (main != nullptr && main->HintPanel && main->HintPanel->gameObject()->activeSelf()) main->HintPanel->Close();
}

void SpyfallGameManagerBase::HintKeywordExit() {
  ClearStateCountdown();
  CloseHintPanel();
  if (SpyfallPlayerPanel* cards = Cards()) cards->HideAllSentHintMark();
}

Task<void> SpyfallGameManagerBase::HintKeywordResultEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(Phase::HintKeywordResult));
    co_await Send(Kind::EnterHintKeywordResult, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("Consider other players' descriptions");
  for (const std::string& id : sortingPlayerList) {
    const SpyfallPlayerInfo* info = PlayerInfo(id);
    const auto hint = playerHintedKeyword.find(id);
    if (info == nullptr || info->isOutcast || hint == playerHintedKeyword.end()) continue;
    Note("Spyfall hint of " + NameOf(id) + ": " + hint->second);
    if (SpyfallPlayerPanel* cards = Cards()) cards->ShowHint(id, hint->second);
    AddToHistory(id, hint->second);
  }
  ChangeStateWidthCountdown(Phase::Vote, Showing(SpyfallConfigure::HintKeywordResultDuration));
}

Task<void> SpyfallGameManagerBase::OnSendHintKeyWord(std::string hint) {
  if (IsLocalOutcast() || hinted_) co_return;
  if (Phase() != Phase::HintKeyword && Phase() != Phase::HintKeywordResult) co_return;
  hinted_ = true;
  playerHintedKeyword[PlayerData::UserId] = hint;
  if (Phase() == Phase::HintKeyword) CloseHintPanel();
  if (SpyfallPlayerPanel* cards = Cards()) {
    if (SpyfallPlayerSlot* own = cards->GetPlayerSlot(PlayerData::UserId)) own->ShowSentHint();
  }
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(hint);
  co_await Send(Kind::Hint, std::move(data));
}

Task<void> SpyfallGameManagerBase::VoteEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  for (auto& [id, info] : playerInfosDict) info.voteCount = 0;
  phaseExecutor.ClearAllAction();
  totalGlobalVoteCount = 0;
  votedBy_.clear();
  voted_ = false;
  if (IsHost()) {
    SpyfallMessageData none;
    co_await Send(Kind::EnterVote, std::move(none));
    if (!alive) co_return;
  }
  SetStateDisplay("Vote for suspected players");
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnVoteEnter();
  if (SpyfallPlayerPanel* cards = Cards(); cards != nullptr && !IsLocalOutcast()) cards->EnabledVoteState();
  ChangeStateWidthCountdown(Phase::VoteResult, SpyfallConfigure::VoteDuration);
}

void SpyfallGameManagerBase::VoteExit() {
  ClearStateCountdown();
  if (SpyfallPlayerPanel* cards = Cards()) cards->DisabledVoteState();
}

void SpyfallGameManagerBase::CountVote(const std::string& voterId, const std::string& targetId) {
  ++totalGlobalVoteCount;
  votedBy_[voterId] = targetId;
  if (SpyfallPlayerInfo* target = PlayerInfo(targetId)) ++target->voteCount;
  Note("Spyfall vote of " + NameOf(voterId) + " for " + NameOf(targetId));
  if (IsHost()) CheckAllPlayeVoted();
}

Task<void> SpyfallGameManagerBase::OnVotedPlayer(std::string targetPlayerId) {
  if (Phase() != Phase::Vote || voted_ || IsLocalOutcast()) co_return;
  const SpyfallPlayerInfo* target = PlayerInfo(targetPlayerId);
  if (target == nullptr || target->isOutcast) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  voted_ = true;
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnSelectVoted();
  if (SpyfallPlayerPanel* cards = Cards()) {
    if (SpyfallPlayerSlot* slot = cards->GetPlayerSlot(targetPlayerId)) slot->ShowTakeVoted();
  }
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(targetPlayerId);
  co_await Send(Kind::Voted, std::move(data));
  if (!alive) co_return;
  TakeVote(PlayerData::UserId, targetPlayerId);
}

std::int32_t SpyfallGameManagerBase::GetAlivePlayerCount() const {
  std::int32_t alive = 0;
  for (const auto& [id, info] : playerInfosDict) alive += info.isOutcast ? 0 : 1;
  return alive;
}

void SpyfallGameManagerBase::CheckAllPlayeVoted() {
  if (Phase() != Phase::Vote) return;
  if (totalGlobalVoteCount >= GetAlivePlayerCount()) gameLogicState.Change(Phase::VoteResult);
}

std::string SpyfallGameManagerBase::GetHighestVotePlayer() const {
  std::map<std::string, std::int32_t> votes;
  for (const auto& [id, info] : playerInfosDict) votes[id] = info.voteCount;
  return BoardGameProtocol::HighestVotePlayer(sortingPlayerList, votes);
}

std::vector<std::string> SpyfallGameManagerBase::GetMatchesVotePlayers() const {
  std::map<std::string, std::int32_t> votes;
  for (const auto& [id, info] : playerInfosDict) votes[id] = info.voteCount;
  return Spyfall::MatchesVotePlayers(sortingPlayerList, votes);
}

Task<void> SpyfallGameManagerBase::VoteResultEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  revealedOutcast_.clear();
  const std::int32_t showing = ++voteResultShown_;
  if (IsHost()) {
    outcastVotedPlayerId = GetHighestVotePlayer();
    co_await SendVoteResult();
    if (!alive) co_return;
  }
  co_await ShowVoteResult(showing);
}

Task<void> SpyfallGameManagerBase::SendVoteResult() {
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(outcastVotedPlayerId);
  if (const SpyfallPlayerInfo* out = PlayerInfo(outcastVotedPlayerId)) {
    data[OperationHashKey::Value2] = MatchValue::Of(static_cast<std::int64_t>(out->role));
  }
  co_await Send(Kind::EnterVoteResult, std::move(data));
}

Task<void> SpyfallGameManagerBase::ShowVoteResult(std::int32_t showing) {
  const lv::core::LifetimeToken alive = AliveToken();
  if (Phase() != Phase::VoteResult || showing != voteResultShown_) co_return;
  SetStateDisplay("Show results vote");
  if (SpyfallPlayerPanel* cards = Cards()) {
    cards->ClearAllPlayersVoteCount();
    cards->EnabledVoteResultState();
    for (const auto& [voter, target] : votedBy_) cards->IncreaseVoteCount(target, cards->GetPlayerColor(voter));
  }
  std::int32_t most = 0;
  for (const auto& [id, info] : playerInfosDict) most = std::max(most, info.voteCount);
  co_await lv::engine::Delay(static_cast<std::int64_t>(most) * SpyfallConfigure::ShowVoteCountDuration +
                             SpyfallConfigure::DelayShowVoteCountDuration);
  if (!alive || Phase() != Phase::VoteResult || showing != voteResultShown_) co_return;
  const std::string outcast = outcastVotedPlayerId;
  if (outcast.empty()) {
    std::vector<std::string> names;
    for (const std::string& id : GetMatchesVotePlayers()) names.push_back(NameOf(id));
    Note("Spyfall nobody voted out (tied: " + Joined(names) + ")");
    if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->VoteDrawPanel) {
      main->VoteDrawPanel->ClearAllSlot();
      for (const std::string& id : GetMatchesVotePlayers()) {
        if (const SpyfallPlayerInfo* info = PlayerInfo(id)) main->VoteDrawPanel->AddDrawSlot(*info, ColourOf(id));
      }
      main->VoteDrawPanel->ShowThumbnail();
      main->VoteDrawPanel->Open();
    }
    ChangeStateWidthCountdown(Phase::HintKeyword, Showing(SpyfallConfigure::VoteResultNoOutcastDuration));
  } else if (SpyfallPlayerInfo* out = PlayerInfo(outcast)) {
    Note("Spyfall voted out: " + NameOf(outcast) + " (" + RoleName(out->role) + ")");
    if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->ShowRolePanel) {
      main->ShowRolePanel->Open();
      main->ShowRolePanel->SetInfo(*out, ColourOf(outcast));
    }
    if (!out->isOutcast) revealedOutcast_ = outcast;
    SetPlayerOutcasted(outcast);
    ChangeStateWidthCountdown(Phase::OutcastResult, Showing(SpyfallConfigure::VoteResultHasOutcastDuration));
  }
}

bool SpyfallGameManagerBase::InForVote(const std::string& userId) {
  const SpyfallPlayerInfo* info = PlayerInfo(userId);
  return info != nullptr && (!info->isOutcast || (!revealedOutcast_.empty() && userId == revealedOutcast_));
}

void SpyfallGameManagerBase::TakeVote(const std::string& voterId, const std::string& targetId) {
  if (votedBy_.count(voterId)) return;
  if (Phase() == Phase::Vote) {
    CountVote(voterId, targetId);
  } else if (Phase() == Phase::VoteResult && IsHost()) {
    RecountLateVote(voterId, targetId);
  }
}

void SpyfallGameManagerBase::RecountLateVote(const std::string& voterId, const std::string& targetId) {
  CountVote(voterId, targetId);
  const std::string leader = GetHighestVotePlayer();
  if (leader == outcastVotedPlayerId) return;
  Debug::Log("A vote came after the vote's end and changes its leader: the vote result is announced again");
  if (!revealedOutcast_.empty()) {
    if (SpyfallPlayerInfo* info = PlayerInfo(revealedOutcast_)) info->isOutcast = false;
    if (SpyfallPlayerPanel* cards = Cards(); cards != nullptr && cards->initedPlayerSlot.count(revealedOutcast_)) {
      if (SpyfallPlayerSlot* slot = cards->GetPlayerSlot(revealedOutcast_); slot != nullptr && slot->imageOutcast) {
        slot->imageOutcast->gameObject()->SetActive(false);
      }
    }
    revealedOutcast_.clear();
  }
  ClearStateCountdown();
  phaseExecutor.ClearAllAction();
  outcastVotedPlayerId = leader;
  ReannounceVoteResult().Forget();
}

Task<void> SpyfallGameManagerBase::ReannounceVoteResult() {
  const lv::core::LifetimeToken alive = AliveToken();
  const std::int32_t showing = ++voteResultShown_;
  co_await SendVoteResult();
  if (!alive) co_return;
  co_await ShowVoteResult(showing);
}

void SpyfallGameManagerBase::VoteResultExit() {
  ClearStateCountdown();
  if (SpyfallMainPanel* main = MainPanel()) {
    if (main->ShowRolePanel && main->ShowRolePanel->gameObject()->activeSelf()) main->ShowRolePanel->Close();
    if (main->VoteDrawPanel && main->VoteDrawPanel->gameObject()->activeSelf()) main->VoteDrawPanel->Close();
  }
  if (SpyfallPlayerPanel* cards = Cards()) {
    cards->DisabledVoteResultState();
    cards->ClearAllPlayersVoteCount();
  }
  for (auto& [id, info] : playerInfosDict) info.voteCount = 0;
}

lv::engine::Color SpyfallGameManagerBase::ColourOf(const std::string& userId) {
  SpyfallPlayerPanel* cards = Cards();
  return cards != nullptr ? cards->GetPlayerColor(userId) : lv::engine::Color{1, 1, 1, 1};
}

void SpyfallGameManagerBase::RevealOnOutcastResult(const std::string& userId) {
  SpyfallMainPanel* main = MainPanel();
  if (main != nullptr && main->OutcastResultPanel) main->OutcastResultPanel->RevealOutcastedPlayer(userId, ColourOf(userId));
}

void SpyfallGameManagerBase::AddToHistory(const std::string& userId, const std::string& hint) {
  SpyfallMainPanel* main = MainPanel();
  const SpyfallPlayerInfo* info = PlayerInfo(userId);
  if (main == nullptr || !main->HistoryPanel || info == nullptr) return;
  main->HistoryPanel->CreateHintLogs(*info, hint, ColourOf(userId));
}

void SpyfallGameManagerBase::SetPlayerOutcasted(const std::string& userId) {
  SpyfallPlayerInfo* info = PlayerInfo(userId);
  if (info == nullptr) return;
  info->isOutcast = true;
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnPlayerWasOutcasted();
  if (SpyfallPlayerPanel* cards = Cards(); cards != nullptr && cards->initedPlayerSlot.count(userId)) {
    cards->EnabledPlayerWasOutcast(userId);
  }
}

bool SpyfallGameManagerBase::CheckEndLoopAndUpdateWinnerRole() {
  std::int32_t spiesOut = 0, villagersOut = 0;
  for (const auto& [id, info] : playerInfosDict) {
    if (!info.isOutcast) continue;
    (info.role == SpyfallPlayerRole::Spy ? spiesOut : villagersOut)++;
  }
  const std::optional<SpyfallPlayerRole> winner =
      Spyfall::EndWinner(static_cast<std::int32_t>(playerInfosDict.size()), totalSpyCount, spiesOut, villagersOut);
  if (!winner) return false;
  winnerRole = *winner;
  return true;
}

bool SpyfallGameManagerBase::IsLastedVoteOutcastIsSpy() const {
  const auto it = playerInfosDict.find(outcastVotedPlayerId);
  return !outcastVotedPlayerId.empty() && it != playerInfosDict.end() && it->second.role == SpyfallPlayerRole::Spy;
}

Task<void> SpyfallGameManagerBase::OutcastResultEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  if (IsHost()) {
    isEndLoop = CheckEndLoopAndUpdateWinnerRole();
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(isEndLoop);
    data[OperationHashKey::Value2] = MatchValue::Of(static_cast<std::int64_t>(winnerRole));
    data[OperationHashKey::Value3] = MatchValue::Of(outcastVotedPlayerId);
    co_await Send(Kind::EnterOutcastResult, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("Shows the most voted players");
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->OutcastResultPanel) main->OutcastResultPanel->Open();
  co_await lv::engine::Delay(std::chrono::milliseconds(500));
  if (!alive || Phase() != Phase::OutcastResult) co_return;
  for (const std::string& id : outcastRevealTemp) {
    Note("Spyfall revealed: " + NameOf(id) + " (left)");
    RevealOnOutcastResult(id);
  }
  outcastRevealTemp.clear();
  co_await lv::engine::Delay(std::chrono::milliseconds(500));
  if (!alive || Phase() != Phase::OutcastResult) co_return;
  if (!outcastVotedPlayerId.empty()) RevealOnOutcastResult(outcastVotedPlayerId);
  Note("Spyfall words: villagers " + villagerWord + ", spies " + spyWord);
  if (!isEndLoop) {
    ChangeStateWidthCountdown(Phase::HintKeyword, Showing(SpyfallConfigure::OutcastResultDuration));
  } else if (winnerRole == SpyfallPlayerRole::Spy || !IsLastedVoteOutcastIsSpy()) {
    ChangeStateWidthCountdown(Phase::End, Showing(SpyfallConfigure::OutcastResultDuration));
  } else {
    ChangeStateWidthCountdown(Phase::SpyAnswer, Showing(SpyfallConfigure::OutcastResultDuration));
  }
}

Task<void> SpyfallGameManagerBase::SpyAnswerEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  spyAnswered_ = false;
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = JsonText(ListJson(spyAnswerGroup));
    co_await Send(Kind::EnterSpyAnswer, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("The spy guessed the answer");
  Note("Spyfall choices of " + NameOf(outcastVotedPlayerId) + ": " + Joined(spyAnswerGroup));
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->spyAnswerPanel) {
    SpyfallSpyAnswerPanel* panel = main->spyAnswerPanel.Get();
    panel->Open();
    const bool answers = PlayerData::UserId == outcastVotedPlayerId;
    panel->SetInteracable(answers);
    panel->onSelect = nullptr;
    if (answers) {
      const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
      panel->onSelect = [self, panel](const std::string& word) {
        panel->SetInteracable(false);
        if (SpyfallGameManagerBase* manager = self.Get()) manager->OnSpySelectChoice(word).Forget();
      };
    }
    panel->SetInfo(spyAnswerGroup).Forget();
  }
  ChangeStateWidthCountdown(Phase::SpyAnswerResult, SpyfallConfigure::SpyAnswerDuration);
}

Task<void> SpyfallGameManagerBase::OnSpySelectChoice(std::string word) {
  if (Phase() != Phase::SpyAnswer || PlayerData::UserId != outcastVotedPlayerId || spyAnswered_) co_return;
  if (std::find(spyAnswerGroup.begin(), spyAnswerGroup.end(), word) == spyAnswerGroup.end()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  spyAnswered_ = true;
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(word);
  co_await Send(Kind::SpySelectAnswer, std::move(data));
  if (!alive) co_return;
  AddAndCheckAllSpySelectedWord(PlayerData::UserId, word);
}

void SpyfallGameManagerBase::AddAndCheckAllSpySelectedWord(const std::string& userId, const std::string& word) {
  if (Phase() != Phase::SpyAnswer) return;
  spyAnswerSelected[userId] = word;
  Note("Spyfall answer of " + NameOf(userId) + ": " + word);
  ChangeStateWidthCountdown(Phase::SpyAnswerResult, Showing(SpyfallConfigure::ShowSelectAnswerDuration));
}

void SpyfallGameManagerBase::AddSpyAnswer(SpyfallSpyAnswerResultPanel* panel, const std::string& playerId,
                                          const std::string& answer) {
  const SpyfallPlayerInfo* info = PlayerInfo(playerId);
  if (panel == nullptr || info == nullptr) return;
  panel->AddPlayerAnswerSlot(*info, ColourOf(playerId), answer, answer == villagerWord);
}

bool SpyfallGameManagerBase::IsSpyAnswerIsCorrect() const { return Spyfall::IsSpyAnswerCorrect(spyAnswerSelected, villagerWord); }

Task<void> SpyfallGameManagerBase::SpyAnswerResultEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  if (IsHost()) {
    winnerRole = IsSpyAnswerIsCorrect() ? SpyfallPlayerRole::Spy : SpyfallPlayerRole::villager;
    bj::object answers;
    for (const auto& [id, word] : spyAnswerSelected) answers[id] = word;
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::FromJson(bj::serialize(answers));
    data[OperationHashKey::Value2] = MatchValue::Of(static_cast<std::int64_t>(winnerRole));
    co_await Send(Kind::EnterSpyAnswerResult, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("Show the spy's answer");
  SpyfallSpyAnswerResultPanel* shown = nullptr;
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->spyAnswerResultPanel) {
    shown = main->spyAnswerResultPanel.Get();
    shown->Open();
    shown->SetCorrectWord(villagerWord);
  }
  if (spyAnswerSelected.empty()) {
    Note("Spyfall answer of " + NameOf(outcastVotedPlayerId) + ": No Answer (wrong)");
    AddSpyAnswer(shown, outcastVotedPlayerId, "No Answer");
  }
  for (const auto& [id, word] : spyAnswerSelected) {
    Note("Spyfall answer judged: " + word + (word == villagerWord ? " (correct)" : " (wrong)"));
    AddSpyAnswer(shown, id, word);
  }
  ChangeStateWidthCountdown(Phase::End, Showing(SpyfallConfigure::SpyAnswerResultDuration));
}

// ---- the end

void SpyfallGameManagerBase::EndGame() { OnCommnadEndGame().Forget(); }

Task<void> SpyfallGameManagerBase::OnCommnadEndGame() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(winnerRole));
    co_await Send(Kind::EndGameAndWinnerRole, std::move(data));
    if (!alive) co_return;
  }
  if (State.Current() != BoardGameState::GamePlay) co_return;
  std::string roles;
  for (const std::string& id : sortingPlayerList) {
    if (const SpyfallPlayerInfo* info = PlayerInfo(id)) {
      roles += (roles.empty() ? "" : ", ") + NameOf(id) + " " + RoleName(info->role);
    }
  }
  ++endedGames_;
  if (SpyfallMainPanel* main = MainPanel()) {
    main->SetStateDisplay("");
    main->HideAllStatementPanel();
    if (main->HistoryPanel) main->HistoryPanel->ClearHintLogs();
  }
  ShowCountdown(0);
  if (SpyfallResultPanel* result = ResultPanel()) {
    result->ClearWinnerPlayerSlot();
    result->ShowWinnerRole(winnerRole);
    result->SetKeywordRoleDisplay(villagerWord, spyWord);
    for (const auto& [id, info] : playerInfosDict) {
      result->AddPlayerSlot(info, ColourOf(id));
    }
  }
  Note(std::string("Spyfall winner: ") + RoleName(winnerRole) + " (villagers' word " + villagerWord + ", spies' word " +
       spyWord + "; " + roles + ")");
  BoardGameExternalManagerBase::EndGame();
}

void SpyfallGameManagerBase::GameEndEnter() {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                     FirebaseAnalyticsManager::EventCountType::EndSpyfall);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnEndGameEnter(winnerRole);
  BoardGameExternalManagerBase::GameEndEnter();
  ClearStateCountdown();
  gameResultCountdown.onStart = nullptr;
  gameResultCountdown.onUpdate = nullptr;
  gameResultCountdown.onComplete = [this] { OpenLobby(); };
  gameResultCountdown.Start(Showing(SpyfallConfigure::EndGameDuration));
}

// ---- departures

void SpyfallGameManagerBase::OnOtherPlayerLeave(const std::vector<std::string>& userIds) {
  BoardGameExternalManagerBase::OnOtherPlayerLeave(userIds);
  const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
  lv::engine::MainThreadDispatcher::Enqueue([self, userIds] {
    if (SpyfallGameManagerBase* manager = self.Get()) manager->HandleLeave(userIds).Forget();
  });
}

Task<void> SpyfallGameManagerBase::HandleLeave(std::vector<std::string> userIds) {
  const lv::core::LifetimeToken alive = AliveToken();
  for (const std::string& id : userIds) {
    if (id != LocalPlayerId) Note("Spyfall left: " + NameOf(id));
  }
  for (const std::string& id : userIds) {
    co_await CheckHostDisconnected(id);
    if (!alive) co_return;
  }
  if (State.Current() == BoardGameState::Lobby) {
    co_await HandlePlayerLeaveLobbyMode(userIds);
  } else {
    HandlePlayerLeaveGameMdoe(userIds);
  }
}

Task<void> SpyfallGameManagerBase::CheckHostDisconnected(std::string userId) {
  if (userId != HostId()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  BoardGameMatchController* controller = Controller();
  if (controller == nullptr) co_return;
  // Asks until the world names a host other than the one who left.
  while (alive && HostId() == userId) {
    const bool answered = co_await controller->UpdateHost();
    (void)answered;
    if (!alive) co_return;
    if (HostId() == userId) co_await lv::engine::Delay(std::chrono::milliseconds(200));
  }
  if (!alive) co_return;
  Note("Spyfall host: " + NameOf(HostId()) + (IsHost() ? " (this player)" : ""));
  if (IsHost()) ExecuteHostContinusePhase();
}

void SpyfallGameManagerBase::ExecuteHostContinusePhase() {
  if (State.Current() == BoardGameState::GamePlay) phaseExecutor.TryExecute();
}

Task<void> SpyfallGameManagerBase::HandlePlayerLeaveLobbyMode(std::vector<std::string> userIds) {
  if (!IsHost()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  for (const std::string& id : userIds) HostRemovePlayer(id, true);
  if (gameStartCountdown.isProcessing && !IsCanStart()) {
    co_await StopChangeToGamePlayCountdown();
    if (!alive) co_return;
  }
  co_await SendUpdateLobbyData();
}

void SpyfallGameManagerBase::HandlePlayerLeaveGameMdoe(const std::vector<std::string>& userIds) {
  for (const std::string& id : userIds) {
    disconnectedPresentTemp.push_back(id);
    CheckPlayerOutcastOnDisconnect(id);
  }
  CheckEndGameOnPlayerDisconnected().Forget();
}

void SpyfallGameManagerBase::CheckPlayerOutcastOnDisconnect(const std::string& userId) {
  SpyfallPlayerInfo* info = PlayerInfo(userId);
  if (info == nullptr || info->isOutcast || Phase() == Phase::End) return;
  SetPlayerOutcasted(userId);
  if (Phase() == Phase::OutcastResult) {
    Note("Spyfall revealed: " + NameOf(userId) + " (left)");
    RevealOnOutcastResult(userId);
  } else {
    outcastRevealTemp.push_back(userId);
  }
  OnPlayerUnexpectedOutcasted(userId);
}

void SpyfallGameManagerBase::OnPlayerUnexpectedOutcasted(const std::string&) {}

Task<void> SpyfallGameManagerBase::CheckEndGameOnPlayerDisconnected() {
  if (isEndLoop || State.Current() != BoardGameState::GamePlay) co_return;
  isEndLoop = CheckEndLoopAndUpdateWinnerRole();
  if (!isEndLoop || Phase() == Phase::End) co_return;
  ClearStateCountdown();
  if (!IsHost()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  SpyfallMessageData none;
  co_await Send(Kind::EndGameOnPlayerDisconnect, std::move(none));
  if (!alive) co_return;
  OnEndGameWithPlayerDisconnected();
}

void SpyfallGameManagerBase::OnEndGameWithPlayerDisconnected() {
  Note("Spyfall ends: a player left");
  ChangeStateWidthCountdown(Phase::End, Showing(SpyfallConfigure::ShowDisconnectedOutcastBeforEndDuration));
}

// ---- chat

Task<void> SpyfallGameManagerBase::OnSubmitChatMessage(std::string message) {
  if (message.empty()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  const std::string censored = ProfanityChecker::Censoring(message);
  SpyfallSound::Play(SfxEnum::confirm);
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(censored);
  co_await Send(Kind::ChatMessage, std::move(data));
  if (!alive) co_return;
  AddChatMessageElement(PlayerData::UserId, censored);
}

void SpyfallGameManagerBase::AddChatMessageElement(const std::string& userId, const std::string& message) {
  SpyfallSound::Play(SfxEnum::notification);
  const std::string line = NameOf(userId) + " |  : " + message;
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->chatPanel) main->chatPanel->AddMessageElement(userId, line);
  Note("Spyfall chat: " + line);
}

// ---- receive handlers

void SpyfallGameManagerBase::OnReceiveRequestUpdateLobbyDataOnPlayerJoined() {
  if (IsHost() && State.Current() == BoardGameState::Lobby) ExecuteOnPlayerJoined().Forget();
}

void SpyfallGameManagerBase::OnReceiveStartGameCountdownCommnad(const SpyfallMessageData& data) {
  const std::optional<std::string> text = TextValue(data, OperationHashKey::Value1);
  const std::optional<std::int32_t> command = text ? NumberOrName(*text, kCommandNames) : std::nullopt;
  if (!command) return;
  switch (static_cast<GameStartCountdownCommand>(*command)) {
    case GameStartCountdownCommand::Start: StartChangeToGamePlayCountdown().Forget(); break;
    case GameStartCountdownCommand::Restart: RestartChangeToGamePlayCountdown().Forget(); break;
    case GameStartCountdownCommand::Stop: StopChangeToGamePlayCountdown().Forget(); break;
    case GameStartCountdownCommand::None: break;
  }
}

void SpyfallGameManagerBase::OnReceiveUpdateLobbyData(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<std::vector<std::string>> order = ListValue(data, OperationHashKey::Value1);
  const std::optional<bj::value> infos = JsonValue(data, OperationHashKey::Value2);
  if (!order || !infos || !infos->is_object()) {
    Debug::LogWarning("Spyfall lobby data that does not read was dropped");
    return;
  }
  std::map<std::string, SpyfallPlayerInfo> records;
  try {
    for (const auto& member : infos->as_object()) {
      records[std::string(member.key())] = lv::json::Parse<SpyfallPlayerInfo>(bj::serialize(member.value()));
    }
  } catch (const std::exception& error) {
    Debug::LogWarning(std::string("Spyfall lobby data that does not read was dropped: ") + error.what());
    return;
  }
  sortingPlayerList = *order;
  playerInfosDict = std::move(records);
  RefreshPlayerSlotUi();
}

void SpyfallGameManagerBase::OnReceiveReadyStatus(const std::string& receiveUserId, const SpyfallMessageData& data) {
  const std::optional<bool> ready = MessageStateData::TryGetBool(data, OperationHashKey::Value1);
  SpyfallPlayerInfo* info = PlayerInfo(receiveUserId);
  if (!ready || info == nullptr) return;
  info->isReady = *ready;
  RefreshPlayerSlotUi();
  Note(std::string(*ready ? "Spyfall ready: " : "Spyfall not ready: ") + NameOf(receiveUserId));
  CheckStartable().Forget();
}

void SpyfallGameManagerBase::OnReceiveRequestGameStatus(const std::string& receiveUserId) {
  if (!IsHost()) return;
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(isPlaying);
  Send(Kind::SetMatchStatus, std::move(data), receiveUserId).Forget();
}

void SpyfallGameManagerBase::OnReceiveSetGameStatus(const SpyfallMessageData& data) {
  if (const std::optional<bool> playing = MessageStateData::TryGetBool(data, OperationHashKey::Value1)) isPlaying = *playing;
}

void SpyfallGameManagerBase::OnReceiveStartGame() {
  if (IsHost()) return;
  gameStartCountdown.Clear();
  BoardGameExternalManagerBase::StartGame();
}

void SpyfallGameManagerBase::OnReceiveEnterInitRole(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<bj::value> map = JsonValue(data, OperationHashKey::Value1);
  const std::optional<std::int64_t> spies = MessageStateData::TryGetInt64(data, OperationHashKey::Value2);
  if (!map || !map->is_object() || !spies) {
    Debug::LogWarning("A Spyfall deal that does not read was dropped");
    return;
  }
  std::map<std::string, SpyfallPlayerRole> roles;
  for (const auto& member : map->as_object()) {
    const std::optional<SpyfallPlayerRole> role = RoleOf(member.value());
    if (!role) {
      Debug::LogWarning("A Spyfall deal with a role that is none was dropped");
      return;
    }
    roles[std::string(member.key())] = *role;
  }
  // A deal that came before the start message starts the game first (its entry clears the records).
  if (State.Current() != BoardGameState::GamePlay) BoardGameExternalManagerBase::StartGame();
  totalSpyCount = static_cast<std::int32_t>(*spies);
  for (const auto& [id, role] : roles) {
    if (SpyfallPlayerInfo* info = PlayerInfo(id)) info->role = role;
  }
  gameLogicState.Change(Phase::InitRole);
}

void SpyfallGameManagerBase::OnReceiveEnterInitKeyword(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<std::string> villager = TextValue(data, OperationHashKey::Value1);
  const std::optional<std::string> spy = TextValue(data, OperationHashKey::Value2);
  const std::optional<std::vector<std::string>> group = ListValue(data, OperationHashKey::Value3);
  if (!villager || !spy || !group) {
    Debug::LogWarning("Spyfall keywords that do not read were dropped");
    return;
  }
  villagerWord = *villager;
  spyWord = *spy;
  spyAnswerGroup = *group;
  catagory = TextValue(data, OperationHashKey::Value4).value_or(std::string());
  gameLogicState.Change(Phase::InitKeyword);
}

void SpyfallGameManagerBase::OnReceiveEnterHintKeyword() {
  if (!IsHost()) gameLogicState.Change(Phase::HintKeyword);
}
void SpyfallGameManagerBase::OnReceiveEnterHintKeywordResult() {
  if (!IsHost()) gameLogicState.Change(Phase::HintKeywordResult);
}
void SpyfallGameManagerBase::OnReceiveEnterVote() {
  if (!IsHost()) gameLogicState.Change(Phase::Vote);
}

void SpyfallGameManagerBase::OnReceiveEnterVoteResult(const SpyfallMessageData& data) {
  if (IsHost()) return;
  std::string out = TextValue(data, OperationHashKey::Value1).value_or(std::string());
  // An outcast the game does not know is read as nobody out.
  if (!out.empty() && PlayerInfo(out) == nullptr) out.clear();
  outcastVotedPlayerId = out;
  if (!out.empty()) {
    if (const std::optional<SpyfallPlayerRole> role = RoleValue(data, OperationHashKey::Value2)) PlayerInfo(out)->role = *role;
  }
  gameLogicState.Change(Phase::VoteResult);
}

void SpyfallGameManagerBase::OnReceiveEnterOutcastResult(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<bool> endLoop = MessageStateData::TryGetBool(data, OperationHashKey::Value1);
  const std::optional<SpyfallPlayerRole> winner = RoleValue(data, OperationHashKey::Value2);
  if (!endLoop || !winner) {
    Debug::LogWarning("A Spyfall outcast result that does not read was dropped");
    return;
  }
  isEndLoop = *endLoop;
  winnerRole = *winner;
  std::string out = TextValue(data, OperationHashKey::Value3).value_or(std::string());
  if (!out.empty() && PlayerInfo(out) == nullptr) out.clear();
  outcastVotedPlayerId = out;
  gameLogicState.Change(Phase::OutcastResult);
}

void SpyfallGameManagerBase::OnReceiveEnterSpyAnswer(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<std::vector<std::string>> group = ListValue(data, OperationHashKey::Value1);
  if (!group) {
    Debug::LogWarning("Spyfall answer choices that do not read were dropped");
    return;
  }
  spyAnswerGroup = *group;
  gameLogicState.Change(Phase::SpyAnswer);
}

void SpyfallGameManagerBase::OnReceiveEnterSpyAnswerResult(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<bj::value> answers = JsonValue(data, OperationHashKey::Value1);
  const std::optional<SpyfallPlayerRole> winner = RoleValue(data, OperationHashKey::Value2);
  if (!winner || (answers && !answers->is_object())) {
    Debug::LogWarning("A Spyfall answer result that does not read was dropped");
    return;
  }
  spyAnswerSelected.clear();
  if (answers) {
    for (const auto& member : answers->as_object()) {
      if (member.value().is_string()) spyAnswerSelected[std::string(member.key())] = std::string(member.value().as_string());
    }
  }
  winnerRole = *winner;
  gameLogicState.Change(Phase::SpyAnswerResult);
}

void SpyfallGameManagerBase::OnReceiveEnterEndGameAndWinnerRole(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<SpyfallPlayerRole> winner = RoleValue(data, OperationHashKey::Value1);
  if (!winner) return;
  winnerRole = *winner;
  gameLogicState.Change(Phase::End);
}

void SpyfallGameManagerBase::OnReceiveHint(const std::string& senderUserId, const SpyfallMessageData& data) {
  const SpyfallPlayerInfo* info = PlayerInfo(senderUserId);
  if (info == nullptr || info->isOutcast) return;
  const std::optional<std::string> text = TextValue(data, OperationHashKey::Value1);
  if (!text) return;
  // One hint a player and round.
  if (playerHintedKeyword.count(senderUserId)) return;
  const std::string hint = ProfanityChecker::Censoring(*text);
  SpyfallPlayerPanel* cards = Cards();
  if (Phase() == Phase::HintKeywordResult) {
    playerHintedKeyword[senderUserId] = hint;
    Note("Spyfall hint of " + NameOf(senderUserId) + ": " + hint);
    if (cards != nullptr) cards->ShowHint(senderUserId, hint);
    AddToHistory(senderUserId, hint);
  } else if (Phase() == Phase::HintKeyword) {
    playerHintedKeyword[senderUserId] = hint;
    if (cards != nullptr) {
      if (SpyfallPlayerSlot* slot = cards->GetPlayerSlot(senderUserId)) slot->ShowSentHint();
    }
  }
}

void SpyfallGameManagerBase::OnReceiveVote(const std::string& senderUserId, const SpyfallMessageData& data) {
  // A vote counts only in the vote (on the host also when it came late, see RecountLateVote), once
  // a voter, from and for a player still in.
  if (Phase() != Phase::Vote && Phase() != Phase::VoteResult) return;
  if (votedBy_.count(senderUserId)) return;
  const std::string target = TextValue(data, OperationHashKey::Value1).value_or(std::string());
  if (!InForVote(senderUserId) || !InForVote(target)) return;
  TakeVote(senderUserId, target);
}

void SpyfallGameManagerBase::OnReceiveSpySelectAnswer(const std::string& userId, const SpyfallMessageData& data) {
  if (Phase() != Phase::SpyAnswer || userId != outcastVotedPlayerId || spyAnswerSelected.count(userId)) return;
  const std::string word = TextValue(data, OperationHashKey::Value1).value_or(std::string());
  if (std::find(spyAnswerGroup.begin(), spyAnswerGroup.end(), word) == spyAnswerGroup.end()) return;
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->spyAnswerPanel) {
    main->spyAnswerPanel->ActiveSelectMaskWithMatchesWord(word, true);
  }
  AddAndCheckAllSpySelectedWord(userId, word);
}

void SpyfallGameManagerBase::OnReceiveChatMessage(const std::string& userId, const SpyfallMessageData& data) {
  const std::optional<std::string> text = TextValue(data, OperationHashKey::Value1);
  if (!text || text->empty()) return;
  SpyfallSound::Play(SfxEnum::notification);
  AddChatMessageElement(userId, ProfanityChecker::Censoring(*text));
}

void SpyfallGameManagerBase::OnReceiveEndGameOnPlayerDisconnected() {
  if (IsHost()) return;
  OnEndGameWithPlayerDisconnected();
}

}  // namespace Lumaville

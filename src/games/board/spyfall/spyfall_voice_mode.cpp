/*
 * Runs the spoken describing phase as a loop of turns that the host drives and every client plays
 * along with. The host picks a seat, sends it and enters the turn itself, while the others enter
 * it on receiving the message; each client then runs its own countdown. When a turn ends, all
 * clients close the audio and the panel, but only the host looks for the next seat or stops the
 * step. isHintStepCompiling spans the whole step and turnRunning_ a single turn, and code that
 * resumes after an await checks the first again before going on.
 */
#include "games/board/spyfall/spyfall_voice_mode.hpp"

#include <exception>
#include <string>
#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "player/player_data.hpp"
#include "social/chat/voice_chat_manager.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;
using Phase = SpyfallGameState;
using Voice = VoiceChat::VoiceChatManager;

namespace {

// Microphone and speaker output: both closed between turns.
void OpenAudio(bool microphone, bool speaker) {
  Voice::SetActiveMicrophoneAudioInput(microphone);
  Voice::SetActiveSpeakerAudioOutput(speaker);
}

// Null while there is no main panel, so callers check the result.
SpyfallHintVoicePanel* VoicePanel() {
  SpyfallMainPanel* main = SpyfallGameManagerBase::MainPanel();
  return main != nullptr ? main->HintVoicePanel.Get() : nullptr;
}

}  // namespace

SpyfallGameManagerBase* CurrentSpyfallManager() {
  if (SpyfallGameManagerBase* text = SpyfallGameManagerTextMode::Current()) return text;
  return SpyfallGameManagerVoiceMode::Current();
}

SpyfallGameManagerVoiceMode* SpyfallGameManagerVoiceMode::Current() {
  return static_cast<SpyfallGameManagerVoiceMode*>(Instance());
}

void SpyfallGameManagerVoiceMode::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(BoardGameMatchController::SceneKey(BoardGameType::SpyfallVoiceMode), [](lv::engine::Scene&) {
    BuildSpyfallScene(BoardGameType::SpyfallVoiceMode,
                      [](lv::engine::GameObject* root) { root->AddComponent<SpyfallGameManagerVoiceMode>(); });
  });
}

// ---- the voice channel

void SpyfallGameManagerVoiceMode::InitializeEnter() { OnInitialize().Forget(); }

Task<void> SpyfallGameManagerVoiceMode::OnInitialize() {
  // Taken before the first await: the manager may be destroyed while the join is pending, and no
  // member may be touched after that.
  const lv::core::LifetimeToken alive = AliveToken();
  BoardGameMatchController* controller = Controller();
  // Without a controller the channel name is empty, JoinVoiceChatChannel returns at once and the
  // lobby still opens.
  std::string channel = controller != nullptr ? controller->MatchId() : std::string();
  co_await JoinVoiceChatChannel(std::move(channel));
  if (!alive) co_return;
  OpenAudio(false, false);
  // The lobby opens at the end of the frame's entry: only after the voice join ended either way.
  SpyfallGameManagerBase::InitializeEnter();
}

Task<void> SpyfallGameManagerVoiceMode::JoinVoiceChatChannel(std::string channel) {
  if (channel.empty()) co_return;
  std::exception_ptr failure;
  try {
    co_await Voice::LoginAndJoin(PlayerData::Name, channel);
  } catch (...) {
    failure = std::current_exception();
  }
  // The game goes on without voice.
  if (failure) Debug::LogWarning("Spyfall voice: the channel " + channel + " could not be joined; the game goes on without voice");
}

Task<void> SpyfallGameManagerVoiceMode::Quit(std::function<void()> onFinish) {
  if (Voice::IsInitialized() && Voice::IsLoggedIn()) Voice::LeaveChanel();
  co_await SpyfallGameManagerBase::Quit(std::move(onFinish));
}

void SpyfallGameManagerVoiceMode::FrameUpdate() {
  // The turn's countdown moves only through this call, on top of whatever the base updates each
  // frame.
  SpyfallGameManagerBase::FrameUpdate();
  hintStepCountdown.Update(lv::engine::Time::DeltaTime());
}

// ---- the spoken describing phase

Task<void> SpyfallGameManagerVoiceMode::HintKeywordEnter() { co_await CommandToStartHintStep(); }

// With four seats and seat 1 outcast, after = 0 gives 2 and after = 3 gives nothing; after = -1
// starts the search at seat 0. A seat whose player has no info is passed over too. The search does
// not wrap round, so each seat speaks at most once in a step.
std::optional<std::int32_t> SpyfallGameManagerVoiceMode::NextSpeakerSeat(std::int32_t after) {
  for (std::int32_t seat = after + 1; seat < static_cast<std::int32_t>(sortingPlayerList.size()); ++seat) {
    const SpyfallPlayerInfo* info = PlayerInfo(sortingPlayerList[static_cast<std::size_t>(seat)]);
    if (info != nullptr && !info->isOutcast) return seat;
  }
  return std::nullopt;
}

std::string SpyfallGameManagerVoiceMode::CurrentSpeaker() const {
  // Between turns the index still names the last seat, because the search for the next one starts
  // there; turnRunning_ is what tells a running turn from a finished one.
  if (!turnRunning_ || currentHintPlayerIndex < 0 ||
      static_cast<std::size_t>(currentHintPlayerIndex) >= sortingPlayerList.size()) {
    return {};
  }
  return sortingPlayerList[static_cast<std::size_t>(currentHintPlayerIndex)];
}

bool SpyfallGameManagerVoiceMode::IsLocalTurn() const {
  // The empty check matters because CurrentSpeaker returns an empty string between turns, which an
  // unset local id would match.
  return !LocalPlayerId.empty() && CurrentSpeaker() == LocalPlayerId;
}

Task<void> SpyfallGameManagerVoiceMode::CommandToStartHintStep() {
  const lv::core::LifetimeToken alive = AliveToken();
  // The host announces the phase before resetting its own state. A non-host does only the reset
  // below and then waits for the first turn message.
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(Phase::HintKeyword));
    co_await Send(SpyfallClientMessage::EnterHintKeyword, std::move(data));
    if (!alive) co_return;
  }
  isHintStepCompiling = true;
  turnRunning_ = false;
  playerHintedKeyword.clear();
  phaseExecutor.ClearAllAction();
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->HistoryPanel) main->HistoryPanel->ClearHintedInRoundId();
  Note("Spyfall: describe your keyword aloud, one at a time");
  if (!IsHost()) co_return;
  const std::optional<std::int32_t> first = NextSpeakerSeat(-1);
  // With nobody left to speak, the step stops at once and the vote countdown starts.
  if (!first) {
    co_await CommandToStopHintStep();
    co_return;
  }
  currentHintPlayerIndex = *first;
  currentHintPlayerId = sortingPlayerList[static_cast<std::size_t>(*first)];
  co_await SendActiveHintStep();
  // The phase can be left while the message is being sent, and HintKeywordExit clears the flag;
  // without this check a turn would start in a later phase.
  if (!alive || !isHintStepCompiling) co_return;
  ActiveHintStepEnter();
}

void SpyfallGameManagerVoiceMode::ActiveHintStepEnter() {
  // Closed first, so that a seat out of range leaves the microphone and the speaker shut.
  OpenAudio(false, false);
  if (currentHintPlayerIndex < 0 || static_cast<std::size_t>(currentHintPlayerIndex) >= sortingPlayerList.size()) {
    Debug::LogWarning("Spyfall voice: no seat " + std::to_string(currentHintPlayerIndex) + " for the turn");
    return;
  }
  const std::string speaker = sortingPlayerList[static_cast<std::size_t>(currentHintPlayerIndex)];
  turnRunning_ = true;
  const lv::engine::Color colour = ColourOf(speaker);
  const std::string name = NameOf(speaker);
  const bool local = speaker == LocalPlayerId;
  if (SpyfallHintVoicePanel* panel = VoicePanel()) {
    panel->Open();
    panel->SetInfo(GetLocalRoleKeyword());
    // The panel belongs to the scene's UI and keeps this callback, so it holds a lifetime pointer
    // instead of a bare this; a tap after the manager has gone does nothing.
    const lv::core::LifetimePtr<SpyfallGameManagerVoiceMode> self(this, AliveToken());
    panel->onFinishHint = [self] {
      if (SpyfallGameManagerVoiceMode* manager = self.Get()) manager->OnPlayerFinishHint().Forget();
    };
    if (local) {
      panel->ShowLocalPlayerDisplay(name, colour);
    } else {
      panel->ShowOtherPlayerDisplay(speaker, name, colour);
    }
  }
  // The speaker gets microphone on and speaker off, every other client the reverse.
  OpenAudio(local, !local);
  Note("Spyfall voice turn: " + name + (local ? " (this player)" : ""));
  // The countdown is a member of this manager, so its callbacks capture this directly.
  hintStepCountdown.onComplete = [this] { OnHintStepCoutdownCompleted().Forget(); };
  hintStepCountdown.onUpdate = [this](float remaining) { ShowCountdown(remaining); };
  hintStepCountdown.Start(SpyfallConfigure::WaitForVoiceHintStep);
}

Task<void> SpyfallGameManagerVoiceMode::OnPlayerFinishHint() {
  // A tap that comes when the local turn is already over is ignored.
  if (!IsLocalTurn()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  co_await SetFinishHint();
  if (!alive) co_return;
  hintStepCountdown.ForceComplete();
}

// Leaves isHintStepCompiling and currentHintPlayerIndex alone, since the host reads both
// afterwards to find the next seat.
void SpyfallGameManagerVoiceMode::ClearCurrentHintStep() {
  OpenAudio(false, false);
  turnRunning_ = false;
  hintStepCountdown.Clear();
  ShowCountdown(0);
  CloseVoicePanel();
}

void SpyfallGameManagerVoiceMode::CloseVoicePanel() {
  SpyfallHintVoicePanel* panel = VoicePanel();
  if (panel == nullptr) return;
  // Dropped even if the panel is already hidden, so no later tap reaches a turn that has ended.
  panel->onFinishHint = nullptr;
  if (panel->gameObject()->activeSelf()) panel->Close();
}

Task<void> SpyfallGameManagerVoiceMode::OnHintStepCoutdownCompleted() {
  ClearCurrentHintStep();
  // Other clients stop here and wait for the host's next message.
  if (!IsHost() || !isHintStepCompiling) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  const std::optional<std::int32_t> next = NextSpeakerSeat(currentHintPlayerIndex);
  if (!next) {
    co_await CommandToStopHintStep();
    co_return;
  }
  // Set before the pause but sent only after it. If seat 0 has finished and seat 2 is next, the
  // other clients still hold 0 during the pause, so a new host searching from its own index finds
  // seat 2 again.
  currentHintPlayerIndex = *next;
  currentHintPlayerId = sortingPlayerList[static_cast<std::size_t>(*next)];
  co_await lv::engine::Delay(kTurnPauseMs);
  if (!alive || !isHintStepCompiling) co_return;
  // A host that left in the pause hands the loop to the new one (ExecuteHostContinusePhase).
  if (!IsHost()) co_return;
  co_await SendActiveHintStep();
  if (!alive || !isHintStepCompiling) co_return;
  ActiveHintStepEnter();
}

Task<void> SpyfallGameManagerVoiceMode::CommandToStopHintStep() {
  // Makes a second stop harmless: the vote countdown is started only while the step is still
  // running.
  if (!isHintStepCompiling) co_return;
  if (IsHost()) {
    const lv::core::LifetimeToken alive = AliveToken();
    co_await SendToStopHintStep();
    if (!alive || !isHintStepCompiling) co_return;
  }
  // Cleared before the vote countdown starts, so a host change during that countdown takes the
  // base's path in ExecuteHostContinusePhase.
  isHintStepCompiling = false;
  Note("Spyfall: every turn spoken, the vote follows");
  ChangeStateWidthCountdown(Phase::Vote, Showing(kVoteCountdown));
}

void SpyfallGameManagerVoiceMode::HintKeywordExit() {
  // Cleared first, so that a coroutine still waiting in a pause or a send gives up when it
  // resumes.
  isHintStepCompiling = false;
  ClearStateCountdown();
  if (SpyfallPlayerPanel* cards = Cards()) cards->HideAllSentHintMark();
  ClearCurrentHintStep();
}

// ---- the sends

Task<void> SpyfallGameManagerVoiceMode::SendActiveHintStep() {
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(currentHintPlayerIndex));
  data[OperationHashKey::Value2] = MatchValue::Of(currentHintPlayerId);
  co_await Send(SpyfallClientMessage::ActiveHintStepVoiceMode, std::move(data));
}

Task<void> SpyfallGameManagerVoiceMode::SetFinishHint() {
  SpyfallMessageData none;
  co_await Send(SpyfallClientMessage::FinishVoiceHint, std::move(none));
}

Task<void> SpyfallGameManagerVoiceMode::SendToStopHintStep() {
  SpyfallMessageData none;
  co_await Send(SpyfallClientMessage::StopHintStepVoiceMode, std::move(none));
}

// ---- what the host and the speaker send

void SpyfallGameManagerVoiceMode::OnReceiveActiveVoiceHintStep(const SpyfallMessageData& data) {
  const auto seat = data.find(OperationHashKey::Value1);
  const std::optional<std::int64_t> index = seat != data.end() ? seat->second.AsInt64() : std::nullopt;
  const std::optional<std::string> id = MessageStateData::TryGetText(data, OperationHashKey::Value2);
  // With six seats, indices 0 to 5 pass. The speaker is later read from the seat, not from the id,
  // but a message lacking either is dropped.
  if (!index || !id || *index < 0 || *index >= static_cast<std::int64_t>(sortingPlayerList.size())) {
    Debug::LogWarning("Spyfall voice: a turn without its seat or player was dropped");
    return;
  }
  if (Phase() != Phase::HintKeyword) {
    Debug::LogWarning("Spyfall voice: a turn outside the describing phase was dropped");
    return;
  }
  currentHintPlayerIndex = static_cast<std::int32_t>(*index);
  currentHintPlayerId = *id;
  // Without this, the guard in CommandToStopHintStep would ignore the host's later stop on a
  // client that had not set the flag itself.
  isHintStepCompiling = true;
  ActiveHintStepEnter();
}

void SpyfallGameManagerVoiceMode::OnReceiveStopVoiceHintStep(const SpyfallMessageData&) {
  CommandToStopHintStep().Forget();
}

// ExecuteMessage has already matched the sender with the running speaker.
void SpyfallGameManagerVoiceMode::OnReceiveFinishVoiceHint() { hintStepCountdown.ForceComplete(); }

// ---- departures and host changes

void SpyfallGameManagerVoiceMode::OnPlayerUnexpectedOutcasted(const std::string& userId) {
  SpyfallGameManagerBase::OnPlayerUnexpectedOutcasted(userId);
  // A speaker who drops out would otherwise hold the turn until its time ran out. Between turns
  // CurrentSpeaker is empty and nothing needs ending, as NextSpeakerSeat skips outcast players.
  if (isHintStepCompiling && !userId.empty() && userId == CurrentSpeaker()) hintStepCountdown.ForceComplete();
}

void SpyfallGameManagerVoiceMode::OnEndGameWithPlayerDisconnected() {
  SpyfallGameManagerBase::OnEndGameWithPlayerDisconnected();
  if (!isHintStepCompiling) return;
  // Cleared before the turn is torn down, so the host's pending coroutine does not begin another
  // one.
  isHintStepCompiling = false;
  ClearCurrentHintStep();
}

void SpyfallGameManagerVoiceMode::ExecuteHostContinusePhase() {
  // Outside the spoken step, which includes the countdown to the vote, the base decides how a new
  // host carries on.
  if (!isHintStepCompiling) {
    SpyfallGameManagerBase::ExecuteHostContinusePhase();
    return;
  }
  // In a turn every client counts it down, and the new host passes it on when it ends. Between two
  // turns (the old host left in the pause) nobody would: the new host goes on from the last seat.
  if (!turnRunning_ && IsHost()) OnHintStepCoutdownCompleted().Forget();
}

// ---- the messager

void SpyfallPlayerMessagerVoiceMode::OnJoin() {
  SpyfallGameManagerVoiceMode* manager = SpyfallGameManagerVoiceMode::Current();
  if (!IsLocalPlayer() || manager == nullptr || manager->IsHost()) return;
  RequestSpyfallLobby([]() -> SpyfallGameManagerBase* { return SpyfallGameManagerVoiceMode::Current(); }).Forget();
}

void SpyfallPlayerMessagerVoiceMode::ExecuteMessage(SpyfallClientMessage type, const SpyfallMessageData& data) {
  // The common dispatch sees every message first; the switch below acts on the three voice kinds
  // only.
  SpyfallPlayerMessager::ExecuteMessage(type, data);
  SpyfallGameManagerVoiceMode* manager = SpyfallGameManagerVoiceMode::Current();
  if (manager == nullptr) return;
  const std::string& sender = UserId();
  switch (type) {
    case SpyfallClientMessage::ActiveHintStepVoiceMode:
    case SpyfallClientMessage::StopHintStepVoiceMode:
      // Dropped (and logged) by the common dispatch when not from the host.
      if (!manager->IsCurrentHost(sender)) return;
      if (type == SpyfallClientMessage::ActiveHintStepVoiceMode) {
        manager->OnReceiveActiveVoiceHintStep(data);
      } else {
        manager->OnReceiveStopVoiceHintStep(data);
      }
      break;
    case SpyfallClientMessage::FinishVoiceHint:
      // A finish that arrives after the turn ran out finds CurrentSpeaker empty and is dropped.
      // The separate empty test keeps a sender without an id from matching that empty string.
      if (sender.empty() || sender != manager->CurrentSpeaker()) {
        Debug::LogWarning("Spyfall voice: a finish from " + sender + ", who is not speaking, was dropped");
        return;
      }
      manager->OnReceiveFinishVoiceHint();
      break;
    default: break;
  }
}

}  // namespace Lumaville

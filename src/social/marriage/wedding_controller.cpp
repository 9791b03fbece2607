/*
 * Runs a wedding ceremony across the clients of a match with messages that carry a step number.
 * One spouse asks and the other accepts, then both walk to their places. When the partner reports
 * ready, the requester's client sends the start to the other players and alone steps through the
 * dialogue lines, while the other clients play what they receive. After the last line each client
 * shows the effects, and the requester asks the server for the next step. Waiting tasks compare
 * arrivals_ with the value they began with, so nothing from an earlier wedding acts on a later
 * one.
 */
#include "social/marriage/wedding_controller.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "ui/widgets/ui_confirmation_controller.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "base/exception_text.hpp"
#include "base/format.hpp"
#include "data/game_database.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "data/wedding_dialogue_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/chat_records.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "protocol/marriage_records.hpp"
#include "protocol/op_code_const.hpp"
#include "social/chat/chat_record_notice.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/marriage_town.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/camera_follow.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/npc_character.hpp"
#include "world/player_character.hpp"
#include "world/travel_controller.hpp"
#include "world/level/level_room.hpp"

namespace Lumaville {

namespace {

// Only the couple's cameras are zoomed to this, once the ceremony starts and the priest is found.
constexpr float kOwnerZoom = 4.5f;
// Seconds, while the two delays below are milliseconds.
constexpr float kPriestBubbleSeconds = 5;
constexpr std::int64_t kFirstLineDelayMs = 1000;
// How long the closing effects stand before the ceremony is cleared and the requester sends its
// request to the server.
constexpr std::int64_t kEffectsMs = 5000;

std::string PartnerId() { return MarriageManager::playerMarry().PartnerUid; }

// Accepts only text that is a number to its end: "3" gives 3, while "3x" stops after one of two
// characters and gives none. Empty or overflowing text makes stoi throw and gives none too. The
// range of the steps is checked by ExecuteWeddingCeremony.
std::optional<std::int32_t> StateOf(const MatchData& data) {
  const std::optional<std::string> text = MessageStateData::TryGetText(data, OperationHashKey::State);
  if (!text) return std::nullopt;
  try {
    std::size_t used = 0;
    const int value = std::stoi(*text, &used);
    if (used != text->size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

MatchData StateData(WeddingResponseType state) {
  MatchData data;
  data.emplace(OperationHashKey::State, MatchValue::Of(static_cast<std::int64_t>(state)));
  return data;
}

// The recipients of a broadcast, each id once and never the local player, who runs the same step
// directly after sending. Without a character manager the list is empty and a broadcast sends
// nothing.
std::vector<std::string> OtherPlayers() {
  std::vector<std::string> ids;
  const MainGameCharacterManager* characters = MarriageTown::Characters();
  if (characters == nullptr) return ids;
  for (const auto& [name, userId] : characters->GetActiveUser(false)) {
    if (userId != PlayerData::UserId && std::find(ids.begin(), ids.end(), userId) == ids.end()) ids.push_back(userId);
  }
  return ids;
}

// Null means the player has no active character here, which IsPartnerPresent takes as an owner
// being absent. The local player is asked for separately, through MainCharacter.
PlayerCharacter* CharacterOf(const std::string& userId) {
  MainGameCharacterManager* characters = MarriageTown::Characters();
  if (characters == nullptr) return nullptr;
  if (userId == PlayerData::UserId) return characters->MainCharacter();
  PlayerCharacter* character = nullptr;
  return characters->TryGetActiveCharacter(userId, character) ? character : nullptr;
}

CameraFollow* FollowCamera() {
  const MainSceneDoors* mainScene = MarriageTown::MainScene();
  return mainScene == nullptr ? nullptr : mainScene->FollowCamera();
}

Segment* CurrentSegment() {
  LevelController* level = MarriageTown::Level();
  return level == nullptr ? nullptr : level->CurrentSegment();
}

// Gives the first spawn point with this id. No level, no list or no match gives none, and the walk
// then counts as ended at once.
std::optional<lv::engine::Vector3> SpawnPointPosition(std::int32_t pointId) {
  LevelController* level = MarriageTown::Level();
  if (level == nullptr || level->LevelSpawnPoint.SpawnPointList == nullptr) return std::nullopt;
  for (const auto& point : *level->LevelSpawnPoint.SpawnPointList) {
    if (PlayerSpawnPoint* spawn = point.Get(); spawn != nullptr && spawn->pointId == pointId) {
      return spawn->transform()->position();
    }
  }
  return std::nullopt;
}

// A missing key gives none silently, a value that does not parse gives none with a warning. The
// exception stops here, so a malformed line from another client costs that line only.
template <class T>
std::optional<T> ParseValue(const MatchData& data, OperationHashKey key) {
  const std::optional<std::string> text = MessageStateData::TryGetText(data, key);
  if (!text) return std::nullopt;
  try {
    return lv::json::Parse<T>(*text);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("A wedding line that does not read was dropped: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace

// ---- arriving and leaving

void WeddingController::Init(WeddingMatchInfo data) {
  // The info is replaced first because CheckPermissionForWedding reads its owners. All flags are
  // lowered before the leave handler is subscribed again, so an owner's leaving is judged by this
  // wedding's state alone.
  weddingMatchInfo = std::move(data);
  isTravelToParty = false;
  isYourSelfReady = false;
  isPartnerReady = false;
  isCeremonyStarted = false;
  isCeremonyFinished = false;
  // A cancel left over from an earlier wedding would stop this one's first line.
  isCancel = false;
  spouseDics.clear();
  isRequesting_ = false;
  // From here on, every task that noted the old count before a wait sees a difference and ends
  // without touching the new wedding.
  ++arrivals_;
  OnMainPlayerJoinWeddingMatch();
}

void WeddingController::OnMainPlayerJoinWeddingMatch() {
  MatchPlayerManager::gameMode = GameMode::FeatureEventGame;
  // The old subscription goes before the match is looked up, so with no match the handler of the
  // previous one does not stay behind.
  userLeave_ = lv::ScopedConnection();
  MainGameMatchManager* match = MarriageTown::Match();
  if (match == nullptr) return;
  // The handler captures this, so it first asks the token whether the controller still exists.
  const lv::core::LifetimeToken alive = AliveToken();
  userLeave_ = match->MatchPlayerManager().JoinLeaveMatch().OnUserLeave.Add(
      [this, alive](const std::vector<std::string>& userIds) {
        if (alive) OnUserLeaveMatch(userIds);
      });
}

// Judged by the current zone, so it must run while that is still the wedding or party zone. In any
// other zone the game mode and the subscription stay as they are.
void WeddingController::OnMainPlayerLeaveWeddingMatch() {
  const std::string& zone = TravelController::CurrentZoneId();
  if (zone == WeddingConfig::WeddingZoneId || zone == WeddingConfig::PartyZoneId) OnLeaveCeremony();
}

// Undoes OnMainPlayerJoinWeddingMatch only. The match info is kept, so the owners can still be
// asked for until the next Init.
void WeddingController::OnLeaveCeremony() {
  MatchPlayerManager::gameMode = GameMode::MainGame;
  userLeave_ = lv::ScopedConnection();
}

// Tells the couple from the guests, for the local player as well as for senders of messages.
// Before the first Init nobody is an owner.
bool WeddingController::CheckPermissionForWedding(const std::string& userId) const {
  if (!weddingMatchInfo || userId.empty()) return false;
  const std::vector<std::string>& owners = weddingMatchInfo->owners;
  return std::find(owners.begin(), owners.end(), userId) != owners.end();
}

// True only on the client that asked for the ceremony, and only once SetupSpouseData has filled
// the table. It stays true after the ceremony is cleared, since clearing leaves the table alone;
// FinishWeddingCuremony relies on that.
bool WeddingController::IsRequester() const {
  const auto first = spouseDics.find(SpouseOrder01_Key);
  return first != spouseDics.end() && first->second.id == PlayerData::UserId;
}

// ---- messages

void WeddingController::ExecuteWeddingCeremony(const MessageStateData& message) {
  // Unreadable steps and numbers outside 0 to 5 are dropped without a log, before the cast to the
  // enum below.
  const std::optional<std::int32_t> state = StateOf(message.data);
  if (!state || *state < 0 || *state > static_cast<std::int32_t>(WeddingResponseType::FinishedCeremony)) return;
  const std::string sender = message.SenderUserId.value_or(std::string());
  // The sender has already run its own step locally, so an echo of its message would run it twice.
  if (sender.empty() || sender == PlayerData::UserId) return;
  const bool fromPartner = sender == PartnerId();
  // Steps 0 to 2 are agreed between the two spouses, so they must come from the local player's
  // partner. Steps 3 to 5 go to everyone and may come from either owner. For example, a guest's
  // step 4 is dropped with a warning, and so is a step 1 that reaches a guest, whose partner is
  // not the sender.
  if (*state <= static_cast<std::int32_t>(WeddingResponseType::PreparedToBeginCeremony) ? !fromPartner
                                                                                      : !CheckPermissionForWedding(sender)) {
    lv::engine::Debug::LogWarning("A wedding step " + std::to_string(*state) + " from " + sender +
                                  ", who may not send it, was dropped");
    return;
  }
  switch (static_cast<WeddingResponseType>(*state)) {
    case WeddingResponseType::RequestBeginCeremony: OnReceiveRequestWeddingCeremony(sender); return;
    case WeddingResponseType::AcceptedBeginCeremony: OnReceiveAccaptBeginWeddingCeremony(sender); return;
    case WeddingResponseType::PreparedToBeginCeremony: OnReceivePrepareBeginWedding(); return;
    case WeddingResponseType::StartWeddingCeremony: StartWeddingCuremony(); return;
    case WeddingResponseType::DialogueWeddingCeremony: PlayDialogue(message.data); return;
    case WeddingResponseType::FinishedCeremony: FinishWeddingCuremony().Forget(); return;
  }
}

// For the steps that concern the couple alone. Without a partner nothing is sent.
lv::engine::Task<void> WeddingController::SendMessageToClient(WeddingResponseType state) {
  const std::string partner = PartnerId();
  if (partner.empty()) co_return;
  MatchData data = StateData(state);
  co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::WeddingCeremony, std::move(data), partner,
                                                     std::string());
}

lv::engine::Task<void> WeddingController::SendMessageToAllClient(MatchData data) {
  // The recipients are fixed when the sending begins, and the messages go out one after another.
  // The task ends after the last one, so a caller that awaits it acts locally only after the
  // others were sent to.
  for (const std::string& userId : OtherPlayers()) {
    // Each send takes its data by move, so every recipient needs a copy of its own.
    MatchData copy = data;
    co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::WeddingCeremony, std::move(copy), userId,
                                                       std::string());
  }
}

lv::engine::Task<void> WeddingController::SendStateToAllClient(WeddingResponseType state) {
  MatchData data = StateData(state);
  co_await SendMessageToAllClient(std::move(data));
}

// Goes out as a client request under an op code, unlike the ceremony steps, which are addressed to
// single players. The payload names the partner.
lv::engine::Task<void> WeddingController::SendMessageOpcode(std::int32_t opCodeConst) {
  MarryProposal payload;
  payload.toUid = PartnerId();
  std::string text = lv::json::WriteText(payload);
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, opCodeConst, std::move(text),
                                                                   std::string());
  static_cast<void>(sent);
}

// ---- the request and the walk to the altar

void WeddingController::RequestBeginCeremony() {
  const std::string partner = PartnerId();
  if (partner.empty()) return;
  // Not awaited, so the waiting row appears without waiting for the network.
  SendMessageToClient(WeddingResponseType::RequestBeginCeremony).Forget();
  UIConfirmProperty property;
  property.keyword = ConfirmationType::SendInvitation;
  // OnReceiveAccaptBeginWeddingCeremony ends this row by the same keyword, feature and partner id.
  // Changing one of them here alone would leave the row waiting out its 30 seconds.
  property.featureType = FeatureType::wedding;
  property.targetId = partner;
  property.message = LocalizationSystem::GetText("begin_wedding_ceremony");
  property.duration = static_cast<float>(MarriageManager::WaitingResponeDuration);
  ConfirmationNotificationManager::Instance().CreateUIWaittingResponse(property, {FeatureType::wedding});
  // The row's overlay goes once the request is out: nothing answers a ceremony's request itself.
  ConfirmationNotificationManager::Instance().OnSendConfirmRequestComplete();
}

// Runs on the partner's client. Nothing moves or opens until the player accepts, and no answer is
// sent from here without that accept.
void WeddingController::OnReceiveRequestWeddingCeremony(const std::string& sender) {
  UIConfirmProperty property;
  property.keyword = ConfirmationType::SendConfirmation;
  property.featureType = FeatureType::wedding;
  property.senderId = sender;
  property.message = LocalizationSystem::GetText("alert_begin_wedding_ceremony");
  property.duration = static_cast<float>(MarriageManager::WaitingConfirmDuration);
  const lv::core::LifetimeToken alive = AliveToken();
  ConfirmationNotificationManager::Instance().CreateUIWaittingConfirm(
      property,
      [this, alive](UIConfirmationElement*) {
        if (!alive) return;
        EnableWeddingCeremonyEvent(true);
        // Sent before the walk starts, because the end of the walk sends PreparedToBeginCeremony.
        // With no place to walk to, that happens within the next call.
        SendMessageToClient(WeddingResponseType::AcceptedBeginCeremony).Forget();
        MoveCharacterToWeddingPoisiotion(WeddingConfig::WeddingPosition_2);
      },
      {FeatureType::wedding});
}

void WeddingController::OnReceiveAccaptBeginWeddingCeremony(const std::string& sender) {
  // Set before anything else: the walk can end at once, while the spouse table is still empty and
  // IsRequester is false. Without this flag, OnTriggerCeremonyPosition would take this client for
  // the partner's and send a readiness message instead of noting its own.
  isRequesting_ = true;
  EnableWeddingCeremonyEvent(true);
  SetupSpouseData().Forget();
  ConfirmationNotificationManager::Instance().OnReceiveRequestAccepted(ConfirmationType::SendInvitation,
                                                                      FeatureType::wedding, sender);
  MoveCharacterToWeddingPoisiotion(WeddingConfig::WeddingPosition_1);
}

lv::engine::Task<void> WeddingController::SetupSpouseData() {
  // An empty table makes IsRequester false, which holds the start back until the partner's name
  // has come in or failed.
  spouseDics.clear();
  const std::string partner = PartnerId();
  const lv::core::LifetimeToken alive = AliveToken();
  const int wedding = arrivals_;
  std::string name;
  std::exception_ptr failure;
  try {
    name = co_await NetworkService::GetUserDisplayNameFromUserId(partner);
  } catch (const lv::engine::OperationCanceled&) {
    // A cancelled task must end as cancelled. The handler below would turn it into a missing name
    // and carry on.
    throw;
  } catch (...) {
    // Only kept here and logged after the check for a left wedding. A failed lookup does not stop
    // the ceremony: the partner's entry gets its id and an empty name.
    failure = std::current_exception();
  }
  // The name of a wedding the player has left since fills no table of the next.
  if (!alive || wedding != arrivals_) co_return;
  if (failure) lv::engine::Debug::LogWarning("The partner's name is not known: " + lv::DescribeException(failure, "unknown error"));
  // Order 01 is the spouse who asked, order 02 the one who accepted. The dialogue lines, the
  // facing and the notice all follow this order.
  AddSpouseData(SpouseOrder01_Key, PlayerData::UserId, PlayerData::Name);
  AddSpouseData(SpouseOrder02_Key, partner, std::move(name));
  // A walk that ended before the partner's name came in is this owner's readiness all the same.
  IsPrepareToBeginWeddingCeremony().Forget();
}

void WeddingController::AddSpouseData(std::string_view key, std::string userId, std::string name) {
  spouseDics[std::string(key)] = SpouseInfo{std::move(userId), std::move(name)};
}

void WeddingController::EnableWeddingCeremonyEvent(bool isBegin) {
  SceneNavigator* navigator = MarriageTown::Navigator();
  if (navigator == nullptr) return;
  if (isBegin) {
    navigator->GoToNode(Node::WeddingCeremony, nullptr);
    return;
  }
  // Closes the panels only while the ceremony's node is the current one, so whatever else the
  // player has open stays. The stack is tested first, so the current node is not asked for on an
  // empty one.
  if (!navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::WeddingCeremony) {
    SceneNavigator::ClearAllPanel();
  }
}

void WeddingController::MoveCharacterToWeddingPoisiotion(std::int32_t positionNumber) {
  Character* self = MainCharacterControl::MainGameCharacter();
  CharacterControl* control = self != nullptr ? self->Control() : nullptr;
  const std::optional<lv::engine::Vector3> target = SpawnPointPosition(positionNumber);
  if (control == nullptr || !target) {
    lv::engine::Debug::LogWarning("No place " + std::to_string(positionNumber) + " to walk to in the wedding");
    // A missing character or place still counts as the end of the walk. Otherwise this spouse
    // would never become ready and the ceremony could not start.
    OnTriggerCeremonyPosition(false);
    return;
  }
  const lv::core::LifetimeToken alive = AliveToken();
  control->MoveToPosition(*target, nullptr, [this, alive](bool arrived) {
    if (alive) OnTriggerCeremonyPosition(arrived);
  }, std::nullopt, false);
}

void WeddingController::OnTriggerCeremonyPosition(bool arrived) {
  // A walk that was cut short makes the spouse ready just like one that arrived.
  static_cast<void>(arrived);
  if (isCeremonyFinished) return;
  // The requesting owner is ready once its walk ends, also while the spouse table is still
  // being filled (the start waits for the table).
  if (isRequesting_ || IsRequester()) {
    isYourSelfReady = true;
    IsPrepareToBeginWeddingCeremony().Forget();
    return;
  }
  // The accepting spouse keeps no readiness of its own. It reports to the requester, whose client
  // decides on the start.
  SendMessageToClient(WeddingResponseType::PreparedToBeginCeremony).Forget();
}

void WeddingController::OnReceivePrepareBeginWedding() {
  // Once the ceremony runs, a late or repeated readiness changes nothing.
  if (isCeremonyStarted) return;
  isPartnerReady = true;
  IsPrepareToBeginWeddingCeremony().Forget();
}

lv::engine::Task<void> WeddingController::IsPrepareToBeginWeddingCeremony() {
  // Called after each of the three things the start waits for: the filled table, the own walk and
  // the partner's message. They may come in any order, and the call that finds all of them done
  // goes on.
  if (!isPartnerReady || !isYourSelfReady || !IsRequester() || isCeremonyStarted) co_return;
  // Marked at once: a second readiness while the start is being sent starts nothing more.
  isCeremonyStarted = true;
  const lv::core::LifetimeToken alive = AliveToken();
  const int wedding = arrivals_;
  co_await SendStateToAllClient(WeddingResponseType::StartWeddingCeremony);
  // The token is asked first, since arrivals_ is a member and may be read only while the
  // controller exists.
  if (!alive || wedding != arrivals_) co_return;
  // StartWeddingCuremony returns at once while this flag is up, so the mark is taken down right
  // before the call. Nothing is awaited in between, so no second start can slip in.
  isCeremonyStarted = false;
  StartWeddingCuremony();
  // Only this client runs the line loop. The others get each line by message.
  PlayBubbleDialogeWeddingEvent().Forget();
}

// ---- the ceremony

NpcCharacter* WeddingController::Priest() {
  // The room is searched only when the cached handle no longer gives a priest. Callers must take
  // null: the ceremony then goes on without the priest's bubbles, the owners' camera move and the
  // effects.
  if (NpcCharacter* cached = npcPriest.Get()) return cached;
  LevelController* level = MarriageTown::Level();
  if (level == nullptr) return nullptr;
  for (NpcCharacter* npc : level->Room().Npcs()) {
    if (npc != nullptr && npc->npcId() == Priest_Npc) {
      npcPriest = npc;
      return npc;
    }
  }
  return nullptr;
}

void WeddingController::StartWeddingCuremony() {
  // A repeated start message does nothing.
  if (isCeremonyStarted) return;
  isCeremonyStarted = true;
  NpcCharacter* priest = Priest();
  if (priest != nullptr) priest->EnableNpcEventDialoge(true);
  // The same ownership test stands in SetupCameraFollow, but here it also covers the zoom, so a
  // guest's camera keeps both its target and its zoom.
  if (CheckPermissionForWedding(PlayerData::UserId) && priest != nullptr) {
    SetupCameraFollow(true);
    if (CameraFollow* camera = FollowCamera()) camera->CameraZoomOutLerp(kOwnerZoom, 1);
  }
}

void WeddingController::SetupCameraFollow(bool onPriest) {
  if (!CheckPermissionForWedding(PlayerData::UserId)) return;
  CameraFollow* camera = FollowCamera();
  Segment* segment = CurrentSegment();
  if (camera == nullptr || segment == nullptr) return;
  if (onPriest) {
    if (NpcCharacter* priest = Priest()) camera->Init(priest->transform());
    return;
  }
  // Back to the player's own character, now with the segment, which following the priest does not
  // take.
  if (Character* self = MainCharacterControl::MainGameCharacter()) camera->Init(self, segment);
}

bool WeddingController::IsPartnerPresent() const {
  if (!weddingMatchInfo) return false;
  for (const std::string& owner : weddingMatchInfo->owners) {
    // Both owners must have a character here, so the local one counts as well as the partner.
    if (CharacterOf(owner) == nullptr) return false;
  }
  return true;
}

lv::engine::Task<void> WeddingController::PlayBubbleDialogeWeddingEvent() {
  if (isCeremonyFinished) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  // The ceremony belongs to the wedding it started in: once the player has arrived in a wedding
  // again, it sends and shows nothing more.
  const int wedding = arrivals_;
  const auto left = [this, wedding] { return wedding != arrivals_; };
  // One second between the start and the first line.
  co_await lv::engine::Delay(kFirstLineDelayMs);
  if (!alive || left()) co_return;
  // The task's own list, which lasts through the waits between the lines.
  std::vector<DialogueWeddingData> lines;
  lines = MarriageTown::Database().WeddingDialogueDataContainer().DialogueList();
  for (const DialogueWeddingData& line : lines) {
    // Asked before each line, so a spouse who leaves during a line ends the ceremony when that
    // line's time is up. The remaining lines and the finish are then not sent.
    if (!IsPartnerPresent() || isCancel) {
      isCancel = true;
      ClearWeddingCuremony();
      ShowMessage("spouse_leave_ceremony");
      co_return;
    }
    co_await SendPlayDialogueMessage(line);
    if (!alive || left()) co_return;
    // Seconds to milliseconds: a duration of 3 waits 3000 ms, counted from when the line has been
    // sent to everyone.
    co_await lv::engine::Delay(static_cast<std::int64_t>(line.duration) * 1000);
    if (!alive || left()) co_return;
  }
  // The others are told first, then this client finishes by itself, as a broadcast leaves out its
  // sender.
  co_await SendStateToAllClient(WeddingResponseType::FinishedCeremony);
  if (!alive || left()) co_return;
  FinishWeddingCuremony().Forget();
}

lv::engine::Task<void> WeddingController::SendPlayDialogueMessage(DialogueWeddingData line) {
  MatchData data = StateData(WeddingResponseType::DialogueWeddingCeremony);
  // Stands in for a spouse missing from the table. PlayDialogue drops a line unless all three
  // values parse, so an empty record is sent rather than none.
  const SpouseInfo none;
  const auto first = spouseDics.find(SpouseOrder01_Key);
  const auto second = spouseDics.find(SpouseOrder02_Key);
  data.emplace(OperationHashKey::Value1, MatchValue::Of(lv::json::WriteText(line)));
  // Both spouses travel with every line, because only the requester's client has the table. The
  // receivers take ids and names from the message.
  data.emplace(OperationHashKey::Value2, MatchValue::Of(lv::json::WriteText(first != spouseDics.end() ? first->second : none)));
  data.emplace(OperationHashKey::Value3,
               MatchValue::Of(lv::json::WriteText(second != spouseDics.end() ? second->second : none)));
  const lv::core::LifetimeToken alive = AliveToken();
  const int wedding = arrivals_;
  // A copy is given away and the original kept, so this client plays the same data through the
  // same path as the receivers.
  MatchData sent = data;
  co_await SendMessageToAllClient(std::move(sent));
  if (!alive || wedding != arrivals_) co_return;
  ++sentLines_;
  PlayDialogue(data);
}

void WeddingController::PlayDialogue(const MatchData& data) {
  // A client that gets a line without having seen the start now counts the ceremony as running, so
  // OnUserLeaveMatch treats the loss of a spouse as its failure.
  if (!isCeremonyStarted) isCeremonyStarted = true;
  const std::optional<DialogueWeddingData> line = ParseValue<DialogueWeddingData>(data, OperationHashKey::Value1);
  const std::optional<SpouseInfo> order01 = ParseValue<SpouseInfo>(data, OperationHashKey::Value2);
  const std::optional<SpouseInfo> order02 = ParseValue<SpouseInfo>(data, OperationHashKey::Value3);
  if (!line || !order01 || !order02) return;
  // Set again with every line, so a spouse who has turned meanwhile faces the right way again.
  SetCharacterFacing(order01->id, FacingDirection::ForwardRight);
  SetCharacterFacing(order02->id, FacingDirection::BackwardLeft);
  CharacterShowBubbleDialogue(line->npcId, GetWeddingDialogueText(*line, *order01, *order02), *order01, *order02);
}

void WeddingController::SetCharacterFacing(const std::string& userId, FacingDirection direction) {
  PlayerCharacter* character = CharacterOf(userId);
  if (character == nullptr) return;
  if (CharacterAnimator* animator = character->Animator()) {
    animator->SetDirection(direction);
    animator->Stop();
  }
}

// The line's mention decides which names are filled in and in what order. With Ann as order 01 and
// Bea as order 02, order02_order01 passes Bea first and Ann second. A line that mentions nobody is
// returned as it is, without formatting.
std::string WeddingController::GetWeddingDialogueText(const DialogueWeddingData& line, const SpouseInfo& order01,
                                                      const SpouseInfo& order02) {
  std::string format = LocalizationSystem::GetWeddingDialog(line.talkId);
  try {
    switch (line.mention) {
      case MentionType::order01: return lv::Format(format, order01.name);
      case MentionType::order02: return lv::Format(format, order02.name);
      case MentionType::order01_order02: return lv::Format(format, order01.name, order02.name);
      case MentionType::order02_order01: return lv::Format(format, order02.name, order01.name);
      default: return format;
    }
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("The wedding line " + line.talkId + " does not fit its names: " + e.what());
    // A text that does not fit its names is shown unfilled, so one bad translation does not end
    // the ceremony.
    return format;
  }
}

void WeddingController::RecordShown(std::string line) {
  constexpr std::size_t kKept = 500;
  // Keeps the newest 500 lines: with 500 held, the oldest goes before the next is added.
  if (shownLines_.size() >= kKept) shownLines_.erase(shownLines_.begin());
  shownLines_.push_back(std::move(line));
}

// The speaker is the system, the priest or one of the spouses by order; any other id shows and
// records nothing. A spouse's line is recorded even when no bubble can be shown, the priest's only
// when the priest is found.
void WeddingController::CharacterShowBubbleDialogue(const std::string& characterId, const std::string& text,
                                                    const SpouseInfo& order01, const SpouseInfo& order02) {
  if (characterId == System_Key) {
    if (TownChat* chat = MarriageTown::Chat()) chat->SendSystemMessage(text);
    RecordShown(std::string(System_Key) + ": " + text);
  } else if (characterId == Priest_Npc) {
    if (NpcCharacter* priest = Priest()) {
      priest->ShowEventDialogMessage(text, kPriestBubbleSeconds);
      RecordShown(std::string(Priest_Npc) + ": " + text);
    }
  } else if (characterId == SpouseOrder01_Key) {
    PlayerPlayBubbleDialogue(text, order01.id);
    RecordShown(order01.name + ": " + text);
  } else if (characterId == SpouseOrder02_Key) {
    PlayerPlayBubbleDialogue(text, order02.id);
    RecordShown(order02.name + ": " + text);
  }
}

void WeddingController::PlayerPlayBubbleDialogue(const std::string& text, const std::string& senderId) {
  TownChat* chat = MarriageTown::Chat();
  // A spouse without an active character gets no bubble, and the ceremony goes on.
  if (chat == nullptr || !chat->HasChat() || CharacterOf(senderId) == nullptr) return;
  MessageContent content;
  content.SenderId = senderId;
  content.Message = text;
  chat->ShowBubble(std::move(content));
}

// Runs on each client, by the finish message or, on the requester's, at the end of the line loop.
lv::engine::Task<void> WeddingController::FinishWeddingCuremony() {
  GenerateVfx();
  const lv::core::LifetimeToken alive = AliveToken();
  const int wedding = arrivals_;
  co_await lv::engine::Delay(kEffectsMs);
  if (!alive) co_return;
  if (wedding != arrivals_) {
    // The player has arrived in another wedding meanwhile: only the effects go.
    ReturnParticle();
    co_return;
  }
  // Reached only in the same wedding. Clearing after a new arrival would lower that wedding's
  // flags and close its node.
  ClearWeddingCuremony();
  isCeremonyFinished = true;
  // From now on, owners leaving the match are on their way to the party, and OnUserLeaveMatch no
  // longer takes that for a failed wedding.
  isTravelToParty = true;
  RecordShown("The ceremony has ended");
  // Every client gets this far, but the notice and the server request must go out once, so the
  // requester alone sends them.
  if (!IsRequester()) co_return;
  AnnouncementToWorldChat();
  co_await SendMessageOpcode(Code(OpCodeConst::OpCodeWeddingRequest));
}

void WeddingController::GenerateVfx() {
  const std::string text = LocalizationSystem::GetText("finish_wedding_ceremony");
  NpcCharacter* priest = Priest();
  // The effects are placed at the priest, so without one there are none. The rest of the finish
  // does not depend on them.
  if (priest == nullptr) return;
  lv::engine::Transform* at = priest->transform();
  if (lv::engine::GameObject* congrats = ParticleFactory::GenerateWithText(at, text, lv::engine::Color{1, 1, 1, 1}, 1, false)) {
    lv::engine::Transform* shown = congrats->transform();
    shown->SetEulerAngles(WeddingConfig::CongradeParticleRotation);
    // Moved from where it was generated in world space, while the firework below is placed by its
    // local position.
    shown->SetPosition(shown->position() + WeddingConfig::CongradeParticleOffset);
    shown->SetLocalScale(WeddingConfig::CongradeParticleScale);
    congrateVfx = congrats;
  }
  if (lv::engine::GameObject* firework = ParticleFactory::GenerateParticle(std::string(WeddingConfig::WeddingParticleName), at)) {
    firework->transform()->SetLocalPosition(WeddingConfig::WeddingParticleOffset);
    firework->transform()->SetLocalScale(lv::engine::Vector3{1, 1, 1});
    fireworkVfx = firework;
  }
}

void WeddingController::ReturnParticle() {
  if (lv::engine::GameObject* firework = fireworkVfx.Get()) ParticleFactory::ReturnParticle(firework);
  if (lv::engine::GameObject* congrats = congrateVfx.Get()) ParticleFactory::ReturnParticle(congrats);
  // The handles are emptied so that a second call, as when a cleared ceremony is cleared again,
  // returns nothing twice.
  fireworkVfx = nullptr;
  congrateVfx = nullptr;
}

void WeddingController::ClearWeddingCuremony() {
  ReturnParticle();
  SetupCameraFollow(false);
  EnableWeddingCeremonyEvent(false);
  // Takes the cached priest without searching the room, since the start cached the one whose event
  // dialog it turned on.
  if (NpcCharacter* priest = npcPriest.Get()) priest->EnableNpcEventDialoge(false);
  isCeremonyStarted = false;
  // Lowered here, so a caller that wants the cancel to last must raise it after this call.
  isCancel = false;
}

void WeddingController::AnnouncementToWorldChat() {
  TownChat* chat = MarriageTown::Chat();
  if (chat == nullptr || !chat->HasChat()) return;
  std::vector<LogMessageArgs> args;
  // Order 01 comes first in the notice. A spouse missing from the table gives an empty name, so
  // the notice always gets two arguments.
  for (std::string_view key : {SpouseOrder01_Key, SpouseOrder02_Key}) {
    const auto spouse = spouseDics.find(key);
    args.emplace_back(boost::json::value(spouse != spouseDics.end() ? spouse->second.name : std::string()),
                      LogMessageType::Default);
  }
  chat->SendNotice(NoticeType::Marry, std::move(args));
}

void WeddingController::ShowMessage(std::string_view key) { NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(key)); }

// ---- owners leaving, the party

void WeddingController::OnUserLeaveMatch(const std::vector<std::string>& userIds) {
  if (!weddingMatchInfo) return;
  for (const std::string& userId : userIds) {
    // Guests come and go without effect.
    if (!CheckPermissionForWedding(userId)) continue;
    if (userId == weddingMatchInfo->creator) {
      // The creator's leaving ends the wedding for everyone still here, even before the ceremony
      // has begun. The other owner's leaving matters only while it is running.
      if (!isTravelToParty) OnCreatorLeave();
      continue;
    }
    if (isCeremonyStarted && !isTravelToParty) {
      ClearWeddingCuremony();
      // Raised after the clearing, which lowers it. In the other order the line loop on the
      // requester's client would not see the cancel before its next line.
      isCancel = true;
      SetupCameraFollow(false);
      ShowMessage("marriage_wedding_fail");
    }
  }
}

void WeddingController::OnCreatorLeave() {
  SetupCameraFollow(false);
  // This also drops the leave subscription, so the departures of the others are no longer handled
  // while this player travels home.
  OnLeaveCeremony();
  SceneNavigator::ClearAllPanel();
  TravelController::GoToMyRoom(PlayerData::UserId, 1, true, [] { ShowMessage("spouse_leave_ceremony"); }, true);
}

void WeddingController::OnReceiveTravelToParty(std::string newMatchId) {
  // Raised before the travel, so the couple leaving the old match does not send the guests home.
  isTravelToParty = true;
  MatchPlayerManager::gameMode = GameMode::MainGame;
  MainGameMatchManager* match = MarriageTown::Match();
  if (match == nullptr || newMatchId.empty()) return;
  // The target match must be set before the warp begins. With an empty id the method has returned
  // above and nobody travels.
  match->SetTargetMatchId(std::move(newMatchId));
  const lv::core::LifetimeToken alive = AliveToken();
  TravelController::WarpToWedding(std::string(WeddingConfig::PartyZoneId), WeddingConfig::DefualtSpawnPoint, [this, alive] {
    if (!alive) return;
    // Subscribes to the party match's leave event. Init is not called, so the owners and arrivals_
    // stay those of the ceremony.
    OnMainPlayerJoinWeddingMatch();
    MatchPlayerManager::gameMode = GameMode::FeatureEventGame;
    SceneNavigator::ClearAllPanel();
    RecordShown("Arrived at the party");
  }).Forget();
}

void WeddingController::ResetForTests() {
  spouseDics.clear();
  // The handles are only forgotten here; the effects are not given back to ParticleFactory as
  // ReturnParticle does.
  fireworkVfx = nullptr;
  congrateVfx = nullptr;
  npcPriest = nullptr;
  isYourSelfReady = isPartnerReady = isRequesting_ = false;
  isCeremonyStarted = isCeremonyFinished = isCancel = isTravelToParty = false;
  weddingMatchInfo.reset();
  userLeave_ = lv::ScopedConnection();
  shownLines_.clear();
  sentLines_ = 0;
  arrivals_ = 0;
}

// ---- the ceremony's node

void WeddingCeremonyPanel::WhenOpen() {
  NavigationNode::WhenOpen();
}

lv::engine::GameObject* WeddingCeremonyPanel::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::WeddingCeremony)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<WeddingCeremonyPanel>();
  // The root serves as its own popup, so its RectTransform has to be added before this lookup. The
  // template has no children.
  panel->popup = root->GetComponent<lv::engine::RectTransform>();
  return root;
}

void WeddingCeremonyPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::WeddingCeremony), &WeddingCeremonyPanel::BuildTemplate);
}

}  // namespace Lumaville

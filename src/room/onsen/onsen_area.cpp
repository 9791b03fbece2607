/*
 * Runs the local player's soak: touching the trigger starts a loop of pings to the server, and the
 * answers drive the HUD timer and a locally simulated stamina bonus. The areas work on one static
 * soak state. An answer arrives through ReceiveStayAnswer, which first settles the start time and
 * the clock offset and then the expiry that depends on them. Leaving the water stops the pings and
 * the timer but not the expiry wait, so the bonus can outlast the soak until that time comes or
 * the match is left.
 */
#include "room/onsen/onsen_area.hpp"

#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include <boost/json.hpp>

#include "room/room_town.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "content/addressable_helper.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/match_codes.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/quest_records.hpp"
#include "player/stamina.hpp"
#include "services/content/assets.hpp"
#include "town/room_doors.hpp"
#include "work/effect_manager.hpp"
#include "world/characters/local_character_control.hpp"

namespace Lumaville {

using lv::engine::CancellationToken;
using lv::engine::CancellationTokenSource;
using lv::engine::Debug;

namespace {

// The one soak of the local player, shared by every onsen area.
struct SoakState {
  bool isEntering = false;
  // Whole seconds of the current soak, back to 0 when it is cancelled.
  std::int32_t duration = 0;
  // Current soak plus earlier time. Cancelling a soak leaves it standing, because OnLeaveMatch
  // still needs it.
  std::int32_t totalOnsenSoakTime = 0;
  // Present only while a soak below the maximum runs; its token stops both the pings and the
  // timer.
  std::optional<CancellationTokenSource> cancelStayOnsenTask;
  std::optional<CancellationTokenSource> cancelEndTimeServerWait;
  // On the local clock, while endWaitingOnsen is on the server's.
  lv::DateTimeOffset startEnterOnsen;
  lv::DateTimeOffset endWaitingOnsen;
  // Server time minus local time; subtracting it from a server time gives the local one.
  lv::TimeSpan offsetServerTime;
  bool timerRunning = false;  // the soak's timer loop is running
  lv::Connection leaveMatch;
};

SoakState& S() {
  static SoakState state;
  return state;
}

bool IsMaxOnsen() { return PlayerRewardCount::IsMaxOnsen; }

// Rounds down, so 12.9 seconds count as 12.
std::int32_t WholeSecondsSince(const lv::DateTimeOffset& start) {
  return static_cast<std::int32_t>(std::floor((TimeUtils::Now() - start).TotalSeconds()));
}

// The HUD's soak timer, through the room's doors (nothing while none are handed or no HUD runs).
void ShowSoak(int seconds, bool shown) {
  if (RoomDoors* doors = RoomTown::Door<RoomDoors>()) doors->ShowOnsenSoak(seconds, shown);
}
void ShowSoakMax() {
  if (RoomDoors* doors = RoomTown::Door<RoomDoors>()) doors->ShowOnsenSoakText("MAX");
}

}  // namespace

bool OnsenArea::IsEntering() { return S().isEntering; }
std::int32_t OnsenArea::Duration() { return S().duration; }
std::int32_t OnsenArea::TotalOnsenSoakTime() { return S().totalOnsenSoakTime; }

void OnsenArea::SetupMesh() {
  // Without the mesh the method ends before a collider is added.
  auto mesh = ResourcesHelper::LoadWithExtension<lv::services::content::MeshAsset>(std::string(MeshColliderPath),
                                                                                     MeshColliderFileExtension);
  if (!mesh || !mesh->mesh()) {
    Debug::LogError("[OnsenArea] The onsen's trigger mesh does not load: " + std::string(MeshColliderPath));
    return;
  }
  auto* collider = gameObject()->AddComponent<lv::engine::MeshCollider>();
  collider->convex = true;
  collider->isTrigger = true;
  collider->SetSharedMesh(mesh->mesh());
}

void OnsenArea::Start() {
  MainSceneDoors* hud = RoomTown::MainScene();
  RoomDoors* doors = RoomTown::Door<RoomDoors>();
  if (hud == nullptr || !hud->HasHud() || doors == nullptr) {
    Debug::LogWarning("[OnsenArea] No HUD: the onsen waits for it");
    return;
  }
  // The callbacks hold a Ref, so one that arrives after the area is destroyed finds null and does
  // nothing.
  const lv::engine::Ref<OnsenArea> self(this);
  hudOpen_ = doors->WhenHudOpens([self] {
    if (OnsenArea* area = self.Get()) area->OnHudOpened();
  });
}

void OnsenArea::OnHudOpened() {
  // One opening of the HUD is enough; disconnecting first keeps this setup from running twice.
  hudOpen_.Disconnect();
  PlayerHub::Stamina().ResetCollectiveStaminaRegenBonus();
  const lv::engine::Ref<OnsenArea> self(this);
  playerUpdate_ = PlayerData::OnFinishUpdatePlayerInfo.Add([self] {
    if (OnsenArea* area = self.Get()) area->RefreshOnsenOpcode();
  });
  RefreshOnsenOpcode();
  // Set after the first refresh, so the first choice of opcode does not restart a soak. Until then
  // the trigger handlers ignore contacts.
  isOnsenReady_ = true;
}

void OnsenArea::RefreshOnsenOpcode() {
  const auto& active = RoomTown::Effects().ActiveList();
  const bool isVip = std::find(active.begin(), active.end(), OnsenVipSkillId) != active.end();
  const std::int64_t opcode = isVip ? OpCodeOnsenVip : OpCodeOnsen;
  PlayerHub::Stamina().SetOnsenInterval(isVip);
  const bool changed = opcode != onsenOpcode_;
  onsenOpcode_ = opcode;
  if (changed && isOnsenReady_ && S().isEntering) {
    // The running ping loop got its opcode by value, so a changed one needs a restart. The member
    // is updated above because StartOnsenBathing reads it.
    CancelOnsenBathing();
    StartOnsenBathing();
  }
}

// Searches the parents as well, inactive ones included, since the touching collider may sit on a
// child of the character.
bool OnsenArea::IsPlayerObject(const lv::engine::GameObject* object) {
  return object != nullptr && object->GetComponentInParent<LocalCharacterControl>(true) != nullptr;
}

void OnsenArea::OnTriggerEnter(lv::engine::Collider& other) {
  // The shared flag lets just one soak run, even when the player touches a second collider or
  // area.
  if (!isOnsenReady_ || S().isEntering || !IsPlayerObject(other.gameObject())) return;
  StartOnsenBathing();
}

void OnsenArea::OnTriggerExit(lv::engine::Collider& other) {
  if (!isOnsenReady_ || !S().isEntering || !IsPlayerObject(other.gameObject())) return;
  CancelOnsenBathing();
}

void OnsenArea::StartOnsenBathing() {
  SoakState& s = S();
  s.isEntering = true;
  // At the maximum the soak counts as entered but gets no token source, so no pings go out and
  // SetStartTimeEnteringOnsen ignores answers. Cancelling copes with the missing source.
  if (IsMaxOnsen()) {
    ShowSoakMax();
    return;
  }
  // Each soak gets a fresh source, as a cancelled one cannot serve again.
  s.cancelStayOnsenTask.emplace();
  StayRequestOnsenRemote(onsenOpcode_, s.cancelStayOnsenTask->Token()).Forget();
  // One subscription however often the player goes in and out before leaving the match.
  if (!s.leaveMatch.Connected()) s.leaveMatch = MainGameMatchManager::OnLeaveMatchSuccess.Add(&OnsenArea::OnLeaveMatch);
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::OnsenEnter));
}

// Does nothing without a soak, so Clear can call it at any time. With the duration at 0 and the
// timer flag down, the first answer of the next soak can start a new timer.
void OnsenArea::CancelOnsenBathing() {
  SoakState& s = S();
  if (!s.isEntering) return;
  if (s.cancelStayOnsenTask) {
    s.cancelStayOnsenTask->Cancel();
    s.cancelStayOnsenTask.reset();
  }
  s.timerRunning = false;
  s.isEntering = false;
  ShowSoak(0, false);
  s.duration = 0;
}

lv::engine::Task<void> OnsenArea::StayRequestOnsenRemote(std::int64_t opcode, CancellationToken token) {
  while (true) {
    std::optional<std::string> payload = std::string("{}");
    // The send's result is not looked at: the next ping follows after the interval.
    const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, opcode, payload, std::string());
    static_cast<void>(sent);
    // The first ping goes out at once and later ones after the interval. The token ends the loop
    // from this wait when the player leaves.
    co_await lv::engine::Delay(OnsenIntervalPush * MultiplierToMilliSeconds, false, token);
    if (IsMaxOnsen()) co_return;
  }
}

// Answers come for every ping, but the same start maps to the same local time, so the offset and
// the bonus are set once per server start. An answer that arrives after the player left is
// dropped.
void OnsenArea::SetStartTimeEnteringOnsen(const lv::DateTimeOffset& startedAt, std::int64_t lastDurationSeconds) {
  SoakState& s = S();
  if (!s.isEntering || !s.cancelStayOnsenTask) return;
  // With startedAt 12:00:30 while the local clock shows 12:00:00, the offset is 30 s and the local
  // start 12:00:00. A repeated 12:00:30 then gives 12:00:00 again and skips this block.
  if (startedAt - s.offsetServerTime != s.startEnterOnsen) {
    // The soak's first answer: the server's start on the local clock, and the bonus.
    s.offsetServerTime = startedAt - TimeUtils::Now();
    s.startEnterOnsen = startedAt - s.offsetServerTime;
    PlayerHub::Stamina().StartSimulateStaminaRegenOnsenBonus();
  }
  // Both tests keep repeated answers from starting a second timer: the flag covers the first
  // second, the duration the time after.
  if (s.duration < 1 && !s.timerRunning) {
    std::int64_t earlier = 0;
    if (const auto& counts = PlayerData::PlayerInfo.RewardCount) earlier = counts->LastOnsenDuration / MultiplierFromNanoSeconds;
    s.timerRunning = true;
    StayOnsenUpdateDisplay(static_cast<std::int32_t>(lastDurationSeconds + earlier), s.cancelStayOnsenTask->Token()).Forget();
  }
}

lv::engine::Task<void> OnsenArea::StayOnsenUpdateDisplay(std::int32_t previousSessionSeconds, CancellationToken token) {
  while (true) {
    co_await lv::engine::Delay(MultiplierToMilliSeconds, false, token);
    SoakState& s = S();
    // Read from the clock rather than counted per pass, so late wake-ups do not add up. With 140
    // earlier seconds, 5 seconds in the water show 145.
    s.duration = WholeSecondsSince(s.startEnterOnsen);
    s.totalOnsenSoakTime = s.duration + previousSessionSeconds;
    ShowSoak(s.totalOnsenSoakTime, true);
    if (RoomTown::Effects().CheckOnsenSkillUpdate(s.totalOnsenSoakTime)) {
      // Comes after ShowSoak so that the text replaces the seconds just shown.
      ShowSoakMax();
    }
    if (IsMaxOnsen()) {
      s.timerRunning = false;
      co_return;
    }
  }
}

// Each answer replaces the pending wait, so repeated pings move the end of the bonus instead of
// stacking several ends.
void OnsenArea::SetEndTimeWaitingOnsen(const lv::DateTimeOffset& endAt) {
  SoakState& s = S();
  s.endWaitingOnsen = endAt;
  if (s.cancelEndTimeServerWait) {
    s.cancelEndTimeServerWait->Cancel();
    s.cancelEndTimeServerWait.reset();
  }
  // With an offset of 30 s, an expiry of 12:01:30 is 12:01:00 locally; at 12:00:00 that leaves
  // 60000 ms.
  const double waitMs = ((s.endWaitingOnsen - s.offsetServerTime) - TimeUtils::Now()).TotalMilliseconds();
  if (waitMs <= 0) {
    // The expiry has passed already: the bonus ends now.
    PlayerHub::Stamina().EndSimulateStaminaRegenBonus();
    return;
  }
  s.cancelEndTimeServerWait.emplace();
  WaitUntilExpireTimeToCancelSimulateStamina(static_cast<std::int64_t>(waitMs), s.cancelEndTimeServerWait->Token()).Forget();
}

lv::engine::Task<void> OnsenArea::WaitUntilExpireTimeToCancelSimulateStamina(std::int64_t delayMillisec,
                                                                             CancellationToken token) {
  co_await lv::engine::Delay(delayMillisec, false, token);
  PlayerHub::Stamina().EndSimulateStaminaRegenBonus();
}

void OnsenArea::ExecuteResponseStayOnsen(const std::string& data) {
  std::optional<lv::DateTimeOffset> startedAt;
  std::optional<lv::DateTimeOffset> expiredAt;
  std::int64_t lastDuration = 0;
  // A missing member or a wrong type throws and lands in the catch, and unreadable times are
  // turned away below. The soak state is therefore untouched until the whole answer has been read.
  try {
    const boost::json::object answer = boost::json::parse(data).as_object();
    startedAt = lv::DateTimeOffset::TryParse(answer.at("startedAt").as_string());
    expiredAt = lv::DateTimeOffset::TryParse(answer.at("expiredAt").as_string());
    lastDuration = answer.at("lastDuration").to_number<std::int64_t>();
  } catch (const std::exception& error) {
    Debug::LogError(std::string("[OnsenArea] The stay answer does not read: ") + error.what());
    return;
  }
  if (!startedAt || !expiredAt) {
    Debug::LogError("[OnsenArea] The stay answer's times do not read: " + data);
    return;
  }
  // The start goes first because it sets the clock offset that the expiry is converted with.
  SetStartTimeEnteringOnsen(*startedAt, lastDuration / MultiplierFromNanoSeconds);
  SetEndTimeWaitingOnsen(*expiredAt);
}

void OnsenArea::ReceiveStayAnswer(const ServerMessage& message) { ExecuteResponseStayOnsen(message.data); }

// Drops its own subscription so that the next soak can add it again, ends the bonus without
// waiting for the expiry, and lets the total soak time decide about the skill.
void OnsenArea::OnLeaveMatch() {
  SoakState& s = S();
  s.leaveMatch.Disconnect();
  PlayerHub::Stamina().EndSimulateStaminaRegenBonus();
  PlayerHub::Stamina().ResetCollectiveStaminaRegenBonus();
  RoomTown::Effects().CheckShouldPlayerReceiveOnsenSkill(s.totalOnsenSoakTime);
}

void OnsenArea::OnDestroy() {
  hudOpen_.Disconnect();
  playerUpdate_.Disconnect();
  if (isOnsenReady_ && S().isEntering) CancelOnsenBathing();
}

void OnsenArea::Clear() {
  // Cancelling comes before the state is replaced, while the token source and the flag that the
  // cancelling relies on are still there.
  CancelOnsenBathing();
  SoakState& s = S();
  if (s.cancelEndTimeServerWait) s.cancelEndTimeServerWait->Cancel();
  s.leaveMatch.Disconnect();
  // Assigns into the same static object, so references from S() stay valid.
  s = SoakState();
  PlayerRewardCount::IsMaxOnsen = false;
}

}  // namespace Lumaville

#pragma once
// OnsenArea: the water of a hot-spring piece. While the local player is in it, the client pings
// the match with the onsen request every 10 seconds (the VIP request with the VIP onsen skill),
// shows the day's soak time on the HUD's skill dropdown and, from the server's answers, simulates
// the onsen stamina bonus until the server's expiry. There is one soak at a time: its state is
// shared by every onsen area. Leaving the water stops the pings and the timer; leaving the match
// ends the bonus and asks the effect manager whether the soak earned an onsen skill. Main thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "base/time_span.hpp"
#include "engine/component.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tasks.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

struct ServerMessage;

class OnsenArea : public lv::engine::Behaviour, public lv::engine::ITriggerHandler {
 public:
  static constexpr std::int32_t OnsenIntervalPush = 10;  // seconds between pings
  static constexpr std::string_view MeshColliderPath = "Graphic/furniture/indoor/table/etc/fit00062_simplifiedmesh2";
  static constexpr std::string_view MeshColliderFileExtension = ".mesh";
  static constexpr std::int64_t MultiplierToMilliSeconds = 1000;
  static constexpr std::int64_t MultiplierFromNanoSeconds = 1'000'000'000;
  static constexpr std::string_view OnsenVipSkillId = "skill0254";
  static constexpr std::int64_t OpCodeOnsen = 301;
  static constexpr std::int64_t OpCodeOnsenVip = 305;

  // The local player is in an onsen.
  static bool IsEntering();
  // Seconds of the current soak, and with the day's earlier soak time.
  static std::int32_t Duration();
  static std::int32_t TotalOnsenSoakTime();

  bool IsOnsenReady() const { return isOnsenReady_; }
  std::int64_t OnsenOpcode() const { return onsenOpcode_; }

  // The trigger mesh from the content, as a convex trigger mesh collider of this object.
  void SetupMesh();
  // VIP when the active skills hold the VIP onsen skill: the request and the stamina's onsen
  // interval follow; a change while in the water restarts the soak at once.
  void RefreshOnsenOpcode();
  static bool IsPlayerObject(const lv::engine::GameObject* object);

  void StartOnsenBathing();
  static void CancelOnsenBathing();

  // The onsen executor's steps for a stay answer (main thread).
  static void SetStartTimeEnteringOnsen(const lv::DateTimeOffset& startedAt, std::int64_t lastDurationSeconds);
  static void SetEndTimeWaitingOnsen(const lv::DateTimeOffset& endAt);
  // A stay answer's data {startedAt, expiredAt, lastDuration (nanoseconds)}; a data that does not
  // read is logged and changes nothing.
  static void ExecuteResponseStayOnsen(const std::string& data);
  // The match dispatch's step for responses 301 and 305 (the envelope's data).
  static void ReceiveStayAnswer(const ServerMessage& message);

  // A game restart: the soak cancelled and every shared value back to its start.
  static void Clear();

  void OnTriggerEnter(lv::engine::Collider& other) override;
  void OnTriggerExit(lv::engine::Collider& other) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnHudOpened();
  static lv::engine::Task<void> StayRequestOnsenRemote(std::int64_t opcode, lv::engine::CancellationToken token);
  static lv::engine::Task<void> StayOnsenUpdateDisplay(std::int32_t previousSessionSeconds, lv::engine::CancellationToken token);
  static lv::engine::Task<void> WaitUntilExpireTimeToCancelSimulateStamina(std::int64_t delayMillisec,
                                                                           lv::engine::CancellationToken token);
  static void OnLeaveMatch();

  bool isOnsenReady_ = false;
  std::int64_t onsenOpcode_ = OpCodeOnsen;
  lv::Connection hudOpen_;
  lv::Connection playerUpdate_;
};

}  // namespace Lumaville

#pragma once
// CoupleManager: the activities a married couple shares, of which there is one, the couple bed.
// Both partners lie on the bed; one asks (State 1 of message 26 to the partner, a waiting row), the
// other accepts (a row with the stamina check, State 2 back); the asker records the activity with
// the world ("marry_love_activity"), and every player of the match sees the couple vanish for five
// seconds while the bed plays (State 3 start and stop, to each active player), then come back with
// a firework when the world took it. Requests and acceptances count only from the partner; a play
// or stop only from one of the couple it names. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "protocol/duel_codes.hpp"

namespace Lumaville {

class FurnitureInteraction;
class IConfirmValidator;
struct MessageStateData;

enum class CoupleActivityType : std::int32_t { CoupleBed = 0 };

class CoupleManager {
 public:
  // State of a CoupleActivity message.
  enum class MessageState : std::int32_t { Request = 1, Accept = 2, PlayOrStop = 3 };
  static constexpr std::int64_t kActivityMs = 5000;
  static constexpr const char* kFireworkName = "037_firework";

  static CoupleManager& Instance();

  // Remembers the bed and its steps (a null bed clears them).
  void SetEventOnCoupleBedActivity(FurnitureInteraction* bed, std::function<void()> onAction, std::function<void()> onStopped);
  FurnitureInteraction* CoupleBed() const { return bed_.Get(); }
  // Asks the partner for the activity and shows the waiting row; false when there is no partner.
  lv::engine::Task<bool> SendMessageRequestCoupleActivity(CoupleActivityType activityType, FeatureType featureType,
                                                          std::string message);
  // A received CoupleActivity message, handled on the main thread by its State.
  void ExecuteCoupleActivity(const MessageStateData& message);
  int RequestCount() const { return requests_; }
  // Whether the couple's characters are hidden by a running activity.
  bool IsPlaying() const { return playing_; }
  // The couple's characters are shown again.
  void OnLeaveInteract();
  void ResetForTests();

 private:
  void Dispatch(const MessageStateData& message);
  lv::engine::Task<void> ReceiveRequestCoupleActivity(std::string senderId, std::int64_t activityType,
                                                      std::int64_t featureType);
  void CreateConfirmElement(const std::string& senderId, const std::string& title, FeatureType featureType,
                            std::int64_t activityType);
  static lv::engine::Task<void> SendMessageConfirmRequestCoupleActivity(std::string targetUid, std::int64_t activityType);
  void ReceiveAcceptRequestCoupleActivity(const std::string& senderId, std::int64_t activityType);
  static lv::engine::Task<void> SetupCoupleBed(std::string partnerId);
  static lv::engine::Task<bool> SendMessageRpcCoupleActivity(std::string partnerId, std::string furnitureId);
  static lv::engine::Task<void> SendMessagCoupleBedActivity(bool isPlay, std::string coupleText, bool success);
  void ExecuteActivityType(const MessageStateData& message);
  void PlayCoupleBedActivity(bool isPlay, const std::vector<std::string>& couple, bool success);
  void SetVisableCharacter(const std::vector<std::string>& couple, bool isVisable);

  lv::engine::Ref<FurnitureInteraction> bed_;
  std::function<void()> onAction_;
  std::function<void()> onStopped_;
  std::shared_ptr<IConfirmValidator> confirmValidator_;
  int requests_ = 0;
  bool playing_ = false;
};

}  // namespace Lumaville

#pragma once
// Player-to-player confirmations: the shared waiting rows of a request one player sends another in
// the same match (an engagement, a marriage registration, a wedding, a duel, a couple activity), in
// the HUD's confirmation bar. The sender sees a row that waits for the answer; the receiver a row
// with accept and cancel and a timer. Rejections, time-outs and withdrawals travel as two
// client-to-client messages: RejectConfirm (20) from the receiver, RejectRequest (28) from the
// sender, with the feature type in State; the sender of a received rejection is always the match
// presence that sent it, so no client can end another's row. Players leaving the match end their
// rows without any message. Each feature sends its own request and acceptance. Main thread, but
// for OnUserLeaveMatch, which any thread may call.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "core/singleton.hpp"
#include "protocol/duel_codes.hpp"

namespace Lumaville {

class IConfirmValidator;
struct CreateElementRequest;
class UIConfirmationController;
class UIConfirmationElement;
struct MessageStateData;

// What a feature fills to make a row.
struct UIConfirmProperty {
  ConfirmationType keyword = ConfirmationType::unknown;
  FeatureType featureType = FeatureType::unknown;
  std::string senderId;
  std::string targetId;
  std::string message;
  float duration = 0;  // seconds; the bar uses its own life for 0 or less
  std::shared_ptr<IConfirmValidator> validator;
};

class ConfirmationHandler {
 public:
  virtual ~ConfirmationHandler() = default;
  // The main-game HUD's confirmation bar, or null while there is no HUD.
  static UIConfirmationController* UiController();
  // "{keyword}{featureType}{userId}" of the enum members' names, with no separator.
  static std::string GetId(ConfirmationType keyword, FeatureType featureType, const std::string& userId);
  static std::string KeywordName(ConfirmationType keyword);
  static std::string FeatureName(FeatureType featureType);

 protected:
  // The row of the property with that other player: its id, texts, feature and duration.
  static CreateElementRequest RowRequest(const UIConfirmProperty& property, const std::string& userId,
                                         std::vector<FeatureType> rejectFeature);
};

class ConfirmationSender : public ConfirmationHandler {
 public:
  // The sender's row for the request just sent, under the dimming overlay (the feature hides it
  // when its request is out).
  void CreateWaittingUI(const UIConfirmProperty& property, std::vector<FeatureType> rejectFeature);
  // The row was forced out by an accepted row of another feature: the request is withdrawn.
  static void OnReject(UIConfirmationElement* element);
};

class ConfirmationReceiver : public ConfirmationHandler {
 public:
  using ConfirmCallback = std::function<void(UIConfirmationElement*)>;
  // The receiver's row of an arrived request; a busy player (neither playing nor in a panel)
  // refuses it at once with RejectConfirm and sees no row.
  void OnReceiveRequest(const UIConfirmProperty& property, ConfirmCallback onConfirm,
                        std::vector<FeatureType> rejectFeature);
  // Cancel and time-out answer RejectConfirm with the row's feature to the row's user.
  static void OnReject(UIConfirmationElement* element);
  static void OnTimeout(UIConfirmationElement* element);
};

class ConfirmationNotificationManager : public Singleton<ConfirmationNotificationManager> {
 public:
  // The HUD's module start: players leaving the main game's match end their rows.
  void Init();
  void CreateUIWaittingResponse(const UIConfirmProperty& property, std::vector<FeatureType> rejectFeature);
  void CreateUIWaittingConfirm(const UIConfirmProperty& property, ConfirmationReceiver::ConfirmCallback onConfirm,
                               std::vector<FeatureType> rejectFeature);
  bool IsConfirmRequestPending(ConfirmationType keyword, FeatureType featureType, const std::string& userId) const;
  // The other player accepted: the row is marked and the pending rows of its rejectFeature end.
  void OnReceiveRequestAccepted(ConfirmationType keyword, FeatureType featureType, const std::string& senderId);
  // The other player rejected (or withdrew): the row is marked rejected.
  void OnReceiveRejectConfirm(ConfirmationType keyword, FeatureType featureType, const std::string& senderId);
  // A RejectRequest (28) through a character's receiver: the receiver's row of that sender.
  void OnReceiveRejectRequest(const MessageStateData& message, const std::string& senderId);
  void OnSendConfirmRequestComplete();
  void OnReceiveAcceptComplete();
  // Every row gone at once, nothing sent.
  void OnMainPlayerLeaveMatch();
  // Any thread: on the main thread, the rows of the leaving players are marked rejected.
  void OnUserLeaveMatch(std::vector<std::string> userIds);

  // The dispatcher's receivers of the two rejections addressed to the local player.
  static void OnRejectConfirmMessage(std::optional<std::int64_t> featureType, const std::string& senderId);
  static void OnRejectRequestMessage(std::optional<std::int64_t> featureType, const std::string& senderId);

  ConfirmationSender sender;
  ConfirmationReceiver receiver;

 private:
  void OnRejectionMessage(ConfirmationType keyword, std::optional<std::int64_t> featureType,
                          const std::string& senderId, const char* what);

  lv::ScopedConnection userLeave_;
};

}  // namespace Lumaville

#pragma once
// EngageHandler: both sides of the two player-to-player handshakes of a marriage, over the shared
// confirmation rows: an engagement (client request 401, accepted with 402) and an engaged couple's
// registration (403, accepted with 404). The requester's row waits for the answer, the invited
// player's row offers accept for 30 seconds; the server changes both players' records on the
// acceptance and answers both clients with their record and what they got. Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/tasks.hpp"
#include "protocol/duel_codes.hpp"

namespace Lumaville {

struct PlayerInfo;
struct RewardSetData;

class EngageHandler {
 public:
  // The requester's request: nothing while one of the same kind to that player waits; else its
  // waiting row (under the dimming overlay) and client request 401 {toUid} (403 for a registration).
  void SendRequestEngage(ConfirmationType keyword, FeatureType featureType, const std::string& userId);
  void SendRequestMarryRegister(ConfirmationType keyword, FeatureType featureType, const std::string& userId);
  // The invited player's accept row: for an engagement "<name> marriage_request", accepted with
  // 402; for a registration "marriage_registration_together", accepted with 404 and the role flag.
  void OnReceiveEngageRequest(ConfirmationType keyword, const std::string& username, const std::string& senderUserId);
  void OnReceiveMarryRegisterRequest(ConfirmationType keyword, const std::string& username,
                                     const std::string& senderUserId);
  // The roles of the engagement items are reversed when the invited player holds exactly one
  // engagement "from" item and no "to" item.
  static bool IsReverseRole();
  // Started: the acceptance {fromUid, invertItem} under the dimming overlay.
  static lv::engine::Task<void> SendAcceptRequest(std::string userId, std::int64_t opcode, bool markReverseRole);
  // The server took the own request: the overlay goes.
  void OnReceiveSendRequestComplete();
  // The accepter's completion: the overlay goes, the answer is applied, the reward popup shows.
  lv::engine::Task<void> OnAcceptComplete(std::shared_ptr<PlayerInfo> playerInfo,
                                          std::shared_ptr<RewardSetData> rewardSetData);
  // The requester's completion: the "<key>" line with the accepter's name in the system chat, the
  // answer applied, a message popup whose button shows the rewards, the waiting row accepted.
  lv::engine::Task<void> OnRequestAccepted(ConfirmationType keyword, FeatureType featureType, std::string senderName,
                                           std::string senderId, std::string nofiticationKey,
                                           std::shared_ptr<PlayerInfo> playerInfo,
                                           std::shared_ptr<RewardSetData> rewardSetData);
  // The server's answer into the player state, the marriage data read again, the marriage NPCs'
  // features rebuilt.
  static lv::engine::Task<void> UpdateData(std::shared_ptr<PlayerInfo> playerInfo,
                                           std::shared_ptr<RewardSetData> rewardSetData);

 private:
  void SendRequest(ConfirmationType keyword, FeatureType featureType, const std::string& userId, std::int64_t opcode,
                   const char* messageKey);
};

}  // namespace Lumaville

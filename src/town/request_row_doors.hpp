#pragma once
// RequestRowDoors: the rows a feature shows in the HUD's confirmation bar for a request one player
// sends another in the same match (a duel's challenge): the sender's row that waits for the answer,
// the receiver's row with its accept and its timer, whether the sender's row still waits, and its
// acceptance. A row of one feature ends the waiting rows of the
// same feature. The application implements them over the player-to-player confirmations. Main
// thread.
#include <functional>
#include <string>

#include "protocol/duel_codes.hpp"

namespace Lumaville {

class RequestRowDoors {
 public:
  virtual ~RequestRowDoors() = default;

  // The sender's row for the request to that player, shown for that many seconds.
  virtual void ShowSentRequest(FeatureType feature, const std::string& targetId, const std::string& message,
                               float duration) = 0;
  // The receiver's row for the request of that player; onConfirm runs when the player accepts.
  virtual void ShowReceivedRequest(FeatureType feature, const std::string& senderId, const std::string& message,
                                   float duration, std::function<void()> onConfirm) = 0;
  // Whether the sender's row for the request to that player still waits for the answer.
  virtual bool IsRequestPending(FeatureType feature, const std::string& userId) const = 0;
  // That player accepted the request: its row is marked.
  virtual void AcceptRequest(FeatureType feature, const std::string& userId) = 0;
};

}  // namespace Lumaville

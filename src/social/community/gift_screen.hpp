#pragma once
// GiftScreen: the gift screen (panel node Gift) as its openers see it: the screen they opened,
// told its purpose, an optional close action and the opener's payload (an NPC's id, an exchange's
// items). The bag's gift panel is it; an opener casts the node it was handed to it. Main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "social/community/gift_const.hpp"

namespace Lumaville {

class GiftScreen {
 public:
  virtual ~GiftScreen() = default;

  // Called by every opener once the node is open.
  virtual void Init(GiftConst::eGiftTarget giftTarget, std::function<void()> onClose,
                    std::optional<std::vector<std::string>> customPayload) = 0;
};

}  // namespace Lumaville

#pragma once
// ChangeSegmentButton: the location buttons that start a travel by channel selection. The node on
// top of the navigator's stack when one was pressed is where the channel popup's close returns.
#include <optional>

#include "ui/navigation/node.hpp"

namespace Lumaville {

class ChangeSegmentButton {
 public:
  static inline std::optional<Node> LastNode;
};

}  // namespace Lumaville

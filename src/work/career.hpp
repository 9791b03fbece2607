#pragma once
// The local player's careers: the change of the active career ("activate_career"). A career the
// server accepts becomes the local player's active one; the shown own profile follows. Main thread.
#include <string>

#include "engine/tasks.hpp"

namespace Lumaville {

class Career {
 public:
  Career() = delete;
  // Whether the server made careerId the active career.
  static lv::engine::Task<bool> RequestChangeActiveCareer(std::string careerId);
};

}  // namespace Lumaville

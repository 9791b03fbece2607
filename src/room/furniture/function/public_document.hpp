#pragma once
// The read of a system-owned public document the function furniture shows (the Christmas tree's
// progress, the leader statues' boards). Main thread.
#include <optional>
#include <string>

#include "engine/tasks/task.hpp"

namespace Lumaville {

struct PublicDocumentRead {
  // False without a game-server session or when the read failed (both logged).
  bool isRead = false;
  // The document's JSON text; none when there is no such document.
  std::optional<std::string> text;
};

// `what` names the document in the log lines.
lv::engine::Task<PublicDocumentRead> ReadPublicDocumentAsync(std::string collection, std::string key, std::string what);

}  // namespace Lumaville

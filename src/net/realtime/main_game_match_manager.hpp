#pragma once
// MainGameMatchManager: the main scene's match module. It holds the record of the last joined match, one
// for the whole run (it survives scene changes and restarts of the game), and the presence count.
#include "net/realtime/join_match_data.hpp"

namespace Lumaville {

class MainGameMatchManager {
 public:
  static inline Match::JoinMatchData JoinMatchData;
  // The presences of the current match, the local player included once joined: client-to-client
  // sends are skipped below 2. The world's join and leave handling keeps it up to date.
  static inline int PlayerCount = 0;
};

}  // namespace Lumaville

#pragma once
// MainGameMatchManager: the main scene's match module. What exists so far is its record of the last
// joined match, one for the whole run: it survives scene changes and restarts of the game.
#include "net/realtime/join_match_data.hpp"

namespace Lumaville {

class MainGameMatchManager {
 public:
  static inline Match::JoinMatchData JoinMatchData;
};

}  // namespace Lumaville

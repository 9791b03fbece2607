#pragma once
// The arcade games' table and their score claim: each game's id, scene, music and ticket, and the
// request "claim_arcade_reward" sends. The world reads the same ids and tickets.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "protocol/arcade_records.hpp"

namespace Lumaville {

// The scene of an arcade game and the music that plays while it runs.
struct ArcadeGameInfo {
  std::string sceneKey;
  std::string bgmName;
  std::string ticketId;
};

// The arcade games' scenes (content addresses without the scene suffix).
class ArcadeGameSceneKey {
 public:
  ArcadeGameSceneKey() = delete;
  static constexpr std::string_view BunnyHit = "ArcadeMinigame/Vedav Azu";
  static constexpr std::string_view CircusTaoKai = "ArcadeMinigame/Dazida Duv Eva";
  static constexpr std::string_view MeowVsBo = "ArcadeMinigame/Reva Da Vo";
  static constexpr std::string_view TossTheGoose = "ArcadeMinigame/Redi Zav Udidi";
  static constexpr std::string_view GoldfishScooping = "ArcadeMinigame/Didoruzeru Zevudavu";
  static constexpr std::string_view HitTheDuckie = "ArcadeMinigame/Duz Uda Vireva";
  // What the content catalog puts behind a scene's address.
  static constexpr std::string_view kSceneExtension = ".scene";
};

class ArcadeGameTable {
 public:
  ArcadeGameTable() = delete;
  // "ard00001" to "ard00006".
  static const std::map<std::string, ArcadeGameInfo, std::less<>>& Games();
  // The game of the id, or null.
  static const ArcadeGameInfo* Find(std::string_view gameId);
};

}  // namespace Lumaville

/*
 * Keeps the arcade games in one constant map that is built on first use, and looks single games up
 * in it by id.
 */
#include "data/records/arcade_records.hpp"

namespace Lumaville {

const std::map<std::string, ArcadeGameInfo, std::less<>>& ArcadeGameTable::Games() {
  static const std::map<std::string, ArcadeGameInfo, std::less<>> games{
      {"ard00001", {std::string(ArcadeGameSceneKey::BunnyHit), "Playtime-Loop", "mat00277__"}},
      {"ard00002", {std::string(ArcadeGameSceneKey::CircusTaoKai), "Playtime-Loop", "mat00277__"}},
      {"ard00003", {std::string(ArcadeGameSceneKey::MeowVsBo), "Playtime-Loop", "mat00277__"}},
      {"ard00004", {std::string(ArcadeGameSceneKey::TossTheGoose), "Playtime-Loop", "mat00277__"}},
      {"ard00005", {std::string(ArcadeGameSceneKey::GoldfishScooping), "Playtime-Loop", "mat00443__"}},
      {"ard00006", {std::string(ArcadeGameSceneKey::HitTheDuckie), "funny-plays", "mat00443__"}},
  };
  return games;
}

const ArcadeGameInfo* ArcadeGameTable::Find(std::string_view gameId) {
  const auto& games = Games();
  auto it = games.find(gameId);
  // The pointer leads into the static map, which is never changed after construction, so callers
  // may keep it without owning or freeing it.
  return it == games.end() ? nullptr : &it->second;
}

}  // namespace Lumaville

// The match fixture's start of the main scene's match module (tests/world/match/match_fixture.hpp),
// built once for every suite that uses it.
#include "world/match/match_fixture.hpp"

#include "app/main_scene/main_scene_match.hpp"
#include "engine/tasks.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/match/main_game_match_manager.hpp"

namespace lv::test {

void MatchFixture::GiveMatchModuleDoors(Lumaville::MainGameMatchManager& matches) {
  Lumaville::FillMatchModule(matches);
}

bool MatchFixture::StartMatchModule(Lumaville::MainGameMatchManager& matches,
                                    Lumaville::MainGameCharacterManager& characters, ModuleDoors doors) {
  if (doors == ModuleDoors::Give) GiveMatchModuleDoors(matches);
  engine::Task<void> start = matches.InitializeModule(characters);
  if (!Drive(start)) return false;
  start.GetResult();
  return true;
}

}  // namespace lv::test

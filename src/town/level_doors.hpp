#pragma once
// LevelDoors: what the world's level takes from the main scene that holds it: the scene's root
// (the cutscene level's parent) and whether the game is pausing or coming back from a pause (the
// travel's retry popup waits for it). Given by the main scene when it initialises the level; a
// level given none (a test's) has no root and never pauses. Main thread.
#include <functional>

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

struct LevelDoors {
  lv::engine::Transform* sceneRoot = nullptr;
  std::function<bool()> pausing;
};

}  // namespace Lumaville

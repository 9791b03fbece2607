#pragma once
// StateController: the main scene's state controller (pause, resume, quit and restart of the main
// scene). Only its generic clean-up is here so far: the restart handling uses it to remove the
// party game's player characters, so that none of an abandoned game outlives the restart.
#include "engine/game_object.hpp"
#include "engine/object.hpp"

namespace Lumaville {

class StateController : public lv::engine::Behaviour {
 public:
  // Destroys (at the end of the frame) the object of every active component of type T in the
  // loaded scenes, the don't-destroy-on-load scene included. Objects holding several such
  // components are destroyed once.
  template <class T>
  static void DestroyMatchingSceneObjects() {
    for (T* component : lv::engine::Object::FindObjectsOfType<T>()) {
      lv::engine::Object::Destroy(component->gameObject());
    }
  }
};

}  // namespace Lumaville

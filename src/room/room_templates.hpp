#pragma once
// The object templates of the room (the grid cell, the furniture templates) by content path under
// "Assets/QvResources/" with ".prefab": from the content system while one runs, otherwise built
// once from the engine's PrefabRegistry factory of that path and kept, inactive, for the run of
// the scene manager. Main thread.
#include <string>

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class RoomTemplates {
 public:
  RoomTemplates() = delete;
  // The template of the path, or null (logged) when neither source has it.
  static lv::engine::GameObject* Load(const std::string& path);
};

}  // namespace Lumaville

#pragma once
// Tag names. A GameObject's tag is a number; this table gives the numbers their names, as the
// project's tag list does: "Untagged" is 0, "MainCamera" 1, "Player" 2, and any other name gets
// the next free number the first time it is looked up, so game code can write
// obj->SetTag(Tags::NameToTag("AuraFloor")) and find objects by that name.
#include <string>
#include <string_view>
#include <vector>

namespace lv::engine {

class GameObject;

class Tags {
 public:
  Tags() = delete;

  static constexpr int Untagged = 0;
  static constexpr int MainCamera = 1;
  static constexpr int Player = 2;

  // The number of the tag name, registered on first use. An empty name is "Untagged".
  static int NameToTag(std::string_view name);
  // The name of a tag number; "" for a number no name has.
  static std::string TagToName(int tag);

  // The first active object with the tag in the loaded scenes (hierarchy order), or null.
  static GameObject* FindWithTag(std::string_view name);
  // Every active object with the tag, in hierarchy order.
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view name);
};

}  // namespace lv::engine

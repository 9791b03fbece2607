#pragma once
// CutsceneContent: the templates of the shipped cutscenes. A cutscene is authored as a description
// (the text asset "Assets/QvResources/Cutscene/" + id + ".json") that the template factory of
// "Cutscene/" + id turns into the cutscene's objects: a root with its CutsceneAsset and zone, and
// per scene a director named zone + "_" + scene id playing a timeline of the described tracks,
// clips and markers, with the scene's skip button.
//
// The description: {"zoneId", "scenes": [{"id", "wrap": "Hold"|"Loop"|"None", "skipButton": bool,
//   "tracks": [{"name", "type": "Activation"|"Animation"|"SkeletalAnimation"|"SkeletalFlip"|
//   "Camera"|"Signal"|"DialogYield", "path" (an authored object below the director),
//   "clips": [{"start", "duration", "name", "dialogId", "debugConditionMet"}],
//   "markers": [{"time", "retroactive", "emitOnce",
//                "face": {"command": "Play"|"Stop", "animation", "duration"} or
//                "sound": {"audio": "BGM"|"SFX", "clip", "loop"}}]}]}]}
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class CutsceneContent {
 public:
  static constexpr std::string_view TemplatePrefix = "Cutscene/";
  static constexpr std::string_view NpcTemplatePath = "Prefabs/CharacterBase/NpcPlayer";

  // The cutscene's objects from its description; null (with an error line) for a description
  // that is not an object.
  static lv::engine::GameObject* Build(const boost::json::value& description, const std::string& id);
  // The factory of "Cutscene/" + id: the description loaded from the content, then Build.
  static void RegisterTemplate(const std::string& id);
  // The cutscenes' NPC template: an empty holder that the cutscene makes an NPC of.
  static void RegisterNpcTemplate();
  // The shipped cutscenes (composition root).
  static void RegisterShippedTemplates();
};

}  // namespace Lumaville

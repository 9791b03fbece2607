/*
 * Turns a JSON description into a tree of game objects with directors, timelines, tracks, clips
 * and markers, and registers the factories that do so on demand. RegisterTemplate stores a
 * factory; when it runs, it loads and parses the text and passes it to Build, which reads scenes,
 * then tracks, then clips and markers through the small helpers. Reading is lenient: absent or
 * wrongly typed values become defaults and list entries that are not objects are skipped. A text
 * that does not load or parse, or a root that is not an object, gives null and an error line.
 */
#include "dialog/cutscene/cutscene_content.hpp"

#include <memory>
#include <vector>

#include <boost/json/parse.hpp>

#include "content/addressable_helper.hpp"
#include "dialog/cutscene/cutscene_asset.hpp"
#include "dialog/cutscene/cutscene_markers.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/timeline/timeline.hpp"
#include "engine/ui/button.hpp"
#include "services/content/assets.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

namespace cutscene_json = boost::json;
namespace tl = lv::engine::timeline;
using lv::engine::GameObject;

namespace {

// The shipped cutscenes.
constexpr std::string_view kShippedCutscenes[] = {"cs_mayor_intro"};

// An absent key and a value of another type both give "", so callers cannot tell them apart from
// an empty text.
std::string CutsceneText(const cutscene_json::object& object, std::string_view key) {
  const cutscene_json::value* value = object.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

// JSON keeps whole numbers apart from fractions: 2 parses as an integer and 2.5 as a double. All
// three numeric kinds are accepted, so an author may write either; anything else gives the
// fallback.
double CutsceneNumber(const cutscene_json::object& object, std::string_view key, double fallback = 0) {
  const cutscene_json::value* value = object.if_contains(key);
  if (value == nullptr) return fallback;
  if (value->is_double()) return value->as_double();
  if (value->is_int64()) return static_cast<double>(value->as_int64());
  if (value->is_uint64()) return static_cast<double>(value->as_uint64());
  return fallback;
}

// Just a JSON true counts; 1 or "true" in quotes reads as false.
bool CutsceneFlag(const cutscene_json::object& object, std::string_view key) {
  const cutscene_json::value* value = object.if_contains(key);
  return value != nullptr && value->is_bool() && value->as_bool();
}

// The pointer leads into the parsed document and is valid only as long as the description lives.
// Null stands for an absent key or another type.
const cutscene_json::array* CutsceneArray(const cutscene_json::object& object, std::string_view key) {
  const cutscene_json::value* value = object.if_contains(key);
  return value != nullptr && value->is_array() ? &value->as_array() : nullptr;
}

// The spelling must match exactly; an unknown or empty type becomes Custom instead of an error.
tl::TrackType CutsceneTrackType(const std::string& name) {
  if (name == "Activation") return tl::TrackType::Activation;
  if (name == "Animation") return tl::TrackType::Animation;
  if (name == "SkeletalAnimation") return tl::TrackType::SkeletalAnimation;
  if (name == "SkeletalFlip") return tl::TrackType::SkeletalFlip;
  if (name == "Camera") return tl::TrackType::Camera;
  if (name == "Signal") return tl::TrackType::Signal;
  return tl::TrackType::Custom;
}

// The kind follows from which settings object is present. "face" is tested first, so a marker with
// both becomes a face marker, and one with neither becomes a plain base marker.
std::shared_ptr<tl::Marker> CutsceneMarker(const cutscene_json::object& object) {
  std::shared_ptr<Cutscene::BaseMarker> marker;
  if (const cutscene_json::value* face = object.if_contains("face"); face != nullptr && face->is_object()) {
    auto made = std::make_shared<Cutscene::FaceEmoteMarker>();
    const cutscene_json::object& settings = face->as_object();
    // Only "Stop" stops; a missing or misspelt command plays.
    made->commandType = CutsceneText(settings, "command") == "Stop" ? Cutscene::FaceEmoteMarker::Command::Stop
                                                                    : Cutscene::FaceEmoteMarker::Command::Play;
    made->animationName = CutsceneText(settings, "animation");
    // An omitted duration means 1, unlike the other numbers here, which fall back to 0.
    made->duration = static_cast<float>(CutsceneNumber(settings, "duration", 1));
    marker = made;
  } else if (const cutscene_json::value* sound = object.if_contains("sound"); sound != nullptr && sound->is_object()) {
    auto made = std::make_shared<Cutscene::SoundMarker>();
    const cutscene_json::object& settings = sound->as_object();
    // Anything but "BGM" is treated as a sound effect. The same choice picks the clip folder, so a
    // wrong audio value also makes the clip be sought in the other folder.
    const bool music = CutsceneText(settings, "audio") == "BGM";
    made->audioType = music ? Cutscene::SoundMarker::Audio::BGM : Cutscene::SoundMarker::Audio::SFX;
    made->loop = CutsceneFlag(settings, "loop");
    const std::string clip = CutsceneText(settings, "clip");
    if (!clip.empty()) {
      const std::string folder(music ? SoundManager::BgmClipFolder : SoundManager::SfxClipFolder);
      if (auto asset = ResourcesHelper::LoadWithExtension<lv::services::content::AudioClipAsset>(
              folder + clip, SoundManager::ClipExtension)) {
        made->audioClip = asset->clip();
      } else {
        // A clip that does not load is not fatal: the marker is still made, without a clip, and
        // keeps its place in the track.
        lv::engine::Debug::LogWarning("The cutscene sound " + folder + clip + " does not load");
      }
    }
    // Called after the type, loop and clip are set, so that it sees the finished settings.
    made->OnValidate();
    marker = made;
  } else {
    marker = std::make_shared<Cutscene::BaseMarker>();
  }
  // These fields are common to the three kinds and are therefore filled through the base pointer
  // after the branches.
  marker->time = CutsceneNumber(object, "time");
  marker->retroactive = CutsceneFlag(object, "retroactive");
  marker->emitOnce = CutsceneFlag(object, "emitOnce");
  return marker;
}

// The type "DialogYield" is tested before the name "Markers", so a track with both becomes a
// dialog track. The name is kept as written, since CutsceneAsset later binds by it.
std::shared_ptr<tl::TrackAsset> CutsceneTrack(const cutscene_json::object& object) {
  const std::string name = CutsceneText(object, "name");
  const std::string type = CutsceneText(object, "type");
  std::shared_ptr<tl::TrackAsset> track;
  if (type == "DialogYield") {
    track = std::make_shared<Cutscene::DialogYieldTrack>(name);
  } else if (name == "Markers") {
    track = std::make_shared<Cutscene::BaseMarkerTrack>(name);
  } else {
    track = std::make_shared<tl::TrackAsset>(name, CutsceneTrackType(type));
  }
  track->authoredPath = CutsceneText(object, "path");
  if (const cutscene_json::array* clips = CutsceneArray(object, "clips")) {
    for (const cutscene_json::value& value : *clips) {
      if (!value.is_object()) continue;
      const cutscene_json::object& settings = value.as_object();
      tl::TimelineClip clip;
      clip.displayName = CutsceneText(settings, "name");
      clip.start = CutsceneNumber(settings, "start");
      clip.duration = CutsceneNumber(settings, "duration");
      // Dialog clips alone carry an asset; for other tracks the times and the display name are
      // enough, as DriveTracks plays a clip by that name.
      if (type == "DialogYield") {
        auto yield = std::make_shared<Cutscene::DialogYieldClip>();
        yield->dialogId = CutsceneText(settings, "dialogId");
        yield->debugConditionMet = CutsceneFlag(settings, "debugConditionMet");
        clip.asset = yield;
      }
      track->clips.push_back(std::move(clip));
    }
  }
  if (const cutscene_json::array* markers = CutsceneArray(object, "markers")) {
    for (const cutscene_json::value& value : *markers) {
      if (value.is_object()) track->markers.push_back(CutsceneMarker(value.as_object()));
    }
  }
  return track;
}

// An absent or unknown wrap gives None. Loop matters to playback: the end wait returns at once for
// a looping director.
tl::DirectorWrapMode CutsceneWrap(const std::string& name) {
  if (name == "Loop") return tl::DirectorWrapMode::Loop;
  if (name == "Hold") return tl::DirectorWrapMode::Hold;
  return tl::DirectorWrapMode::None;
}

}  // namespace

// The zone is read before the scenes because it is part of each timeline's name. A description
// without scenes still gives a root, whose asset has no directors.
GameObject* CutsceneContent::Build(const cutscene_json::value& description, const std::string& id) {
  if (!description.is_object()) {
    lv::engine::Debug::LogError("The cutscene " + id + " has no description");
    return nullptr;
  }
  const cutscene_json::object& root = description.as_object();
  GameObject* object = GameObject::Create(id);
  auto* asset = object->AddComponent<CutsceneAsset>();
  asset->zoneId = CutsceneText(root, "zoneId");
  if (const cutscene_json::array* scenes = CutsceneArray(root, "scenes")) {
    for (const cutscene_json::value& value : *scenes) {
      if (!value.is_object()) continue;
      const cutscene_json::object& scene = value.as_object();
      auto timeline = std::make_shared<tl::TimelineAsset>();
      // Zone "town" and scene "intro" give "town_intro", the same form that GetScene builds for
      // its search; changing one requires changing the other.
      timeline->name = asset->zoneId + "_" + CutsceneText(scene, "id");
      if (const cutscene_json::array* tracks = CutsceneArray(scene, "tracks")) {
        for (const cutscene_json::value& track : *tracks) {
          if (track.is_object()) timeline->tracks.push_back(CutsceneTrack(track.as_object()));
        }
      }
      GameObject* holder = GameObject::Create(timeline->name, object->transform());
      auto* director = holder->AddComponent<tl::PlayableDirector>();
      director->extrapolationMode = CutsceneWrap(CutsceneText(scene, "wrap"));
      director->playableAsset = timeline;
      // The button is a child of the scene's director object, so each scene that asks for one has
      // its own.
      if (CutsceneFlag(scene, "skipButton")) {
        GameObject* skip = GameObject::Create("SkipButton", holder->transform());
        skip->AddComponent<lv::engine::ui::Button>();
        skip->AddComponent<Cutscene::EndPlayabledirectorButton>();
      }
    }
  }
  // The asset was added while the root had no children, so its directors can be found only now,
  // after the scenes are built.
  asset->CollectDirectors();
  return object;
}

void CutsceneContent::RegisterTemplate(const std::string& id) {
  // The id is captured by value, because the factory is kept in the registry and runs after the
  // caller's string may be gone.
  lv::engine::PrefabRegistry::Register(std::string(TemplatePrefix) + id, [id]() -> GameObject* {
    auto text = ResourcesHelper::LoadWithExtension<lv::services::content::TextAsset>(
        std::string(TemplatePrefix) + id, ".json", "", false);
    if (!text) {
      lv::engine::Debug::LogError("The cutscene description " + id + " does not load");
      return nullptr;
    }
    boost::system::error_code error;
    // With the error code overload a syntax error is reported through error instead of being
    // thrown, so it can be logged and answered with null.
    const cutscene_json::value description = cutscene_json::parse(text->text(), error);
    if (error) {
      lv::engine::Debug::LogError("The cutscene description " + id + " is not JSON: " + error.message());
      return nullptr;
    }
    return Build(description, id);
  });
}

void CutsceneContent::RegisterNpcTemplate() {
  // The holder has no components of its own; SpawnNpcs adds NpcCharacter and wires the figure when
  // it finds none.
  lv::engine::PrefabRegistry::Register(std::string(NpcTemplatePath), [] { return GameObject::Create("NpcPlayer"); });
}

void CutsceneContent::RegisterShippedTemplates() {
  RegisterNpcTemplate();
  for (std::string_view id : kShippedCutscenes) RegisterTemplate(std::string(id));
}

}  // namespace Lumaville

/*
 * Makes segments from one default template and switches the level between its play segment and its
 * cutscene segment. CreateDefaultSegment looks up the key under which RegisterTemplate stores its
 * builder, and returns the Segment component of the new object. AreaCutScene forwards setup and
 * loading to the CutSceneLevel it owns, and reads that level's segment and area back when
 * SwitchSegment shows one side and hides the other.
 */
#include "world/level/area_spawner.hpp"

#include <utility>

#include "content/addressable_helper.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/transform.hpp"
#include "services/content/content_system.hpp"
#include "world/level/cut_scene_level.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/level_room.hpp"
#include "world/level/segment.hpp"
#include "world/level/walking_area.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Task;

Task<Segment*> AreaSpawner::CreateDefaultSegment(GameObject* container) {
  lv::engine::Transform* parent = container != nullptr ? container->transform() : nullptr;
  // With a content system running, the prefab is asked for through AddressableHelper; otherwise it
  // comes straight from the prefab registry.
  GameObject* made = lv::services::content::ContentSystem::Current() != nullptr
                         ? AddressableHelper::InstantiatePrefabSync(kDefaultSegmentKey, parent)
                         : lv::engine::PrefabRegistry::Instantiate(kDefaultSegmentKey, parent);
  if (made == nullptr) co_return nullptr;
  made->SetActive(true);
  co_return made->GetComponent<Segment>();
}

void AreaSpawner::RegisterTemplate() {
  // The builder runs when the template is built, not here, so it captures nothing and makes the
  // whole tree itself. The containers are children of the root, so they follow it when it is moved
  // or hidden.
  lv::engine::PrefabRegistry::Register(std::string(kDefaultSegmentKey), [] {
    GameObject* root = GameObject::Create("DefaultSegment");
    auto* segment = root->AddComponent<Segment>();
    segment->floorContainer = GameObject::Create("Floor", root->transform());
    segment->wallContainer = GameObject::Create("Wall", root->transform());
    segment->bgContainer = GameObject::Create("Background", root->transform());
    segment->furnitureContainer = GameObject::Create("Furniture", root->transform());
    segment->gridContainer = GameObject::Create("Grid", root->transform());
    segment->wakingArea = WalkingArea::AddTo(GameObject::Create("WalkingArea", root->transform()));
    return root;
  });
}

AreaCutScene::AreaCutScene(std::unique_ptr<LevelRoom> timelineRoom)
    : cutSceneLevel_(std::make_unique<CutSceneLevel>(std::move(timelineRoom))) {}
// Defaulted here because destroying the unique_ptr needs the complete CutSceneLevel, which the
// header merely forward-declares.
AreaCutScene::~AreaCutScene() = default;

void AreaCutScene::Initialize(LevelController* levelController, GameObject* segmentArea) {
  cutSceneLevel_->Init(levelController, segmentArea);
}

Task<void> AreaCutScene::LoadCutsceneSegment(std::string zoneId) {
  co_await cutSceneLevel_->LoadCutsceneSegment(std::move(zoneId));
}

void AreaCutScene::SwitchSegment(bool toCutscene, Segment* currentSegment, GameObject* playArea) {
  // The timeline segment is null until a cutscene has been loaded. A switch to the main side then
  // shows the current segment and play area and has no timeline segment to hide.
  Segment* timeline = cutSceneLevel_->TimelineSegment();
  Segment* shown = toCutscene ? timeline : currentSegment;
  Segment* hidden = toCutscene ? currentSegment : timeline;
  if (shown != nullptr) shown->gameObject()->SetActive(true);
  if (hidden != nullptr) hidden->gameObject()->SetActive(false);
  GameObject* cutsceneArea = cutSceneLevel_->CutsceneArea();
  GameObject* shownArea = toCutscene ? cutsceneArea : playArea;
  GameObject* hiddenArea = toCutscene ? playArea : cutsceneArea;
  if (shownArea != nullptr) shownArea->SetActive(true);
  if (hiddenArea != nullptr) hiddenArea->SetActive(false);
}

}  // namespace Lumaville

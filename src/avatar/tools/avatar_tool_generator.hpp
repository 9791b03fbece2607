#pragma once
// AvatarToolGenerator: the hand tools an avatar's animation shows. The animation id is looked up in
// the action-tool table; each tool's sprite is loaded (and cached by tool name), a tool object is
// taken from the pool of its template, ordered, and hung on its bone slot; a listed event moves a
// tool to another bone after a delay. One load runs at a time; ids asked for meanwhile wait in a
// queue. The tools of the previous id go back to their pools. Main thread only.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/tools/tool_objects.hpp"
#include "content/pin_asset.hpp"
#include "core/lifetime.hpp"
#include "engine/routine.hpp"
#include "engine/tasks/task.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "services/content/assets.hpp"

namespace lv::engine {
class Behaviour;
class Sprite;
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {

class AvatarBoneContainer;
class AvatarToolGenerator;
class SkinOrdererUI;

struct ToolSlot {
  std::string name;
  ToolLayer layer = ToolLayer::Middle;
  BoneAttachment type = BoneAttachment::none;
};

struct ChangeBoneEvent {
  std::string name;
  float duration = 0;
  BoneAttachment fromBone = BoneAttachment::none;
  BoneAttachment targetBone = BoneAttachment::none;
};

class IActionToolInfo {
 public:
  virtual ~IActionToolInfo() = default;
  virtual const std::vector<ToolSlot>* GetMatchesToolSlot(const std::string& actionId) const = 0;
  virtual const std::vector<ChangeBoneEvent>* GetMatchesChangeBoneEvents(const std::string& actionId) const = 0;
};

// The game's action-tool table (49 action ids) and its one change-bone event.
class ActionToolInfo final : public IActionToolInfo {
 public:
  ActionToolInfo();
  const std::vector<ToolSlot>* GetMatchesToolSlot(const std::string& actionId) const override;
  const std::vector<ChangeBoneEvent>* GetMatchesChangeBoneEvents(const std::string& actionId) const override;
  std::size_t size() const { return slotsInfoDict.size(); }

 private:
  std::map<std::string, std::vector<ToolSlot>> slotsInfoDict;
  std::map<std::string, std::vector<ChangeBoneEvent>> changeBoneEventsDict;
};

// The timed bone changes of one tool, run as a routine of the avatar view.
class ToolActionTask {
 public:
  ToolActionTask(AvatarToolGenerator* generator, lv::engine::Behaviour* manager) : generator_(generator), manager_(manager) {}
  void AddChangeBoneDuration(ChangeBoneEvent e) { changeBoneDuration.push_back(std::move(e)); }
  void Start();
  void Stop();
  bool IsRunning() const { return routine_.IsRunning(); }
  std::vector<ChangeBoneEvent> changeBoneDuration;

 private:
  static lv::engine::Task<void> Run(ToolActionTask* self, lv::engine::CancellationToken token);
  AvatarToolGenerator* generator_;
  lv::engine::Behaviour* manager_;
  lv::engine::Routine routine_;
};

class AvatarToolGenerator : public lv::core::WithLifetime {
 public:
  static constexpr const char* DefaultBasePath = "Assets/QvResources/Graphic/avatar/tools/";

  AvatarToolGenerator();
  ~AvatarToolGenerator();
  AvatarToolGenerator(const AvatarToolGenerator&) = delete;
  AvatarToolGenerator& operator=(const AvatarToolGenerator&) = delete;

  lv::engine::Ref<AvatarToolPrefabGroup> prefabGroup;
  lv::engine::Ref<AvatarBoneContainer> boneContainer;
  lv::engine::Ref<SkinOrdererUI> ordererUI;
  bool isUI = false;

  // Once: keeps the three and initialises the prefab group, the bone container and the orderer.
  void Initialize(std::string basePath, std::shared_ptr<IActionToolInfo> actionToolInfo, lv::engine::Behaviour* manager);
  bool IsInitialized() const { return isInitialized_; }
  bool IsGenerating() const { return isGenerating_; }
  const std::string& currentAnimationId() const { return currentAnimationId_; }
  AvatarBoneContainer* GetAvatarBoneContainer() const;

  // Queues the id while a load runs (completing at once), else loads it; nothing without a bone
  // container or a prefab group.
  lv::engine::Task<void> CreateToolForAnimation(std::string animationId);
  // Returns the current tools, then shows the id's; a sprite that does not load fails the task.
  lv::engine::Task<void> LoadObjects(std::string animationId);
  void PlayObjAnimation();
  void ChangeObjectBone(const std::string& name, BoneAttachment fromBone, BoneAttachment targetBone);
  void StartActionTask();
  void StopActionTask();
  void Stop();
  void Clear();

  // Inspection: the tool objects shown, by tool name and bone; the cached sprites; the queue.
  const std::map<std::string, std::map<BoneAttachment, lv::engine::Ref<lv::engine::GameObject>>>& currentObjs() const {
    return currentObjs_;
  }
  std::size_t loadedSpriteCount() const { return loadedSprites_.size(); }
  bool HasLoadedSprite(const std::string& name) const { return loadedSprites_.contains(name); }
  std::size_t queuedCount() const { return commnadQueue_.size(); }

 private:
  struct LoadedSprite {
    std::shared_ptr<lv::engine::Sprite> sprite;
    Lumaville::Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite> handle;
  };
  static lv::engine::Task<void> LoadBody(AvatarToolGenerator* self, std::string animationId, lv::core::LifetimeToken alive);
  static lv::engine::Task<void> LoadAndContinue(AvatarToolGenerator* self, std::string animationId, lv::core::LifetimeToken alive);
  lv::engine::Task<std::shared_ptr<lv::engine::Sprite>> LoadSprite(std::string name);
  void ReturnCurrentObject();
  void UnloadUnmatchesSprite(const std::vector<ToolSlot>& slots);
  void UnloadSprites();
  void SetupChangeBoneEvent(const std::string& animationId, bool autoStart);
  void PlaceTool(const std::string& animationId, const ToolSlot& slot, std::shared_ptr<lv::engine::Sprite> sprite);

  std::string basePath_;
  std::string currentAnimationId_;
  std::shared_ptr<IActionToolInfo> actionToolInfo_;
  std::deque<std::string> commnadQueue_;
  std::map<std::string, std::map<BoneAttachment, lv::engine::Ref<lv::engine::GameObject>>> currentObjs_;
  std::map<std::string, lv::engine::Ref<lv::engine::GameObject>> currentPrefabs_;
  std::map<std::string, LoadedSprite> loadedSprites_;
  std::map<std::string, std::unique_ptr<ToolActionTask>> actionTasks_;
  std::vector<std::string> unmatchesSlotNameList_;
  lv::engine::Behaviour* manager_ = nullptr;
  bool isInitialized_ = false;
  bool isGenerating_ = false;
};

}  // namespace Orvenic::Hollowmere::Avatar

/*
 * Turns an animation id into pooled tool objects hung on bones, by a table lookup, then a sprite
 * load and a placement for each slot. CreateToolForAnimation either queues the id or starts
 * LoadObjects; LoadAndContinue wraps LoadBody and, when that ends or fails, starts the next queued
 * id. The lifetime token tells a resumed load whether the generator still exists. Timed bone
 * changes run beside the load as tasks that call back into ChangeObjectBone. Initialize has to
 * come first, since it supplies the table and the path.
 */
#include "avatar/tools/avatar_tool_generator.hpp"

#include <stdexcept>

#include "avatar/avatar_town.hpp"
#include "avatar/functional/functional_skin_objects.hpp"
#include "avatar/helpers/avatar_bone_container.hpp"
#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/sprite.hpp"
#include "engine/ui/canvas.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace addressable = Lumaville::Orvenic::Hollowmere::Addressable;
namespace content = lv::services::content;
using B = BoneAttachment;
using L = ToolLayer;

ActionToolInfo::ActionToolInfo() {
  auto one = [this](const char* id, const char* tool, B bone, L layer = L::Middle) {
    slotsInfoDict[id] = {ToolSlot{tool, layer, bone}};
  };
  for (const auto& [id, tool] : std::vector<std::pair<const char*, const char*>>{
           {"eca00045", "item_krathong"}, {"eca00047", "tool_sparkler"}, {"eca00048", "tool_lantern"},
           {"eca00056", "tool_broom"}, {"eca00061", "tool_flag"}, {"eca00067", "tool_rabbitlantern"},
           {"eca00068", "item_krathong"}, {"eca00071", "tool_champage"}, {"eca00116", "tool_fishing_rod"},
           {"eca00117", "tool_fishing_rod"}, {"eca00118", "tool_pickaxe"}, {"eca00119", "tool_net"},
           {"eca00120", "tool_camera"}, {"eca00128", "tool_scissors"}, {"eca00131", "tool_microphone"},
           {"eca00133", "tool_shovel"}, {"eca00134", "tool_brush"}, {"eca00135", "tool_pan"}, {"eca00136", "tool_pen"},
           {"eca00144", "tool_package"}, {"eca00145", "tool_mob"}, {"eca00146", "tool_note"}, {"eca00149", "tool_phone"},
           {"eca00150", "tool_tape_measure"}, {"eca00151", "tool_blueprint"}, {"eca00161", "tool_microphone"},
           {"eca00226", "tool_saxophone"}}) {
    one(id, tool, B::tool_l);
  }
  for (const auto& [id, tool] : std::vector<std::pair<const char*, const char*>>{
           {"eca00054", "tool_mandolin"}, {"eca00070", "tool_christmasball"}, {"eca00223", "tool_umbrella"},
           {"eca00224", "tool_umbrella"}, {"eca00228", "tool_keyboardguitar"}, {"eca00260", "tool_bomb"}}) {
    one(id, tool, B::tool_r);
  }
  one("eca00046", "item_krathong", B::rotate);
  one("eca00064", "tool_woodpuppet", B::rotate);
  one("eca00227", "tool_cello", B::rotate);
  one("eca00049", "tool_snowball", B::tool_r, L::Behide);
  one("eca00052", "tool_balloon", B::tool_l, L::Behide);
  one("eca00058", "tool_broom", B::tool_l, L::Behide);
  one("eca00069", "tool_christmasbag", B::tool_r, L::Behide);
  one("eca00235", "tool_stargazing chair", B::tool_l, L::Behide);
  one("eca00081", "tool_petal", B::tool_l, L::Front);
  slotsInfoDict["eca00051"] = {{"tool_purplestick", L::Middle, B::tool_l}, {"tool_yellowstick", L::Middle, B::tool_r}};
  slotsInfoDict["eca00055"] = {{"tool_watersplash03", L::Middle, B::rotate}, {"tool_watergun", L::Middle, B::tool_l}};
  // The same tool on two bones: the second slot finds the sprite cached by the first, and
  // currentObjs_ holds two objects under tool_pompom, one for tool_r and one for tool_l.
  slotsInfoDict["eca00059"] = {{"tool_pompom", L::Front, B::tool_r}, {"tool_pompom", L::Front, B::tool_l}};
  slotsInfoDict["eca00065"] = {{"tool_watersplash02", L::Middle, B::rotate}, {"tool_bathbowl", L::Middle, B::tool_l}};
  slotsInfoDict["eca00066"] = {{"tool_watersplash", L::Middle, B::rotate}, {"tool_waterball", L::Middle, B::tool_r}};
  slotsInfoDict["eca00072"] = {{"tool_microphone", L::Middle, B::tool_l},
                               {"tool_note01", L::Middle, B::rotate},
                               {"tool_note02", L::Middle, B::rotate}};
  slotsInfoDict["eca00073"] = {{"tool_cakesplash", L::Middle, B::rotate}, {"tool_cake", L::Middle, B::tool_r}};
  // The name and the first bone have to match a slot of the same id, here item_krathong on tool_l,
  // or ChangeObjectBone finds no object to move. After a delay of 0.8 the tool goes to rotate.
  // eca00068 shows the same tool without an event, so there it stays on tool_l.
  changeBoneEventsDict["eca00045"] = {{"item_krathong", 0.8f, B::tool_l, B::rotate}};
}

const std::vector<ToolSlot>* ActionToolInfo::GetMatchesToolSlot(const std::string& actionId) const {
  // The pointer leads into the map, which is filled only in the constructor, so it holds as long
  // as this object does. Null means the id has no tools.
  auto it = slotsInfoDict.find(actionId);
  return it == slotsInfoDict.end() ? nullptr : &it->second;
}

const std::vector<ChangeBoneEvent>* ActionToolInfo::GetMatchesChangeBoneEvents(const std::string& actionId) const {
  auto it = changeBoneEventsDict.find(actionId);
  return it == changeBoneEventsDict.end() ? nullptr : &it->second;
}

void ToolActionTask::Start() {
  // A running task is not started twice. Stop clears manager_, so a stopped task cannot start
  // again and SetupChangeBoneEvent makes new ones.
  if (!manager_ || routine_.IsRunning()) return;
  routine_ = lv::engine::Routines::Start(*manager_, [this](lv::engine::CancellationToken t) { return Run(this, t); });
}

void ToolActionTask::Stop() {
  routine_.Stop();
  changeBoneDuration.clear();
  generator_ = nullptr;
  manager_ = nullptr;
}

lv::engine::Task<void> ToolActionTask::Run(ToolActionTask* self, lv::engine::CancellationToken token) {
  // Works on a copy, since Stop empties changeBoneDuration while the loop may be waiting. The
  // delays add up: events of 0.5 and 0.3 would fire at 0.5 and 0.8 from the start.
  const std::vector<ChangeBoneEvent> events = self->changeBoneDuration;
  for (const auto& e : events) {
    co_await lv::engine::Routines::Delay(e.duration, token);
    if (self->generator_) self->generator_->ChangeObjectBone(e.name, e.fromBone, e.targetBone);
  }
}

AvatarToolGenerator::AvatarToolGenerator() = default;

AvatarToolGenerator::~AvatarToolGenerator() {
  // The lifetime ends first, so a load that resumes later sees its token dead and leaves the
  // members alone. Then the tasks are stopped, as they hold a raw pointer to this generator.
  EndLifetime();
  StopActionTask();
}

void AvatarToolGenerator::Initialize(std::string basePath, std::shared_ptr<IActionToolInfo> actionToolInfo,
                                     lv::engine::Behaviour* manager) {
  if (isInitialized_) return;
  basePath_ = std::move(basePath);
  actionToolInfo_ = std::move(actionToolInfo);
  manager_ = manager;
  if (prefabGroup) prefabGroup->Initialize();
  if (boneContainer) boneContainer->Initialize();
  if (ordererUI) ordererUI->Initialize();
  isInitialized_ = true;
}

AvatarBoneContainer* AvatarToolGenerator::GetAvatarBoneContainer() const { return boneContainer.Get(); }

lv::engine::Task<void> AvatarToolGenerator::CreateToolForAnimation(std::string animationId) {
  if (!boneContainer || !prefabGroup) co_return;
  // The queue has to be empty as well, so a new id cannot overtake those waiting. A queued
  // caller's task is complete before its tools appear.
  if (isGenerating_ || !commnadQueue_.empty()) {
    commnadQueue_.push_back(std::move(animationId));
    co_return;
  }
  co_await LoadObjects(std::move(animationId));
}

// The token is taken here, at the call, while the generator exists; LoadAndContinue tests it
// before it touches self again after the load.
lv::engine::Task<void> AvatarToolGenerator::LoadObjects(std::string animationId) { return LoadAndContinue(this, std::move(animationId), AliveToken()); }

lv::engine::Task<void> AvatarToolGenerator::LoadAndContinue(AvatarToolGenerator* self, std::string animationId,
                                                           lv::core::LifetimeToken alive) {
  std::exception_ptr failed;
  try {
    co_await LoadBody(self, animationId, alive);
  } catch (...) {
    // The exception is held back so that the queue moves on even after a sprite fails; the caller
    // gets it at the end.
    failed = std::current_exception();
  }
  if (alive) {
    self->isGenerating_ = false;
    if (!self->commnadQueue_.empty()) {
      // Copied out before pop_front destroys it. The next load is detached, so the caller of this
      // one neither waits for it nor receives its failure.
      std::string next = self->commnadQueue_.front();
      self->commnadQueue_.pop_front();
      LoadAndContinue(self, std::move(next), alive).Forget();
    }
  }
  if (failed) std::rethrow_exception(failed);
}

lv::engine::Task<void> AvatarToolGenerator::LoadBody(AvatarToolGenerator* self, std::string animationId, lv::core::LifetimeToken alive) {
  self->ReturnCurrentObject();
  self->StopActionTask();
  if (!self->actionToolInfo_) co_return;
  const std::vector<ToolSlot>* found = self->actionToolInfo_->GetMatchesToolSlot(animationId);
  if (!found || found->empty()) {
    self->currentAnimationId_.clear();
    self->UnloadSprites();
    co_return;
  }
  // A copy, so that the loop does not depend on the table's storage while it is suspended.
  const std::vector<ToolSlot> slots = *found;
  self->isGenerating_ = true;
  self->UnloadUnmatchesSprite(slots);
  self->SetupChangeBoneEvent(animationId, true);
  for (const ToolSlot& slot : slots) {
    std::shared_ptr<lv::engine::Sprite> sprite = co_await self->LoadSprite(slot.name);
    if (!alive) co_return;
    self->PlaceTool(animationId, slot, std::move(sprite));
  }
  // Reached only when the last slot is done, so during a load currentAnimationId still gives the
  // earlier value.
  self->currentAnimationId_ = animationId;
}

lv::engine::Task<std::shared_ptr<lv::engine::Sprite>> AvatarToolGenerator::LoadSprite(std::string name) {
  if (auto it = loadedSprites_.find(name); it != loadedSprites_.end()) {
    lv::engine::Debug::Log("Use loaded sprite <" + name + ">");
    co_return it->second.sprite;
  }
  // The token and the path are made before the wait, because the members may be gone after it.
  const lv::core::LifetimeToken alive = AliveToken();
  const std::string path = basePath_ + name + ".png";
  auto pin = addressable::PinAsset<content::Sprite>::LoadAssetAsync(path);
  std::shared_ptr<const content::Sprite> asset = co_await pin.GetResultOrDefaultAsync();
  std::shared_ptr<lv::engine::Sprite> sprite = asset ? asset->CreateEngineSprite() : nullptr;
  if (!sprite) {
    pin.Dispose();
    throw std::runtime_error("The tool sprite " + path + " does not load");
  }
  if (!alive) co_return sprite;  // the generator is gone: the handle is dropped with it
  // Another load may have cached the same name during the wait. Then emplace adds nothing, this
  // pin is released and the sprite already cached is returned.
  auto [it, added] = loadedSprites_.emplace(name, LoadedSprite{sprite, pin});
  if (!added) pin.Dispose();
  co_return it->second.sprite;
}

void AvatarToolGenerator::PlaceTool(const std::string& animationId, const ToolSlot& slot, std::shared_ptr<lv::engine::Sprite> sprite) {
  // The template may be the group's default, shared by several tool names, so the one used is kept
  // in currentPrefabs_ for the return to the pool.
  lv::engine::GameObject* prefab = prefabGroup ? prefabGroup->GetToolPrefab(slot.name) : nullptr;
  if (!prefab || !boneContainer) {
    lv::engine::Debug::LogError("There is no tool template for " + slot.name);
    return;
  }
  lv::engine::GameObject* obj = Lumaville::PoolHelper::GetPool(prefab);
  if (!obj) return;
  if (!obj->activeSelf()) obj->SetActive(true);  // a first copy of an inactive template starts inactive
  obj->SetName(animationId + "_" + slot.name);
  if (auto* r = obj->GetComponent<ToolRenderer>()) r->SetSprite(std::move(sprite));
  const int order = prefabGroup->GetLayer(slot.layer);
  // In an overlay interface the order goes to the shared orderer; otherwise it goes to the
  // object's own sprite renderer.
  if (prefabGroup->isOverlayUI) {
    if (ordererUI) ordererUI->SetOrder("tool", order);
  } else if (auto* sr = obj->GetComponent<ToolSpriteRenderer>()) {
    sr->SetRenderOrder(order);
    if (isUI) {
      sr->SetSortingLayer(lv::engine::ui::SortingLayers::ValueOf("UI"));
      sr->SetLayer("UI");
    }
  }
  boneContainer->SetChild(obj, slot.type);
  currentObjs_[slot.name][slot.type] = obj;
  currentPrefabs_.emplace(slot.name, prefab);
}

void AvatarToolGenerator::ReturnCurrentObject() {
  for (auto& [name, byBone] : currentObjs_) {
    // Objects go back under their template's name, so currentPrefabs_ is needed until the loop
    // ends. The sprite is cleared first, so a pooled object does not hold on to it.
    auto prefab = currentPrefabs_.find(name);
    if (prefab == currentPrefabs_.end() || !prefab->second) continue;
    for (auto& [bone, obj] : byBone) {
      if (!obj) continue;
      if (auto* r = obj->GetComponent<ToolRenderer>()) r->ClearSprite();
      Lumaville::AvatarTown::Pools()->ReturnObject(prefab->second->name(), obj.Get());
    }
  }
  currentPrefabs_.clear();
  currentObjs_.clear();
}

void AvatarToolGenerator::UnloadUnmatchesSprite(const std::vector<ToolSlot>& slots) {
  // Names are collected first, because erasing inside the loop over loadedSprites_ would
  // invalidate its iterator. Going from eca00116 to eca00117 keeps tool_fishing_rod loaded; going
  // from eca00055 to eca00065 drops both old sprites.
  unmatchesSlotNameList_.clear();
  for (const auto& [name, loaded] : loadedSprites_) {
    bool used = false;
    for (const auto& s : slots) used = used || s.name == name;
    if (!used) unmatchesSlotNameList_.push_back(name);
  }
  for (const auto& name : unmatchesSlotNameList_) {
    loadedSprites_[name].handle.Dispose();
    loadedSprites_.erase(name);
  }
}

void AvatarToolGenerator::UnloadSprites() {
  for (auto& [name, loaded] : loadedSprites_) loaded.handle.Dispose();
  loadedSprites_.clear();
}

void AvatarToolGenerator::SetupChangeBoneEvent(const std::string& animationId, bool autoStart) {
  actionTasks_.clear();
  const std::vector<ChangeBoneEvent>* events = actionToolInfo_ ? actionToolInfo_->GetMatchesChangeBoneEvents(animationId) : nullptr;
  if (!events) return;
  for (const auto& e : *events) {
    auto task = std::make_unique<ToolActionTask>(this, manager_);
    task->AddChangeBoneDuration(e);
    // The raw pointer is taken before the move empties task; the object itself stays where it is.
    ToolActionTask* started = task.get();
    actionTasks_[e.name] = std::move(task);
    if (autoStart) started->Start();
  }
}

void AvatarToolGenerator::PlayObjAnimation() {
  for (auto& [name, byBone] : currentObjs_) {
    for (auto& [bone, obj] : byBone) {
      if (!obj) continue;
      if (auto* sr = obj->GetComponent<ToolSpriteRenderer>()) sr->PlayAnim();
    }
  }
}

void AvatarToolGenerator::ChangeObjectBone(const std::string& name, BoneAttachment fromBone, BoneAttachment targetBone) {
  auto it = currentObjs_.find(name);
  if (it == currentObjs_.end() || !boneContainer) return;
  auto obj = it->second.find(fromBone);
  if (obj == it->second.end() || !obj->second) return;
  // The object stays filed in currentObjs_ under the bone it was placed on, so a further move has
  // to name that same bone as fromBone.
  boneContainer->SetChild(obj->second.Get(), targetBone);
}

void AvatarToolGenerator::StartActionTask() {
  for (auto& [name, task] : actionTasks_) task->Start();
}

void AvatarToolGenerator::StopActionTask() {
  for (auto& [name, task] : actionTasks_) task->Stop();
  actionTasks_.clear();
}

void AvatarToolGenerator::Stop() {
  // Cached sprites and waiting ids are kept here, unlike in Clear.
  ReturnCurrentObject();
  StopActionTask();
}

void AvatarToolGenerator::Clear() {
  StopActionTask();
  ReturnCurrentObject();
  UnloadSprites();
  commnadQueue_.clear();
  unmatchesSlotNameList_.clear();
}

}  // namespace Orvenic::Hollowmere::Avatar

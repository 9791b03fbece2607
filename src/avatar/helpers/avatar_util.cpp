/*
 * Gathers helpers around avatar skins: colour text, slot and skin lookups for part icons, applying
 * avatar data to a figure, basic animation playback and a queue of customizing routines. The
 * lookups share one process-wide state, which GenerateAvatarPartSkeletonData must fill for a
 * subtype before its skin, material and slots can be fetched. AvatarPlayerController runs one
 * queued routine at a time: CheckQueue starts the front entry, and OnCustomizeAvatarQueueComplete
 * removes it and starts the next.
 */
#include "avatar/helpers/avatar_util.hpp"

#include <algorithm>
#include <stdexcept>

#include "avatar/avatar_doors.hpp"
#include "avatar/avatar_town.hpp"
#include "avatar/build/avatar_skin_builder.hpp"
#include "avatar/view/avatar_figure.hpp"
#include "core/color_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "ui_state/navigator_state.hpp"
#include "engine/debug.hpp"
#include "engine/material.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace sk = lv::engine::skeleton;
using Lumaville::ItemSubtype;
using Lumaville::ItemType;

namespace {

struct UtilState {
  // The three part maps are filled together, so a subtype registered in one is in all of them.
  std::map<ItemSubtype, AvatarUtil::SlotDataMap> avatarPartSlotDataDict;
  std::map<ItemSubtype, std::shared_ptr<lv::engine::Material>> avatarPartDefaultMaterialDict;
  std::map<ItemSubtype, std::shared_ptr<sk::Skin>> avatarPartDefaultSkinDict;
  std::map<SkinType, AvatarUtil::SlotDataMap> avatarSlotDataDict;
  std::map<SkinType, std::shared_ptr<lv::engine::Material>> avatarDefaultMaterialDict;
  std::vector<int> slotIndexToHideWhenPlayEmotion;
};

UtilState& AvatarUtilState() {
  // Made on first use, so it is ready even for callers that run during static initialization.
  static UtilState s;
  return s;
}

// The item type a subtype's slots belong to in the skin builder's table.
ItemType TypeOfSubtype(ItemSubtype subtype) {
  const int v = static_cast<int>(subtype);
  if (v == 0) return ItemType::skin;
  // Works on the enum's numbers: 0 is skin, 1 to 12 appearance, 13 and up costume. Renumbering or
  // inserting subtypes can move them between types and so change what GetPartMapping returns.
  if (v <= 12) return ItemType::appearance;
  return ItemType::costume;
}

}  // namespace

lv::engine::Color MaterialData::GetColor() const {
  // White is the value in place before the text is read; the result of the read is not checked.
  lv::engine::Color color = lv::engine::Color::white();
  Lumaville::ColorUtils::TryGetRGBColor(htmlColor, color);
  return color;
}

std::string MaterialData::SetColor(lv::engine::Color color) {
  auto hex = [](float c) {
    // Clamping first keeps v within 0 to 255 and so both digit indexes within 0 to 15; adding 0.5
    // rounds to the nearest step. A channel of 0.5 gives 128, written as "80". Alpha is not
    // stored.
    const int v = static_cast<int>(std::clamp(c, 0.f, 1.f) * 255.f + 0.5f);
    static const char* digits = "0123456789ABCDEF";
    return std::string{digits[v / 16], digits[v % 16]};
  };
  htmlColor = "#" + hex(color.r) + hex(color.g) + hex(color.b);
  return htmlColor;
}

std::string AvatarUtil::GetIconSkeletonNameBySubType(ItemType type, ItemSubtype subType) {
  const char* code = type == ItemType::skin ? "skn" : type == ItemType::appearance ? "app" : type == ItemType::costume ? "cos" : nullptr;
  if (!code) return "";
  return std::string("Icon_") + code + "_" + Lumaville::ItemSubtypeName(subType);
}

void AvatarUtil::GenerateAvatarPartSkeletonData(const sk::SkeletonData& data, std::shared_ptr<lv::engine::Material> material,
                                                ItemSubtype subtype) {
  UtilState& s = AvatarUtilState();
  // Checked before anything is written, so a second registration throws and leaves the first
  // intact.
  if (s.avatarPartSlotDataDict.contains(subtype)) {
    throw std::logic_error("The part icon skeleton of " + Lumaville::ItemSubtypeName(subtype) + " is registered already");
  }
  std::shared_ptr<sk::Skin> skin = data.FindSkin("template");
  if (!skin) skin = data.defaultSkin();
  s.avatarPartDefaultSkinDict[subtype] = skin;
  s.avatarPartDefaultMaterialDict[subtype] = std::move(material);
  // With neither skin present the subtype still counts as registered, with a null skin and no
  // slots.
  s.avatarPartSlotDataDict[subtype] = skin ? GenerateSpineSlotData(data, *skin) : SlotDataMap{};
}

const std::map<ItemSubtype, AvatarUtil::SlotDataMap>& AvatarUtil::AvatarPartSlotDataDict() { return AvatarUtilState().avatarPartSlotDataDict; }

AvatarUtil::SlotDataMap AvatarUtil::GenerateSpineSlotData(const sk::SkeletonData& data, const sk::Skin& defaultSkin) {
  SlotDataMap out;
  // emplace keeps the first slot if a name occurs twice. The attachments are those the given skin
  // has for the slot's index.
  for (const auto& slot : data.slots) out.emplace(slot.name, SpineSlotData{slot.name, slot.index, defaultSkin.GetAttachments(slot.index)});
  return out;
}

const SpineSlotData* AvatarUtil::GetSpineSlotData(const std::string& slotName, ItemSubtype subtype) {
  // at throws std::out_of_range for a subtype that was not registered, while an unknown slot name
  // gives null. The returned pointer stays good until ResetForTests, since registered entries are
  // not replaced.
  const SlotDataMap& map = AvatarUtilState().avatarPartSlotDataDict.at(subtype);
  auto it = map.find(slotName);
  return it == map.end() ? nullptr : &it->second;
}

const SpineSlotData* AvatarUtil::GetSpineSlotData(const std::string& slotName, SkinType type) {
  auto byType = AvatarUtilState().avatarSlotDataDict.find(type);
  if (byType == AvatarUtilState().avatarSlotDataDict.end()) return nullptr;
  auto it = byType->second.find(slotName);
  return it == byType->second.end() ? nullptr : &it->second;
}

std::shared_ptr<sk::Skin> AvatarUtil::GetDefaultSkin(ItemSubtype subtype) { return AvatarUtilState().avatarPartDefaultSkinDict.at(subtype); }
std::shared_ptr<lv::engine::Material> AvatarUtil::GetDefaultMaterial(ItemSubtype subtype) {
  return AvatarUtilState().avatarPartDefaultMaterialDict.at(subtype);
}
std::shared_ptr<lv::engine::Material> AvatarUtil::GetDefaultMaterial(SkinType type) {
  auto it = AvatarUtilState().avatarDefaultMaterialDict.find(type);
  return it == AvatarUtilState().avatarDefaultMaterialDict.end() ? nullptr : it->second;
}

std::map<ItemSubtype, std::vector<std::string>> AvatarUtil::GetPartMapping(ItemType type) {
  std::map<ItemSubtype, std::vector<std::string>> out;
  for (const auto& [subtype, slots] : AvatarSkinBuilder::subtypeToSlotName()) {
    if (TypeOfSubtype(subtype) == type) out[subtype] = slots;
  }
  return out;
}

std::vector<std::string> AvatarUtil::GetPartMapping(ItemType type, ItemSubtype subtype) {
  auto all = GetPartMapping(type);
  auto it = all.find(subtype);
  return it == all.end() ? std::vector<std::string>{} : it->second;
}

void AvatarUtil::GenerateIndexToHideForEmotion(const SlotDataMap& dataDict) {
  std::vector<int> indices;
  for (const auto& [subtype, slots] : GetPartMapping(ItemType::appearance)) {
    if (subtype == ItemSubtype::hair || subtype == ItemSubtype::hairback) continue;
    for (const auto& name : slots) {
      // Names the skeleton lacks are skipped, and the finished list replaces the previous one as a
      // whole.
      if (auto it = dataDict.find(name); it != dataDict.end()) indices.push_back(it->second.SlotIndex);
    }
  }
  AvatarUtilState().slotIndexToHideWhenPlayEmotion = std::move(indices);
}

const std::vector<int>& AvatarUtil::slotIndexToHideWhenPlayEmotion() { return AvatarUtilState().slotIndexToHideWhenPlayEmotion; }

void AvatarUtil::ResetForTests() { AvatarUtilState() = {}; }

Lumaville::AvatarFigure* AvatarUtil::MainFigure() {
  Lumaville::AvatarDoors* doors = Lumaville::AvatarTown::Own().doors;
  return doors != nullptr ? doors->MainFigure() : nullptr;
}

void AvatarUtil::ApplyAvatarDataToMainPlayerCharacter(const Lumaville::AvatarData& avatarData,
                                                      const std::function<void()>& onComplete) {
  ApplyAvatarDataToPlayer(MainFigure(), avatarData, onComplete);
}

void AvatarUtil::ApplyAvatarDataToPlayer(Lumaville::AvatarFigure* figure, const Lumaville::AvatarData& avatarData,
                                         const std::function<void()>& onComplete) {
  // Without a figure an alert is shown and onComplete is not called.
  if (!figure) {
    Lumaville::UIAlertPopupData alert;
    alert.message = "Can't apply data to player.";
    (void)Lumaville::NavigatorState::ShowAlertPopup(std::move(alert));
    return;
  }
  figure->HideAvatarGraphic();
  figure->ApplyAvatarDataNewSkin(avatarData, onComplete);
}

void AvatarUtil::HideMainAvatarGraphic() {
  if (Lumaville::AvatarFigure* figure = MainFigure()) figure->HideAvatarGraphic();
}

void SpineAnimationExtension::SetEmptyAnimation(sk::SkeletonHolder& renderer) {
  if (renderer.state()) renderer.state()->SetEmptyAnimation(0, 0);
  if (renderer.skeleton()) renderer.skeleton()->SetToSetupPose();
}

void SpineAnimationExtension::PlayAnimation(sk::SkeletonHolder& renderer, const std::string& animationId, bool isloop) {
  if (!renderer.state() || !renderer.skeletonData()) return;
  // The lookup comes first so that an empty or unknown id clears track 0 instead of passing a
  // missing name to SetAnimation.
  if (TryGetSpineAnimation(animationId, *renderer.skeletonData())) {
    renderer.state()->SetAnimation(0, animationId, isloop);
  } else {
    renderer.state()->SetEmptyAnimation(0, 0);
  }
}

const sk::AnimationData* SpineAnimationExtension::TryGetSpineAnimation(const std::string& animationId, const sk::SkeletonData& skeletonData) {
  if (animationId.empty()) return nullptr;
  return skeletonData.FindAnimation(animationId);
}

bool AvatarPlayerController::IsPlayerKey(const std::string& key) {
  const auto first = key.find('_');
  // "player_12_a" is a player key, since the part between the first two underscores is "12";
  // "player_npc_3" is not, nor is "player" without an underscore. With no second underscore the
  // whole rest of the key is compared.
  if (first == std::string::npos || key.substr(0, first) != "player") return false;
  const auto second = key.find('_', first + 1);
  return key.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1) != "npc";
}

void AvatarPlayerController::EnqueueCustomizeAvatar(const std::string& skinId, RoutineBody routine) {
  if (!currentKey_.empty() && skinId == currentKey_) {
    StopCurrentQueue();
  } else {
    // A newer request for the same id replaces the waiting one and goes to the back of the queue.
    std::erase_if(queue_, [&](const auto& e) { return e.first == skinId; });
    lv::engine::Debug::Log("EnqueueCustomizeAvatar " + skinId);
    queue_.emplace_back(skinId, std::move(routine));
  }
  CheckQueue();
}

void AvatarPlayerController::CheckQueue() {
  std::lock_guard<std::mutex> guard(lock_);
  // The key must be empty as well: a routine that has ended still holds the queue until its
  // completion is reported or it is stopped.
  if (queue_.empty() || currentRoutine_.IsRunning() || !currentKey_.empty()) return;
  // The entry stays at the front while it runs; StopCurrentQueue removes it by key.
  auto& [key, body] = queue_.front();
  currentKey_ = key;
  lv::engine::Debug::Log("StartCustomizeAvatar " + key);
  currentRoutine_ = lv::engine::Routines::Start(*this, body);
}

void AvatarPlayerController::StopCurrentQueue() {
  currentRoutine_.Stop();
  if (!currentKey_.empty()) {
    // The key is cleared last because it picks out the entry to erase.
    std::erase_if(queue_, [&](const auto& e) { return e.first == currentKey_; });
    currentKey_.clear();
  }
}

void AvatarPlayerController::OnCustomizeAvatarQueueComplete() {
  StopCurrentQueue();
  CheckQueue();
}

void AvatarPlayerController::ResetPlayerSkinQueue() {
  // Stopping a running player routine first empties the key, so the erase below drops every
  // waiting player key; npc and other entries stay.
  if (IsPlayerKey(currentKey_)) StopCurrentQueue();
  std::erase_if(queue_, [&](const auto& e) { return e.first != currentKey_ && IsPlayerKey(e.first); });
}

}  // namespace Orvenic::Hollowmere::Avatar

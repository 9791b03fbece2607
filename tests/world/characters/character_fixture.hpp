#pragma once
// Characters built from the character template on a test skeleton and a walkable floor, on the
// virtual clock: the animation table the characters read, and what their avatars show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "avatar/view/avatar_manager.hpp"
#include "data/default_animation.hpp"
#include "engine/game_object.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "player/player_data.hpp"
#include "support/engine_fixture.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/character_template.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville::test {

namespace sk = lv::engine::skeleton;
using lv::engine::Vector3;

// A player's character whose look is given by the test, with the plain name label and visibility
// of every character.
class TestCharacter final : public PlayerCharacter {
 public:
  std::string CutsceneRefId() const override { return UserId; }
  std::shared_ptr<const ::Lumaville::AvatarData> GetAvatarData() const override { return look; }
  void SetNameText() override { Character::SetNameText(); }
  void SetVisible(bool isVisible) override { Character::SetVisible(isVisible); }
  std::shared_ptr<const ::Lumaville::AvatarData> look = std::make_shared<::Lumaville::AvatarData>();
};

// The main game's character manager of the tests: the first local player's character a test
// builds is its main character, the one MainCharacterControl finds.
class TestMainCharacters final : public MainGameCharacterManager {
 public:
  void Adopt(PlayerCharacter* character) {
    if (!localCharacter) localCharacter = character;
  }
};

inline const std::vector<std::string>& TestAnimationNames() {
  static const std::vector<std::string> names = {
      "idle_front", "idle_back", "walk_front", "walk_back", "sit_front", "sit_back", "sleep_front", "wave",
      "dance_front", "dance_back", "happy", "sad", "fishing", "mining", "loy_start", "loy", "sea_fishing",
      "work", "costume_idle"};
  return names;
}

inline std::shared_ptr<const sk::SkeletonData> TestBodySkeleton() {
  std::string animations;
  for (const std::string& name : TestAnimationNames()) {
    animations += std::string(animations.empty() ? "" : ",") + R"({"name":")" + name + R"(","duration":1})";
  }
  return sk::SkeletonData::Parse(
      R"({"bones":[{"name":"root"},{"name":"tool_l","parent":"root"},{"name":"tool_r","parent":"root"},{"name":"rotate","parent":"root"}],)"
      R"("slots":[{"name":"skn_head","bone":"root","attachment":"skn_head"}],)"
      R"("skins":[{"name":"default","attachments":[{"slot":"skn_head","name":"skn_head","width":8,"height":8}]},{"name":"template","attachments":[]}],)"
      R"("animations":[)" + animations + "]}");
}

inline std::shared_ptr<const sk::SkeletonData> TestFaceSkeleton() {
  return sk::SkeletonData::Parse(R"({"bones":[{"name":"root"}],"slots":[],"skins":[{"name":"default","attachments":[]}],)"
                                 R"("animations":[{"name":"emo_smile","duration":1},{"name":"emo_cry","duration":2},{"name":"emo00001__","duration":1}]})");
}

// The animation table of the test skeleton.
inline void SetTestAnimationTable() {
  using T = AvatarAnimationType;
  using S = AvatarAnimationSubtype;
  using D = AvatarAnimationDirection;
  struct Row {
    T type;
    S subtype;
    D direction;
    const char* id;
  };
  const std::vector<Row> rows = {
      {T::Idle, S::None, D::Forward, "idle_front"},   {T::Idle, S::None, D::Backward, "idle_back"},
      {T::Walk, S::None, D::Forward, "walk_front"},   {T::Walk, S::None, D::Backward, "walk_back"},
      {T::Sit, S::None, D::Forward, "sit_front"},     {T::Sit, S::None, D::Backward, "sit_back"},
      {T::Sleep, S::None, D::Forward, "sleep_front"}, {T::Happy, S::None, D::Forward, "happy"},
      {T::Sad, S::None, D::Forward, "sad"},           {T::Fishing, S::None, D::Forward, "fishing"},
      {T::Mining, S::None, D::Forward, "mining"},     {T::LoyKratong, S::Start, D::Forward, "loy_start"},
      {T::LoyKratong, S::None, D::Forward, "loy"},    {T::SeaFishing, S::None, D::Forward, "sea_fishing"},
  };
  auto table = std::make_shared<std::vector<AvatarAnimation>>();
  for (const Row& row : rows) {
    AvatarAnimation a;
    a.animationTypeData.type = row.type;
    a.animationTypeData.subtype = row.subtype;
    a.animationTypeData.direction = row.direction;
    a.animationId = row.id;
    table->push_back(a);
  }
  DefaultAnimation::SetAvatarAnimations(table);
  DefaultAnimation::MapAvatarAnimations();
}

inline ::Orvenic::Hollowmere::Avatar::AvatarManager& Avatar(Character* character) {
  return *character->Animator()->GetAvatarManager();
}
// The loop the avatar plays.
inline std::string Playing(Character* character) { return Avatar(character).CurrentAnimationName(); }
// The skeleton's horizontal scale: -1 for the right-facing views.
inline float ScaleX(Character* character) { return Avatar(character).Skeleton()->scaleX; }
inline Vector3 Where(Character* character) { return character->transform()->position(); }

// A character of that user at the position, initialised as its manager initialises it, its walk
// and (for the local player) its stop driving the animator as a player's character has them.
template <class TControl>
TestCharacter* BuildTestCharacter(const std::string& userId, Vector3 position) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create("Character " + userId);
  root->transform()->SetPosition(position);
  auto* character = CharacterTemplate::Build<TestCharacter, TControl>(root, TestBodySkeleton(), TestFaceSkeleton());
  character->UserId = userId;
  character->CharacterName = userId;
  character->Control()->SetUserId(userId);
  character->Control()->InitCharacter(character);
  lv::engine::Task<void> init = character->Animator()->Init(character);
  EXPECT_TRUE(init.IsCompleted());
  // The tests build no skins (there is no skin loader): the avatar is shown as a finished skin shows it.
  character->Animator()->ShowAvatarGraphic();
  lv::engine::Ref<CharacterAnimator> animator(character->Animator());
  character->AddEventOnMove([animator](const std::string& id, FacingDirection facing) {
    if (animator) animator->SetAnimationDirection(id, facing);
  });
  if (character->IsSelf()) {
    character->AddEventOnStop([animator] {
      if (animator) animator->Stop();
    });
    if (std::is_base_of_v<LocalCharacterControl, TControl>) {
      if (auto* manager = dynamic_cast<TestMainCharacters*>(MainGameCharacterManager::Current())) manager->Adopt(character);
    }
  }
  return character;
}

class CharacterFixture : public lv::test::EngineFixture {
 protected:
  CharacterFixture() {
    SetTestAnimationTable();
    PlayerData::UserId = "me";
    floor_ = lv::engine::NavMesh::AddNavMeshData(lv::engine::NavMeshData::FromRects({lv::engine::Rect(-10, -10, 20, 20)}));
  }
  ~CharacterFixture() override {
    floor_.Remove();
    MainCharacterControl::ResetForTests();
    PlayerData::ResetForTests();
    DefaultAnimation::ResetForTests();
  }

  // A character of that user at the position, initialised as its manager initialises it.
  template <class TControl>
  TestCharacter* Make(const std::string& userId, Vector3 position = {}) {
    TestCharacter* character = BuildTestCharacter<TControl>(userId, position);
    Ticks(2);
    return character;
  }

  lv::engine::NavMeshDataInstance floor_;
  TestMainCharacters mainCharacters;
};

}  // namespace Lumaville::test

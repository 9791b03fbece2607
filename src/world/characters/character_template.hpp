#pragma once
// The hierarchy every character template builds: the character on the root with its navigation
// agent and body collider, the control on the child "Control", the world avatar with the animator on
// the child "Avatar", and the overhead canvas (name group with the name label, pop icon, interaction
// title and progress). The player templates ("PlayerV2", "OnlinePlayerV2") and the tests build
// theirs with it.
#include <memory>
#include <string>

#include "engine/game_object.hpp"

namespace lv::engine::skeleton {
class SkeletonData;
}  // namespace lv::engine::skeleton

namespace Orvenic::Hollowmere::Avatar {
class AvatarManager;
}  // namespace Orvenic::Hollowmere::Avatar

namespace Lumaville {

class Character;
class CharacterControl;

class CharacterTemplate {
 public:
  CharacterTemplate() = delete;

  using SkeletonData = std::shared_ptr<const lv::engine::skeleton::SkeletonData>;

  // Adds TCharacter to root and TControl to its "Control" child, builds the rest and wires it.
  // Without skeletons the avatar is the content's.
  template <class TCharacter, class TControl>
  static TCharacter* Build(lv::engine::GameObject* root, SkeletonData body = nullptr, SkeletonData face = nullptr) {
    auto* character = root->AddComponent<TCharacter>();
    lv::engine::GameObject* controlObject = lv::engine::GameObject::Create("Control", root->transform());
    auto* control = controlObject->AddComponent<TControl>();
    Wire(root, *character, *control, std::move(body), std::move(face));
    return character;
  }

  // The parts of the hierarchy other than the character and its control, wired into both.
  static void Wire(lv::engine::GameObject* root, Character& character, CharacterControl& control, SkeletonData body,
                   SkeletonData face);
  // The figure alone, for a character that does not walk (an NPC, a posed figure on a piece): the
  // world avatar with its animator on the child "Avatar" and the overhead canvas, wired into the
  // character. Returns the avatar, which shows nothing until a look is applied.
  static ::Orvenic::Hollowmere::Avatar::AvatarManager* WireFigure(lv::engine::GameObject* root, Character& character,
                                                                  SkeletonData body = nullptr, SkeletonData face = nullptr);
};

}  // namespace Lumaville

#include "world/characters/character_template.hpp"

#include "avatar/avatar_templates.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/action_game.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using ::Orvenic::Hollowmere::Avatar::AvatarTemplates;

GameObject* UiChild(const char* name, GameObject* parent) {
  GameObject* child = GameObject::Create(name, parent->transform());
  child->AddComponent<lv::engine::RectTransform>();
  return child;
}

}  // namespace

void CharacterTemplate::Wire(GameObject* root, Character& character, CharacterControl& control, SkeletonData body,
                             SkeletonData face) {
  auto* agent = root->AddComponent<lv::engine::NavMeshAgent>();
  auto* collider = root->AddComponent<lv::engine::CapsuleCollider>();
  control.characterMoveController.navMeshAgentController.navAgent = agent;
  // A template built outside a prefab factory has woken its control already: the agent is set up now.
  control.characterMoveController.navMeshAgentController.Init();
  control.actionGameController = control.gameObject()->AddComponent<ActionGameCharacterController>();

  GameObject* avatarObject = GameObject::Create("Avatar", root->transform());
  if (!body) body = AvatarTemplates::ContentSkeleton(AvatarTemplates::BodySkeletonPath);
  if (!face) face = AvatarTemplates::ContentSkeleton(AvatarTemplates::FaceSkeletonPath);
  auto* avatar = AvatarTemplates::BuildWorldAvatar(avatarObject, body, face);
  auto* animator = avatarObject->AddComponent<CharacterAnimator>();
  animator->avatarManager = avatar;

  GameObject* canvasObject = UiChild("PlayerCanvas", root);
  canvasObject->AddComponent<lv::engine::ui::Canvas>();
  GameObject* nameGroup = UiChild("NameGroup", canvasObject);
  nameGroup->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  GameObject* popObject = UiChild("PopIcon", nameGroup);
  auto* pop = popObject->AddComponent<lv::engine::ui::Image>();
  popObject->SetActive(false);
  auto* name = UiChild("Name", nameGroup)->AddComponent<lv::engine::ui::Text>();
  auto* title = UiChild("InteractTitle", canvasObject)->AddComponent<lv::engine::ui::Text>();
  GameObject* progress = UiChild("InteractProgress", canvasObject);
  auto* fill = UiChild("Fill", progress)->AddComponent<lv::engine::ui::Image>();
  fill->SetType(lv::engine::ui::Image::Type::Filled);
  progress->SetActive(false);

  character.characterControl = &control;
  character.characterAnimator = animator;
  character.capsuleCollider = collider;
  character.interactTitleText = title;
  character.interactProgressImage = fill;
  character.interactProgress = progress;
  character.playerCanvasObject = canvasObject;
  character.popImage = pop;
  character.nameText = name;
  character.nameRect = static_cast<lv::engine::RectTransform*>(nameGroup->transform());
}

}  // namespace Lumaville

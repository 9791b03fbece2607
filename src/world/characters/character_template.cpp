#include "world/characters/character_template.hpp"

#include "avatar/avatar_templates.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "engine/layer_mask.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_duel.hpp"
#include "world/characters/character_control.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using ::Orvenic::Hollowmere::Avatar::AvatarTemplates;

// The canvas above the head: its size in canvas units, its scale (a unit a hundredth of a world
// unit), the height of its lower edge above the feet (over the hair), and the height of a line
// of its texts; the pop icon's side and its gap to the name's first letter.
constexpr float kCanvasWidth = 260;
constexpr float kCanvasHeight = 120;
constexpr float kCanvasScale = 0.01f;
constexpr float kNameHeight = 1.86f;
constexpr float kNameLine = 34;
constexpr float kNameFontSize = 24;
constexpr float kPopIconSize = 28;
constexpr float kPopIconGap = 6;

// A widget at an anchor point of its parent (its pivot there), `offset` from it, of `size`.
void Place(GameObject* object, lv::engine::Vector2 anchor, lv::engine::Vector2 offset, lv::engine::Vector2 size) {
  auto* rect = object->GetComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(anchor);
  rect->SetAnchoredPosition(offset);
  rect->SetSizeDelta(size);
}

GameObject* UiChild(const char* name, GameObject* parent, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
                    lv::engine::Vector2 size) {
  GameObject* child = GameObject::Create(name, parent->transform());
  child->AddComponent<lv::engine::RectTransform>();
  Place(child, anchor, offset, size);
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
  if (const auto makeDuel = WorldTown::Own().characterDuel)
    control.actionGameController = makeDuel(control.gameObject());

  WireFigure(root, character, std::move(body), std::move(face));
  if (CharacterDuel* duel = control.actionGameController.Get()) duel->BuildBubble(character.playerCanvasObject.Get());
  character.characterControl = &control;
  character.capsuleCollider = collider;
}

::Orvenic::Hollowmere::Avatar::AvatarManager* CharacterTemplate::WireFigure(GameObject* root, Character& character,
                                                                            SkeletonData body, SkeletonData face) {
  GameObject* avatarObject = GameObject::Create("Avatar", root->transform());
  if (!body) body = AvatarTemplates::ContentSkeleton(AvatarTemplates::BodySkeletonPath);
  if (!face) face = AvatarTemplates::ContentSkeleton(AvatarTemplates::FaceSkeletonPath);
  auto* avatar = AvatarTemplates::BuildWorldAvatar(avatarObject, body, face);
  auto* animator = avatarObject->AddComponent<CharacterAnimator>();
  animator->avatarManager = avatar;

  // The name, the interaction's title and its progress float above the head on a canvas in the
  // world, in the layer of the names (which the photo mode can hide), facing the camera.
  GameObject* canvasObject = UiChild("PlayerCanvas", root, {0.5f, 0}, {0, 0}, {kCanvasWidth, kCanvasHeight});
  canvasObject->SetLayer(lv::engine::LayerMask::NameToLayer("NameText"));
  canvasObject->AddComponent<lv::engine::ui::Canvas>()->SetRenderMode(lv::engine::ui::RenderMode::WorldSpace);
  // A canvas made on an active object first took the screen's placement: it gets its own again.
  Place(canvasObject, {0.5f, 0}, {0, 0}, {kCanvasWidth, kCanvasHeight});
  canvasObject->transform()->SetLocalPosition({0, kNameHeight, 0});
  canvasObject->transform()->SetLocalScale({kCanvasScale, kCanvasScale, kCanvasScale});
  // The pop icon stands a small gap before the name's first letter, both centred on the name's
  // line: the group is as wide as the pair (whatever the name's length) and keeps it centred over
  // the head; a hidden icon leaves the name alone there.
  // The sit and the stand place the group at the name's heights of either pose
  // (Character::NameHeightOnSit, NameHeightOnStand) within a holder that stands the standing height
  // above the canvas's lower edge: standing, the name is on that edge.
  constexpr float kStand = Character::NameHeightOnStand;
  GameObject* holder = UiChild("NamePlace", canvasObject, {0.5f, 0}, {0, -kStand}, {kCanvasWidth, kNameLine});
  GameObject* nameGroup = UiChild("NameGroup", holder, {0.5f, 0}, {0, kStand}, {kCanvasWidth, kNameLine});
  auto* row = nameGroup->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  row->SetChildAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  row->SetSpacing(kPopIconGap);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  nameGroup->AddComponent<lv::engine::ui::ContentSizeFitter>()->SetHorizontalFit(
      lv::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  GameObject* popObject = UiChild("PopIcon", nameGroup, {0, 0.5f}, {0, 0}, {kPopIconSize, kPopIconSize});
  auto* popSize = popObject->AddComponent<lv::engine::ui::LayoutElement>();
  popSize->SetMinWidth(kPopIconSize);
  popSize->SetMinHeight(kPopIconSize);
  auto* pop = popObject->AddComponent<lv::engine::ui::Image>();
  pop->SetPreserveAspect(true);
  popObject->SetActive(false);
  auto* name = UiChild("Name", nameGroup, {0.5f, 0.5f}, {0, 0}, {kCanvasWidth, kNameLine})->AddComponent<lv::engine::ui::Text>();
  name->SetFontSize(kNameFontSize);
  name->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  // A name is one line, as wide as it is drawn.
  name->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Overflow);
  name->SetVerticalOverflow(lv::engine::ui::VerticalWrapMode::Overflow);
  name->SetRaycastTarget(false);
  auto* title = UiChild("InteractTitle", canvasObject, {0.5f, 0}, {0, kNameLine}, {kCanvasWidth, kNameLine})
                    ->AddComponent<lv::engine::ui::Text>();
  title->SetFontSize(kNameFontSize);
  title->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  title->SetRaycastTarget(false);
  GameObject* progress = UiChild("InteractProgress", canvasObject, {0.5f, 0}, {0, 2 * kNameLine}, {kCanvasWidth / 2, 10});
  auto* fill = UiChild("Fill", progress, {0.5f, 0.5f}, {0, 0}, {kCanvasWidth / 2, 10})->AddComponent<lv::engine::ui::Image>();
  fill->SetType(lv::engine::ui::Image::Type::Filled);
  progress->SetActive(false);

  character.characterAnimator = animator;
  character.interactTitleText = title;
  character.interactProgressImage = fill;
  character.interactProgress = progress;
  character.playerCanvasObject = canvasObject;
  character.popImage = pop;
  character.nameText = name;
  character.nameRect = static_cast<lv::engine::RectTransform*>(nameGroup->transform());
  return avatar;
}

}  // namespace Lumaville

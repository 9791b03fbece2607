/*
 * Pushes a character's state to its overhead widgets, animator and collider. Each setter checks
 * its reference first, so a template without some widget loses just that part of the display.
 * Changing the name and becoming visible both end in a new layout of the label's group, and the
 * default name colour depends on whether the character is the local player's.
 */
#include "world/characters/character.hpp"

#include "content/in_game_color_const.hpp"
#include "content/sprite_loader.hpp"
#include "core/color_utils.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/player_data.hpp"
#include "social/chat/profanity_checker.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/main_character_control.hpp"

namespace Lumaville {

using InGameColor::InGameColorConst;

bool Character::IsSelf() const { return UserId == PlayerData::UserId; }

// Drops all move and stop subscribers, whoever added them, not one caller's connection.
void Character::DeregisterEvent() {
  onMove.Clear();
  onStop.Clear();
}

void Character::RefreshNameLayout() {
  if (!nameText) return;
  // The layout group is looked for on the label's parent, so a label without a parent has nothing
  // to refresh.
  lv::engine::Transform* parent = nameText->transform()->parent();
  if (parent) UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(parent->gameObject());
}

void Character::SetNameText() {
  if (!nameText) return;
  nameText->SetText(ProfanityChecker::Censoring(CharacterName));
  RefreshNameLayout();
}

void Character::SetNameTextColor(const std::string& color) {
  if (!nameText) return;
  if (color.empty()) {
    // UserId must be set before this runs, or the player's own name is not recognised and gets the
    // wrong default colour.
    nameText->SetColor(IsSelf() ? InGameColorConst::SelfName() : InGameColorConst::OtherName());
    return;
  }
  lv::engine::Color parsed;
  if (ColorUtils::TryGetRGBColor(color, parsed)) nameText->SetColor(parsed);
}

void Character::SetNameTextColor(lv::engine::Color color) {
  if (nameText) nameText->SetColor(color);
}

void Character::SetPopImage(const std::string& popSpriteName) {
  if (!popImage) return;
  lv::engine::GameObject* icon = popImage->gameObject();
  if (popSpriteName.empty()) {
    if (icon->activeSelf()) icon->SetActive(false);
    return;
  }
  const SpriteLoader::Sprite sprite = SpriteLoader::LoadUIIconAndMainSprite(popSpriteName);
  // A null sprite gives an empty name here, which avoids calling name() on nothing.
  popImage->SetSprite(sprite ? sprite->name() : std::string());
  if (!icon->activeSelf()) icon->SetActive(true);
}

void Character::SetInteractTitle(const std::string& title) {
  if (interactTitleText) interactTitleText->SetText(title);
}

void Character::SetInteractProgress(float value) {
  if (interactProgressImage) interactProgressImage->SetFillAmount(value);
}

void Character::SetActiveInteractProgress(bool isActive) {
  if (interactProgress && interactProgress->activeSelf() != isActive) interactProgress->SetActive(isActive);
}

void Character::SetNamePos(lv::engine::Vector3 pos) {
  if (!nameRect) return;
  nameRect->SetAnchoredPosition({pos.x, pos.y});
  // The anchored position carries only x and y. The local position is read after that write, so
  // setting z keeps the new x and y; read earlier, it would put the old ones back.
  lv::engine::Vector3 local = nameRect->localPosition();
  local.z = pos.z;
  nameRect->SetLocalPosition(local);
}

lv::engine::Vector3 Character::NamePos() const {
  if (!nameRect) return {};
  const lv::engine::Vector2 anchored = nameRect->anchoredPosition();
  // Mirrors SetNamePos: x and y from the anchored position, z from the local one.
  return {anchored.x, anchored.y, nameRect->localPosition().z};
}

void Character::SetVisible(bool isVisible) {
  if (characterAnimator) characterAnimator->TrySetActive(isVisible);
  if (playerCanvasObject && playerCanvasObject->activeSelf() != isVisible) playerCanvasObject->SetActive(isVisible);
  // The reference is typed as a plain component, so the cast is needed to reach SetEnabled; a
  // collider that is no Behaviour keeps its state.
  if (auto* collider = dynamic_cast<lv::engine::Behaviour*>(capsuleCollider.Get())) collider->SetEnabled(isVisible);
  // Runs after the canvas is switched on, so the layout is rebuilt with the label's canvas active;
  // hiding needs no layout.
  if (isVisible) RefreshNameLayout();
}

void Character::InitializeExecuteCharacterWithMainCharacter() {
  if (CurrentExecuteChatacter) return;
  // If there is no main character at this point the field stays unset, and a later call tries
  // again.
  CurrentExecuteChatacter = MainCharacterControl::MainGameCharacter();
}

}  // namespace Lumaville

#pragma once
// Character: every figure in the town (the local player, other players, NPCs, the posed figures of
// character furniture) and every interactable built on them: a scene object with an avatar, an
// overhead canvas (name label, pop icon, interaction title and progress), a body collider and a
// control. Main thread only.
#include <memory>
#include <string>

#include "base/event.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "world/characters/base_interactable_object.hpp"

namespace lv::engine {
class Component;
}  // namespace lv::engine

namespace Lumaville {

class AvatarData;
class CharacterControl;
class CharacterAnimator;
class CharacterRadar;
struct Metadata;

class Character : public BaseInteractableObject {
 public:
  using MoveEvent = lv::Event<std::string, FacingDirection>;
  using StopEvent = lv::Event<>;

  // Wired by the character's template; any of them may be absent.
  lv::engine::Ref<CharacterControl> characterControl;
  lv::engine::Ref<CharacterAnimator> characterAnimator;
  lv::engine::Ref<CharacterRadar> radar;
  // The body collider (enabled only while the character is visible).
  lv::engine::Ref<lv::engine::Component> capsuleCollider;
  lv::engine::Ref<lv::engine::ui::Text> interactTitleText;
  lv::engine::Ref<lv::engine::ui::Image> interactProgressImage;
  lv::engine::Ref<lv::engine::GameObject> interactProgress;
  lv::engine::Ref<lv::engine::GameObject> playerCanvasObject;
  lv::engine::Ref<lv::engine::ui::Image> popImage;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::RectTransform> nameRect;

  std::string CharacterName;
  std::string UserId;
  // The character that performs interactions with this one.
  lv::engine::Ref<Character> CurrentExecuteChatacter;
  // The visibility a subclass applied last (SetVisible does not write it).
  bool IsVisible = true;

  static constexpr float NameHeightOnSit = -360.0f;
  static constexpr float NameHeightOnStand = -320.0f;

  CharacterControl* Control() const { return characterControl.Get(); }
  CharacterAnimator* Animator() const { return characterAnimator.Get(); }

  // The id the cutscenes know this character by.
  virtual std::string CutsceneRefId() const = 0;
  virtual bool GetIsAbleEmotional() const { return isAbleEmotional_; }
  virtual void SetIsAbleEmotional(bool value) { isAbleEmotional_ = value; }
  // The look the animator applies to this character (none: the animator keeps what it has); a
  // player's character gives its player's look.
  virtual std::shared_ptr<const AvatarData> GetAvatarData() const { return nullptr; }
  // The server record of the character's player (none for characters of no player).
  virtual const Metadata* GetMetadata() const { return nullptr; }
  // The censored name on the label, its group laid out again at once.
  virtual void SetNameText();
  // The animator object, the overhead canvas and the body collider follow isVisible.
  virtual void SetVisible(bool isVisible);

  // UserId is the local player's.
  bool IsSelf() const;
  void DeregisterEvent();
  // Empty: the self or other-player colour; otherwise a named or hexadecimal colour (a text the
  // colour reader refuses keeps the current colour).
  void SetNameTextColor(const std::string& color);
  void SetNameTextColor(lv::engine::Color color);
  // Non-empty: the icon sprite shown; empty: the icon hidden. The active state is written only when
  // it changes.
  void SetPopImage(const std::string& popSpriteName);

  lv::Connection AddEventOnMove(MoveEvent::Handler handler) { return onMove.Add(std::move(handler)); }
  void RemoveEventOnMove(lv::Connection& connection) { connection.Disconnect(); }
  lv::Connection AddEventOnStop(StopEvent::Handler handler) { return onStop.Add(std::move(handler)); }
  void RemoveEventOnStop(lv::Connection& connection) { connection.Disconnect(); }
  void TriggerOnMove(const std::string& animationId, FacingDirection facing) const { onMove.Invoke(animationId, facing); }
  void TriggerOnStop() const { onStop.Invoke(); }
  std::size_t MoveSubscriberCount() const { return onMove.Count(); }
  std::size_t StopSubscriberCount() const { return onStop.Count(); }

  void SetInteractTitle(const std::string& title);
  void SetInteractProgress(float value);
  void SetActiveInteractProgress(bool isActive);
  // The anchored 3D position of the name label's parent rectangle.
  void SetNamePos(lv::engine::Vector3 pos);
  void SetNamePositionOnSit() { SetNamePos({0, NameHeightOnSit, 0}); }
  void SetNamePositionOnStand() { SetNamePos({0, NameHeightOnStand, 0}); }
  lv::engine::Vector3 NamePos() const;
  // Sets CurrentExecuteChatacter to the main game's main character when it is unset.
  void InitializeExecuteCharacterWithMainCharacter();

 protected:
  Character() = default;

  MoveEvent onMove;
  StopEvent onStop;

 private:
  void RefreshNameLayout();

  bool isAbleEmotional_ = true;
};

}  // namespace Lumaville

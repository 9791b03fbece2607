#pragma once
// The ghosts of a VuduvAdido round as one client sees them. KKRGhostCharacter is a ghost's body:
// its index and ghost id, where it is and where it eases to, the room it settled in, its facing,
// look (visible, aura, disguise, second form) and what it is doing. KKRGhostManager turns the
// world's ghost pushes into the bodies and their consequences on the players: the babies'
// touches, the boss's skills (statuses through the players' buff controllers, invisibility,
// nightmare, disguise, freeze and the frozen aura, the second form, room-wide charm and shake), the
// dark side's shadows and the boss's removal. The characters' buffs are in kkr_buffs.hpp.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "data/sfx_data.hpp"
#include "games/vuduvadido/kkr_house.hpp"

#include "games/vuduvadido/kkr_buffs.hpp"

namespace Lumaville {

class AvatarData;
class KKRBuffController;
class KKRGhostAnimator;

// The look template of a ghost id (under AnimatorAvatarPath): its skeletal animation and animator
// controller, the effect templates of its attack, skill, aura and of its going to heaven or hell,
// and, for the shape-shifting ghost, its second form's skeleton, controller and attack effect and
// the effect of the change; the ghosts who take players' looks carry a player avatar for it. An
// empty name is a part the look does not have.
struct KKRGhostLook {
  static constexpr const char* AnimatorAvatarPath = "Partygames/KKR/Prefabs/Avatars/";
  std::string ghostId;
  std::string skeleton;
  std::string controller;
  std::string attackEffect;
  std::string skillEffect;
  std::string auraEffect;
  std::string sendToHeavenEffect;
  std::string sendToHellEffect;
  std::string transformSkeleton;
  std::string transformController;
  std::string transformAttackEffect;
  std::string transformEffect;
  bool disguiseAvatar = false;

  // The template of a ghost id; none for an id without a look.
  static const KKRGhostLook* Of(std::string_view ghostId);
  static const std::vector<KKRGhostLook>& All();
};

// What a disguise as a player shows: his name, his avatar as the skin (none when not known), the
// popularity icon over the name and the looks his active skills give (each empty for none).
struct KKRDisguiseLook {
  std::string displayName;
  std::shared_ptr<const AvatarData> skin;
  std::string popIcon;
  std::string floorAura;
  std::string nameColour;
};

class KKRGhostCharacter {
 public:
  static constexpr float Damping = 20;
  static constexpr float MinMoveDistance = 0.02f;
  static constexpr float SettleDistance = 2.0f;
  // The look's height above the body by ghost id: the listed looks ("ghost_001", "ghost_023",
  // "ghost_024") stand on the body's place, every other one half a unit above it.
  static const std::map<std::string, float, std::less<>>& OverrideLocalPosition();
  static float LookHeightOf(std::string_view avatarId);

  // A body for the ghost of that index and id (an empty id is "ghost_001") at a place; a reused
  // body starts where it is put, with no look of its last ghost.
  void Initialize(std::int32_t index, std::string avatarId, std::string pool, KKRPoint at = {});
  void Dispose();
  std::int32_t Index() const { return index_; }
  const std::string& Pool() const { return pool_; }
  bool Active() const { return active_; }
  const std::string& avatarId() const { return avatarId_; }
  bool IsBaby() const { return index_ != 0; }
  // The look template of its ghost id (none, logged, for an id without one).
  const KKRGhostLook* lookTemplate() const { return lookTemplate_; }
  // The effect its attack shows: the second form's while it is in it; empty when it shows none (a
  // baby other than the white lady's clone, a look without one).
  std::string AttackEffect() const;
  // The attack's sound: the gunman's shot for "ghost_030", a blade for every other ghost.
  SfxEnum AttackSound() const { return avatarId_ == "ghost_030" ? SfxEnum::gunfire : SfxEnum::swordSlash; }

  // Each frame: eases towards the target (a third of the way at 60 frames a second, all of it
  // from a tenth of a second); true while it moves more than MinMoveDistance.
  bool Follow(float deltaTime);
  KKRPoint position() const { return position_; }
  KKRPoint targetMovePosition() const { return target_; }
  void MoveToPosition(KKRPoint at) { target_ = at; }
  // Faces the place: the look is flipped to the left or the right by the direction turned 45°.
  void SetLookAt(KKRPoint at);
  bool FacingLeft() const { return facingLeft_; }
  // A new target whose room the body takes once it is within SettleDistance of it (the aura and
  // trail hidden meanwhile); `roomId` is the room of the target, empty when it is in none.
  void ChangeOrSetRoom(KKRPoint at, std::string roomId);
  // The room it settled in, once reached (empty after death).
  const std::string& arriveRoomId() const { return arriveRoomId_; }
  // A room reached this frame (Follow made the body settle): taken once.
  std::optional<std::string> TakeSettledRoom();
  bool EffectsShown() const { return effectsShown_; }

  // The look.
  void SetActiveMeshRenderer(bool on) { visible_ = on; }
  bool Visible() const { return visible_; }
  void PlayAuraEffect() { aura_ = true; }
  void StopAuraEffect() { aura_ = false; }
  bool Aura() const { return aura_; }
  // A baby other than the white lady's clone plays no attack animation nor effect.
  bool PlaysAttack() const { return !IsBaby() || avatarId_ == "ghost_024"; }
  // The player's look as its skin (none when that player's avatar is not known here) and the
  // player's name and popularity icon over it; the look's disguise avatar wears the skin.
  void Disguise(const std::string& userId, const std::string& displayName,
                std::shared_ptr<const AvatarData> skin = nullptr, std::string popImage = std::string());
  const std::shared_ptr<const AvatarData>& disguiseSkin() const { return disguiseSkin_; }
  // Back to its own look.
  void StopDisguise();
  // The disguise's traces gone: no skin, no name, the name white, no icon, no floor aura.
  void ClearDisguiseTemp();
  const std::string& disguisedAs() const { return disguisedAs_; }
  const std::string& displayName() const { return displayName_; }
  // The popularity icon's sprite shown while disguised (empty: none shown).
  void SetPopImage(std::string spriteName) { popImage_ = std::move(spriteName); }
  const std::string& popImage() const { return popImage_; }
  // The name label's colour: empty is white; an HTML code of fewer than 6 characters is refused and
  // the colour stays.
  void SetNameTextColor(const std::string& colour);
  const std::string& nameColour() const { return nameColour_; }
  // The disguise avatar's floor aura (a skill's asset), empty for none.
  void SetFloorAura(std::string asset);
  const std::string& floorAura() const { return floorAura_; }
  void TransformToNewForm();
  void TransformToDefualtForm();
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Death: the room is forgotten, the disguise stops; option 1 heaven, 2 hell.
  void Dead(SendGhostOption option);
  bool IsDead() const { return dead_; }

  // What it does, as the pushes said: "roaming", "chasing NAME", "attacking NAME", "gone to heaven".
  std::string state = "roaming";
  bool isTransform = false;
  // The look on screen, when the scene gave the body one: the animator follows the body.
  KKRGhostAnimator* look = nullptr;

 private:
  std::int32_t index_ = 0;
  const KKRGhostLook* lookTemplate_ = nullptr;
  std::shared_ptr<const AvatarData> disguiseSkin_;
  std::string pool_;
  std::string avatarId_;
  bool active_ = false;
  KKRPoint position_;
  KKRPoint target_;
  bool facingLeft_ = false;
  std::optional<std::string> pendingRoom_;
  std::optional<std::string> settled_;
  std::string arriveRoomId_;
  bool effectsShown_ = true;
  bool visible_ = true;
  bool aura_ = true;
  std::string disguisedAs_;
  std::string displayName_;
  std::string popImage_;
  std::string nameColour_;
  std::string floorAura_;
  std::map<std::string, bool> bools_;
  bool dead_ = false;
};

class KKRGhostManager {
 public:
  static constexpr std::int32_t kBossIndex = 0;

  // What the manager reaches of the round (bound by the game manager): the local player's id
  // and room, a player's name and place, a player's buff controller (none without a character),
  // a room at a place, the ghosts' skill of a ghost id (a baby's touch), a line of the game.
  struct Hooks {
    std::function<std::string()> localId;
    std::function<std::string()> localRoomId;
    std::function<std::string(const std::string&)> nameOf;
    std::function<std::optional<KKRPoint>(const std::string&)> placeOf;
    std::function<KKRBuffController*(const std::string&)> buffsOf;
    std::function<std::string(KKRPoint)> roomAt;
    std::function<std::optional<GhostActiveSkillMessage>(std::string_view)> touchOf;
    std::function<void(std::string)> line;
    std::function<bool()> generatorActive;
    std::function<void(float intensity, float smoothing)> shake;
    // The looks a player's active skills give a disguise as that player: the floor aura's asset and
    // the name's colour (each empty for none).
    struct SkillLooks {
      std::string floorAura;
      std::string nameColour;
    };
    std::function<SkillLooks(const std::string&)> skillLooksOf;
    // Whether two rooms have a door between them (never a room with itself); the door's knocking
    // loop on or off; the generator's working look (its lamps and hum) on or off.
    std::function<bool(const std::string&, const std::string&)> isNearRoom;
    std::function<void(bool on)> doorKnock;
    std::function<void(bool on)> generatorWorking;
    // A ghost's effect template shown at a place after a delay; a ghost's sound heard only in that
    // room; a player's avatar, which a disguise wears.
    std::function<void(const std::string& effect, KKRPoint at, std::int32_t delayMs)> effect;
    std::function<void(SfxEnum sfx, const std::string& roomId)> sound;
    std::function<std::shared_ptr<const AvatarData>(const std::string& userId)> avatarOf;
    // The popularity icon shown over a disguise as that player (empty for none).
    std::function<std::string(const std::string& userId)> popIconOf;
    // The look of a player who has no character in this scene, as his account on the world tells
    // it: asked for, and told to `done` on the main thread once the answer is in (none when the
    // account could not be had).
    std::function<void(const std::string& userId, std::function<void(std::optional<KKRDisguiseLook>)> done)> fetchLook;
    // The local player's mark of being slowed by the frozen aura, kept on its control (which the
    // end of the move-speed potion clears); none without the local player's character.
    std::function<bool*()> slowingWithAura;
  };
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  const Hooks& hooks() const { return hooks_; }

  // The round's boss ghost id, set by its spawn.
  const std::string& PlayingGhostId() const { return playingGhostId_; }
  bool HasBoss() const { return ghosts_.contains(kBossIndex); }
  const KKRGhostCharacter* GhostBoss() const;
  const KKRGhostCharacter* Ghost(std::int32_t index) const;
  const std::map<std::int32_t, KKRGhostCharacter>& Ghosts() const { return ghosts_; }
  // The bodies themselves, for the scene's looks that bind to them.
  std::map<std::int32_t, KKRGhostCharacter>& Bodies() { return ghosts_; }
  bool IsOnNightmareMode() const { return nightmare_; }
  bool CoolFilter() const { return coolFilter_; }
  bool SlowingWithAura() const;
  const std::vector<KKRPoint>& Shadows() const { return shadows_; }

  // The world's pushes.
  void ExecuteSpawnGhostServerPushMsg(const GhostSpawnMessage& message, bool boss);
  void ExecuteGhostMoveServerPushMsg(const GhostMoveMessage& message);
  void ExecuteGhostBeginAttackServerPushMsg(std::int32_t indexId, const std::string& playerId);
  void ExecuteGhostDealDamageServerPushMsg(std::int32_t indexId, const std::string& playerId);
  void ExecuteGhostActiveSkillServerPushMsg(GhostActiveSkillMessage message);
  void ExecuteDespawnGhostBossServerPushMsg(const UnspawnGhostBossMessage& message);
  void ExecuteDespawnBabyGhostServerPushMsg(std::int32_t ghostIndex);
  void ExecuteShadowForDarksideServerPushMsg(const std::vector<DarkSideGirlShadowsMessage>& shadows);

  // The boss settled in a room; the generator was set by the world.
  void ExecuteOnGhostBossChangeRoom(const std::string& roomId);
  void ExecuteOnGeneratorStatusUpdate(bool isGeneratorActive);
  // The frozen aura of "ghost_014": the local player is slowed exactly while it shares the boss's
  // room (and the cool filter shown); any other boss does nothing.
  void SlowLocalPlayerInTheSameYukiRoom();
  void ShowCoolfitlerLocalPlayerInTheSamePrimaryRoom();
  void ShowCoolfilterOtherPlayerInTheSamePreviewRoom(const std::string& previewRoomId = std::string());
  void ClearSlowYuki();
  // The knocking at the door: on while the boss (or, for "ghost_023", one of its clones) is in a
  // room next to the local player's, off otherwise; told to the hook only when it changes.
  void CheckActiveGhostNearySound();
  bool Knocking() const { return knocking_; }
  void StartNightmareMode(float duration);
  void StopNightmareMode();
  void StopAll() { StopNightmareMode(); }
  bool IsPlayerSameRoomWidthGhostBoss(const std::string& playerRoomId) const;

  // The frame: bodies ease and settle, the disguise, form and nightmare times run out.
  void Update(float deltaTime);

  // A ghost under its index (the boss under 0) from its pool; false (logged) when the index is
  // held: the ghost there stays.
  bool SpawnGhost(std::int32_t index, const std::string& pool, const std::string& avatarId = std::string(),
                  KKRPoint at = {});
  // The boss goes; without a boss nothing happens (logged).
  void DespawnGhostBoss();
  // The baby ghost of that index goes; an index without a ghost changes nothing (logged).
  void DespawnGhostBaby(std::int32_t index);
  void Clear();
  std::size_t Count() const { return ghosts_.size(); }
  // "0 ghost_030 in Kitchen roaming; 3 ghost_001 in Hall chasing Bojana" (index order); "none".
  std::string Describe() const;

 private:
  KKRGhostCharacter* Find(std::int32_t index);
  std::string NameOf(const std::string& userId) const;
  std::string LocalId() const { return hooks_.localId ? hooks_.localId() : std::string(); }
  bool* SlowingFlag() const { return hooks_.slowingWithAura ? hooks_.slowingWithAura() : nullptr; }
  void Line(std::string text) const;
  // The record as a reduce status on the player; false (logged) without the player's controller.
  bool AddReduceBuff(const std::string& userId, const GhostActiveSkillMessage& record);
  // The player's buff of that id ended, when it still runs (one that ran out by itself is not
  // ended twice).
  void EndStatus(const std::string& userId, const std::string& statusId);
  void BabyGhostDealDamage(const KKRGhostCharacter& baby, const std::string& playerId);
  void BossGhostDealDamage(KKRGhostCharacter& boss, const std::string& playerId);
  void TaneeActiveSkill(const GhostActiveSkillMessage& message);
  void TaneeCharmAllInRoom(GhostActiveSkillMessage message);
  void DisguiseToPlayer(const GhostActiveSkillMessage& message);
  // The boss takes the look, when the disguise it was asked for is still the running one.
  void SetGhostSkin(std::uint64_t disguise, const std::string& userId, const KKRDisguiseLook& look);
  void FreezePlayer(GhostActiveSkillMessage message);
  void StopDisguise();
  void ReturnDefaultForm();
  void Effect(const std::string& effect, KKRPoint at, std::int32_t delayMs) const;
  // The boss's skill effect, 300 ms after the cast, where it stands.
  void PlaySkillEffect();

  Hooks hooks_;
  std::map<std::int32_t, KKRGhostCharacter> ghosts_;
  std::string playingGhostId_;
  bool nightmare_ = false;
  std::optional<float> nightmareLeft_;
  std::optional<float> disguiseLeft_;
  // Counts the disguises begun and ended: a look fetched for an earlier one is not taken.
  std::uint64_t disguiseSerial_ = 0;
  std::optional<float> evolutionLeft_;
  bool coolFilter_ = false;
  bool knocking_ = false;
  std::vector<KKRPoint> shadows_;
  std::optional<std::vector<DarkSideGirlShadowsMessage>> pendingShadows_;
  static constexpr float kBossRemovalSeconds = 2.8f;
  std::optional<float> bossRemovalLeft_;
};

}  // namespace Lumaville

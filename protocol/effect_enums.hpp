#pragma once
// The enums that classify an effect (who sees it, its kind, the feature and the part of it that it
// acts in, how it acts, what it changes, whether the client applies it to a character), and the
// keys of the local player's summed effect values. The client reads them in its effect records and
// the world in its effect rules. Kept apart from the records so that a source comparing an effect's
// members needs no JSON layer.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Lumaville {

// Whether other players see the effect.
enum class eEffectImpression : std::int32_t { Private = 0, Public = 1 };

enum class eEffectCategory : std::int32_t { Buff = 0, Unlock = 1, System = 2, Effect = 3 };

// Whether the client applies the effect to a character itself.
enum class eClientProcessType : std::int32_t { None = 0, ShowBuffValue = 1, Process = 2 };

// The game feature that the effect acts in.
enum class eEffectFeature : std::int32_t {
  Non = 0,
  Chat = 1,
  PlayerData = 2,
  Avatar = 3,
  PB_Minigame = 4,
  PV_Minigame = 5,
  AC_Minigame = 6,
  Workboard = 7,
  Shop = 8,
  Consume = 9,
  Reward = 10,
  NPC_Relationship = 11,
  Matching = 12,
  BuildMode = 13,
  Craft = 14,
  DailyMission = 15,
  Achievement = 16,
  Event = 17,
  Subscribe = 18,
  Gift = 19,
};

// How the effect acts.
enum class eEffectMethod : std::int32_t {
  Non = 0,
  MoveSpeed = 1,
  CharName = 2,
  Chat = 3,
  Time = 4,
  Avatar = 5,
  DropDouble = 6,
  DropRate = 7,
  Capacity = 8,
  Receive = 9,
  Discount = 10,
  Overcharge = 11,
  DropBonus = 12,
  GetBonus = 13,
  AutoBot = 14,
  BonusDouble = 15,
  Free = 16,
};

// What the effect changes.
enum class eEffectTarget : std::int32_t {
  Non = 0,
  AllItem = 1,
  JobExp = 2,
  BaseExp = 3,
  Color = 4,
  Currency01 = 5,
  Duration = 6,
  Point = 7,
  Stamina = 8,
  VisualEffect = 9,
  Bucket = 10,
  Currency02 = 11,
  Working = 12,
  RelationshipPoint = 13,
  Stardust = 14,
  Category = 15,
};

// The part of the feature the effect acts in. The aura points AuraFloor to AuraBanner are passed to
// the avatar by number as the attachment point; the avatar's effect points name member 0 None.
enum class eEffectSubFeature : std::int32_t {
  Non = 0,
  None = Non,
  Status,
  Name,
  CharInfo,
  Zone,
  Message,
  AuraFloor,
  AuraBag,
  AuraWing,
  AuraSpirit,
  AuraHat,
  AuraUpper,
  AuraEarring,
  AuraEarringBack,
  AuraTail,
  AuraGlasses,
  AuraGlassesLeft,
  AuraRightHand,
  AuraShoesLeft,
  AuraShoesRight,
  AuraBanner,
  All,
  Fishing,
  Mining,
  CatchingInsect,
  BirdWatching,
  SelFi,
  Farming,
  VuduvAdidoRun,
  DiamondBomb,
  Monopoly,
  PopularVote,
  Costume,
  Appearance,
  BaseExp,
  JobExp,
  Stamina,
  Food,
  Daily,
  Loykratong,
  NpcRelationship,
  Matching,
  BuildMode,
  SeaFishing,
  SweepLeaves,
  Weekly,
  HideAndSeek,
  Ubutu,
  BunnyHit,
  CircusTaoKai,
  MeowVSBo,
  TossTheGoose,
  GoldfishScooping,
  HitTheDuckie,
  Onsen,
  Stargazing,
  AuraWingLeft,
  AuraWingRight,
  AuraNecklace,
  AuraLeftHand,
  AuraFacelow,
};

// The member names of each effect enum, by value (an empty text for a value without a member), and
// the member of a name (exact, then ignoring case) or of a number inside the declared members.
enum class EffectEnumKind : std::int32_t { Impression, Category, ClientProcess, Feature, Method, Target, SubFeature };
std::string_view EffectEnumName(EffectEnumKind kind, std::int32_t value);
std::optional<std::int32_t> EffectEnumParse(EffectEnumKind kind, std::string_view name);
std::int32_t EffectEnumCount(EffectEnumKind kind);

template <class E>
constexpr EffectEnumKind EffectEnumKindOf();
template <>
constexpr EffectEnumKind EffectEnumKindOf<eEffectImpression>() { return EffectEnumKind::Impression; }
template <>
constexpr EffectEnumKind EffectEnumKindOf<eEffectCategory>() { return EffectEnumKind::Category; }
template <>
constexpr EffectEnumKind EffectEnumKindOf<eClientProcessType>() { return EffectEnumKind::ClientProcess; }
template <>
constexpr EffectEnumKind EffectEnumKindOf<eEffectFeature>() { return EffectEnumKind::Feature; }
template <>
constexpr EffectEnumKind EffectEnumKindOf<eEffectMethod>() { return EffectEnumKind::Method; }
template <>
constexpr EffectEnumKind EffectEnumKindOf<eEffectTarget>() { return EffectEnumKind::Target; }
template <>
constexpr EffectEnumKind EffectEnumKindOf<eEffectSubFeature>() { return EffectEnumKind::SubFeature; }

template <class E>
std::string_view EffectEnumName(E value) {
  return EffectEnumName(EffectEnumKindOf<E>(), static_cast<std::int32_t>(value));
}

}  // namespace Lumaville

namespace Lumaville::SkillAndEffect {

// The keys of the local player's summed effect values (shops, work, caps and privileges read them).
enum class RawEffectValueType : std::int32_t {
  None = 0,
  LevelWorkSlot = 1,
  SubscribeWorkSlot = 2,
  WorkAutobot = 3,
  DiscountCostume = 4,
  DiscountAppearance = 5,
  DiscountGeneral = 6,
  DiscountMoon = 7,
  SellBonusAll = 8,
  StaminaCap = 9,
  PopCap = 10,
  SelfieCap = 11,
  DailyMissionCap = 12,
  VipWorkSlot = 13,
  DiscountPercentStaminaConsumeByWork = 14,
  DiscountPointStaminaConsumeByWork = 15,
  GiftZone = 16,
  SubscribeQuest = 17,
  NoticeOnline = 18,
};

}  // namespace Lumaville::SkillAndEffect

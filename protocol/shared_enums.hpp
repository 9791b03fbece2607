/*
 * Fixes the 32-bit number of each value and, through the list after each enumeration, the names
 * the JSON conversion reads and writes. A member's spelling is therefore part of the data format,
 * as its number is wherever the value is cast, and a new member has to join both the enumeration
 * and its list. Where the C++ name can't be the JSON text, a rename follows the list.
 * eEffectSubFeature is only listed here, its members come from effect_enums.hpp. The converter
 * specialization at the end stands outside the namespace and must be seen before PlantActionType
 * is first converted.
 */
#pragma once
// The small enumerations that records, server answers and features share (chat rooms, community
// lists, badges, mail, plants, relationships, VIP tiers, settings, shops, work slots, effect points).
#include <cstdint>

#include "base/json/json.hpp"
#include "protocol/effect_enums.hpp"

namespace Lumaville {

enum class ChatRoomCategory : std::int32_t {
  none = 0,
  system = 1,
  zone = 2,
  channel = 3,
  world = 4,
  direct = 5,
  club = 6,
  all = 7,
  vip = 8
};
// "all" is 7 and vip comes after it at 8, so "all" is neither the last value nor a count to loop
// up to.
LV_JSON_ENUM(ChatRoomCategory, none, system, zone, channel, world, direct, club, all, vip)

enum class ClubUiType : std::int32_t {
  None = 0,
  Info = 1,
  Member = 2,
  Shop = 3,
  Warehouse = 4,
  Request = 5,
  ClubList = 6,
  MyClub = 7
};
LV_JSON_ENUM(ClubUiType, None, Info, Member, Shop, Warehouse, Request, ClubList, MyClub)

enum class CommunityCategory : std::int32_t { none = -1, friend_ = 0, add_friend = 1, social = 2 };
// "friend" is a C++ keyword, hence friend_ here and the rename below. none is -1, so a
// value-initialized category is friend_, not none.
LV_JSON_ENUM(CommunityCategory, none, friend_, add_friend, social)
LV_JSON_RENAME(CommunityCategory, {"friend_", "friend"})

enum class CommunitySubtype : std::int32_t {
  // As in CommunityCategory, 0 is already a real list (friend_), so a subtype that is not known
  // yet has to be set to unidentified explicitly.
  unidentified = -1,
  friend_ = 0,
  pending = 1,
  request = 2,
  block = 3,
  following = 4,
  follower = 5,
  normal = 6,
  search = 7,
  self = 8,
  personality = 9,
  facebook = 10,
  club = 11,
};
LV_JSON_ENUM(CommunitySubtype, unidentified, friend_, pending, request, block, following, follower, normal, search,
             self, personality, facebook, club)
LV_JSON_RENAME(CommunitySubtype, {"friend_", "friend"})

enum class ePanelSize : std::int32_t { Small = 0, Middle = 1, Big = 2 };
LV_JSON_ENUM(ePanelSize, Small, Middle, Big)

enum class NotiCategory : std::int32_t {
  none = 0,
  chat = 1,
  friendAdded = 2,
  quest = 3,
  shop = 4,
  bag = 5,
  avatarProfile = 6,
  characterData = 7,
  travel = 8,
  career = 9,
  workBoard = 10,
  game = 11,
  craft = 12,
  leaderboard = 13,
  floorMyRoom = 14,
  mail = 15,
  reward = 16,
  achievement = 17,
  // A category of its own, not a combination: the numbers are consecutive, not bit flags. quest |
  // achievement would be 3 | 17 = 19, which is trophy.
  questAndAchievement = 18,
  trophy = 19,
  clubRequest = 20,
  clubCheckIn = 21,
  refillReward = 22,
  vipRankReward = 23,
  iapShop_HappyLuckyBox = 24,
  dailyMission = 25,
  eventMenu = 26,
  friendGift = 27,
  manual = 28,
  ringbell = 29,
  working = 30,
  refillReward2 = 31,
  stickerBook = 32,
};
LV_JSON_ENUM(NotiCategory, none, chat, friendAdded, quest, shop, bag, avatarProfile, characterData, travel, career,
             workBoard, game, craft, leaderboard, floorMyRoom, mail, reward, achievement, questAndAchievement, trophy,
             clubRequest, clubCheckIn, refillReward, vipRankReward, iapShop_HappyLuckyBox, dailyMission, eventMenu,
             friendGift, manual, ringbell, working, refillReward2, stickerBook)

enum class eRewardClaimState : std::int32_t { canClaim = 0, alreadyClaimed = 1, cannotClaim = 2 };
// Value 0 is canClaim, so a state that was merely value-initialized reads as claimable; set it
// explicitly before use.
LV_JSON_ENUM(eRewardClaimState, canClaim, alreadyClaimed, cannotClaim)

enum class MailStatus : std::int32_t { Unopen = 0, Read = 1, AttachedItemReceived = 2, Deleted = 3 };
LV_JSON_ENUM(MailStatus, Unopen, Read, AttachedItemReceived, Deleted)

// No member has the value 0.
enum class MailType : std::int32_t { friend_ = 1, system = 2, announce = 3 };
// MailType{} still compiles and holds 0, which matches none of these, so a switch over a mail's
// type needs a path for it.
LV_JSON_ENUM(MailType, friend_, system, announce)
LV_JSON_RENAME(MailType, {"friend_", "friend"})

// Read through the empty-text converter: an empty text (or null) is none; written by name.
enum class PlantActionType : std::int32_t {
  none = 0,
  seed = 1,
  water = 2,
  // The spelling is the text in the documents; changing it here without a rename entry would
  // change what is read and written.
  havest = 3,
  clear = 4,
  water_all = 5,
  finish = 6
};
LV_JSON_ENUM(PlantActionType, none, seed, water, havest, clear, water_all, finish)

enum class AnimationState : std::int32_t { Default = 0, Action = 1, Sit = 2 };
LV_JSON_ENUM(AnimationState, Default, Action, Sit)

enum class GenderOrientation : std::int32_t {
  female = 0,
  male = 1,
  asexual = 2,
  bisexual_1 = 3,
  bisexual_2 = 4,
  gay = 5,
  hetero = 6,
  lasbian = 7,
  transgender = 8,
};
LV_JSON_ENUM(GenderOrientation, female, male, asexual, bisexual_1, bisexual_2, gay, hetero, lasbian, transgender)

enum class MarryState : std::int32_t { Single = 0, Engaged = 1, Married = 2 };
LV_JSON_ENUM(MarryState, Single, Engaged, Married)

enum class Status : std::int32_t {
  // Not interchangeable with MarryState, although the names overlap: engaged is 4 here and 1
  // there, married 5 here and 2 there. Convert by case, never by cast.
  single = 0,
  looking = 1,
  seeingsomeone = 2,
  inrelationship = 3,
  engaged = 4,
  married = 5,
  thirdparty = 6,
};
LV_JSON_ENUM(Status, single, looking, seeingsomeone, inrelationship, engaged, married, thirdparty)

// "vip" followed by three digits equal to the value.
enum class VipType : std::int32_t {
  // Only this first value is written out and the rest count up from it, so vip016 is 16. A new
  // tier goes at the end; one inserted in between would shift every tier after it.
  vip000 = 0,
  vip001,
  vip002,
  vip003,
  vip004,
  vip005,
  vip006,
  vip007,
  vip008,
  vip009,
  vip010,
  vip011,
  vip012,
  vip013,
  vip014,
  vip015,
  vip016,
};
LV_JSON_ENUM(VipType, vip000, vip001, vip002, vip003, vip004, vip005, vip006, vip007, vip008, vip009, vip010, vip011,
             vip012, vip013, vip014, vip015, vip016)

enum class SettingPanelType : std::int32_t {
  Unknown = 0,
  NoticeA = 1,
  NoticeB = 2,
  Display = 3,
  SFX = 4,
  Systems = 5,
  Notification = 6,
  Account = 7,
  RedeemCode = 8,
};
LV_JSON_ENUM(SettingPanelType, Unknown, NoticeA, NoticeB, Display, SFX, Systems, Notification, Account, RedeemCode)

enum class TargetFramerateSettingType : std::int32_t { Thirty = 0, Sixty = 1, Unlimited = 2 };
// The values are positions, not frame rates: Sixty is 1, so the rate has to be looked up by case.
LV_JSON_ENUM(TargetFramerateSettingType, Thirty, Sixty, Unlimited)

enum class TextureQualityLevel : std::int32_t { Low = 0, Medium = 1, High = 2 };
LV_JSON_ENUM(TextureQualityLevel, Low, Medium, High)

enum class ShopType : std::int32_t {
  None = 0,
  // Also names the general discount: TradeRules::DiscountKindOf returns it for Default,
  // BuildModeShop and AppearanceColorShop. A kind without a case there, such as ClubShop, gets no
  // discount, and so would a new kind until it is added.
  Default = 1,
  CostumeShop = 2,
  ExchangeShop = 3,
  AppearanceShop = 4,
  GachaAppearanceShop = 5,
  GachaMachineShop = 6,
  BuildModeShop = 7,
  ClubShop = 8,
  AuctionShop = 9,
  AppearanceColorShop = 10,
};
LV_JSON_ENUM(ShopType, None, Default, CostumeShop, ExchangeShop, AppearanceShop, GachaAppearanceShop, GachaMachineShop,
             BuildModeShop, ClubShop, AuctionShop, AppearanceColorShop)

enum class ExpType : std::int32_t { exp = 0, jobexp = 1 };
LV_JSON_ENUM(ExpType, exp, jobexp)

enum class eStorePackageVisibility : std::int32_t { None = 0, RestrictByLimitPurchase = 1, Show = 2, Hide = 3 };
// Compare with Show rather than testing for non-zero: Hide is 3, and None is distinct from Hide.
LV_JSON_ENUM(eStorePackageVisibility, None, RestrictByLimitPurchase, Show, Hide)

enum class ePackageSpecialCondition : std::int32_t {
  None = 0,
  NewPlayerOnly = 1,
  WhileSkillNotActive = 2,
  HasDepletedAvailablePurchase = 3,
  TargetExpiredWhileNotDepleted = 4,
  TargetExpiredAndDepleted = 5,
};
LV_JSON_ENUM(ePackageSpecialCondition, None, NewPlayerOnly, WhileSkillNotActive, HasDepletedAvailablePurchase,
             TargetExpiredWhileNotDepleted, TargetExpiredAndDepleted)

enum class MentionType : std::int32_t { none = 0, order01 = 1, order02 = 2, order01_order02 = 3, order02_order01 = 4 };
// The two pairs are separate values because their order matters: 3 is order01 first, 4 is order02
// first. The 4 is not a third flag.
LV_JSON_ENUM(MentionType, none, order01, order02, order01_order02, order02_order01)

enum class WorkSlotStatus : std::int32_t { Waiting = 0, Processing = 1, Complete = 2 };
LV_JSON_ENUM(WorkSlotStatus, Waiting, Processing, Complete)

// How a skill's value counts (the skill master data's valueType).
enum class eValueFormat : std::int32_t {
  None = 0,
  Point = 1,
  Percentage = 2,
};
LV_JSON_ENUM(eValueFormat, None, Point, Percentage)

// The system that grants a skill (the skill master data's system).
enum class eTargetSystem : std::int32_t {
  NonSpecific = 0,
  Onsen = 1,
  Vip = 2,
  CareerSkill = 3,
  Test = 4,
  Food = 5,
  Rent = 6,
  LevelUp = 7,
  Couple = 8,
  GM = 9,
  CS = 10,
  Event = 11,
  Subscribe = 12,
};
LV_JSON_ENUM(eTargetSystem, NonSpecific, Onsen, Vip, CareerSkill, Test, Food, Rent, LevelUp, Couple, GM, CS, Event,
             Subscribe)

// Where an effect shows on a character (protocol/effect_enums.hpp has all the parts of a feature):
// the avatar's effect points, costume points 7 to 20 and 56 to 60 (AuraFloor is a skill point), are
// the members read and written by name here.
LV_JSON_ENUM(eEffectSubFeature, None, AuraFloor, AuraBag, AuraWing, AuraSpirit, AuraHat, AuraUpper, AuraEarring,
             AuraEarringBack, AuraTail, AuraGlasses, AuraGlassesLeft, AuraRightHand, AuraShoesLeft, AuraShoesRight,
             AuraBanner, AuraWingLeft, AuraWingRight, AuraNecklace, AuraLeftHand, AuraFacelow)

}  // namespace Lumaville

// PlantActionType goes through the empty-text converter wherever it is read.
template <>
struct lv::json::JsonConverter<::Lumaville::PlantActionType>
    : ::lv::json::EmptyStringEnumConverter<::Lumaville::PlantActionType> {};

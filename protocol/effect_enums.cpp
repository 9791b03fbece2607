/*
 * Translates the effect enums between numbers and names. Each enum has a table whose index is the
 * member's value, and NamesOf picks the table for a kind; lookup by value, parsing and counting
 * all go through it. The header's typed EffectEnumName ends up here as well, so a new member or
 * kind must be reflected in these tables.
 */
#include "protocol/effect_enums.hpp"

#include <array>
#include <cctype>
#include <span>

namespace Lumaville {

namespace {

// This table and the two after it have no size assertion below, so a member added to their enums
// must be added here by hand.
constexpr std::array<std::string_view, 2> kImpression{"Private", "Public"};
constexpr std::array<std::string_view, 4> kCategory{"Buff", "Unlock", "System", "Effect"};
constexpr std::array<std::string_view, 3> kClientProcess{"None", "ShowBuffValue", "Process"};
constexpr std::array<std::string_view, 20> kFeature{
    "Non",         "Chat",     "PlayerData", "Avatar", "PB_Minigame",      "PV_Minigame", "AC_Minigame",
    "Workboard",   "Shop",     "Consume",    "Reward", "NPC_Relationship", "Matching",    "BuildMode",
    "Craft",       "DailyMission", "Achievement", "Event", "Subscribe", "Gift"};
constexpr std::array<std::string_view, 17> kMethod{"Non",        "MoveSpeed", "CharName", "Chat",     "Time",
                                                   "Avatar",     "DropDouble", "DropRate", "Capacity", "Receive",
                                                   "Discount",   "Overcharge", "DropBonus", "GetBonus", "AutoBot",
                                                   "BonusDouble", "Free"};
constexpr std::array<std::string_view, 16> kTarget{"Non",      "AllItem",      "JobExp",   "BaseExp",
                                                   "Color",    "Currency01",   "Duration", "Point",
                                                   "Stamina",  "VisualEffect", "Bucket",   "Currency02",
                                                   "Working",  "RelationshipPoint", "Stardust", "Category"};
// Value 0 has two enumerators in the header, Non and None, but one name here: it reads as "Non",
// and the text "None" is not recognized for this kind.
constexpr std::array<std::string_view, 61> kSubFeature{
    "Non",          "Status",          "Name",           "CharInfo",       "Zone",         "Message",
    "AuraFloor",    "AuraBag",         "AuraWing",       "AuraSpirit",     "AuraHat",      "AuraUpper",
    "AuraEarring",  "AuraEarringBack", "AuraTail",       "AuraGlasses",    "AuraGlassesLeft", "AuraRightHand",
    "AuraShoesLeft", "AuraShoesRight", "AuraBanner",     "All",            "Fishing",      "Mining",
    "CatchingInsect", "BirdWatching",  "SelFi",          "Farming",        "VuduvAdidoRun", "DiamondBomb",
    "Monopoly",     "PopularVote",     "Costume",        "Appearance",     "BaseExp",      "JobExp",
    "Stamina",      "Food",            "Daily",          "Loykratong",     "NpcRelationship", "Matching",
    "BuildMode",    "SeaFishing",      "SweepLeaves",    "Weekly",         "HideAndSeek",  "Ubutu",
    "BunnyHit",     "CircusTaoKai",    "MeowVSBo",       "TossTheGoose",   "GoldfishScooping", "HitTheDuckie",
    "Onsen",        "Stargazing",      "AuraWingLeft",   "AuraWingRight",  "AuraNecklace", "AuraLeftHand",
    "AuraFacelow"};

// AuraFacelow is 60, so its table holds 61 names. The assertions compare only the declared sizes,
// not the spelling or order, so a new member's name must also go in at the position of its value.
static_assert(kSubFeature.size() == static_cast<std::size_t>(eEffectSubFeature::AuraFacelow) + 1);
static_assert(kFeature.size() == static_cast<std::size_t>(eEffectFeature::Gift) + 1);
static_assert(kMethod.size() == static_cast<std::size_t>(eEffectMethod::Free) + 1);
static_assert(kTarget.size() == static_cast<std::size_t>(eEffectTarget::Category) + 1);

// The spans view constant tables with static storage, so they and the names taken from them stay
// valid for the whole program.
std::span<const std::string_view> NamesOf(EffectEnumKind kind) {
  switch (kind) {
    case EffectEnumKind::Impression:
      return kImpression;
    case EffectEnumKind::Category:
      return kCategory;
    case EffectEnumKind::ClientProcess:
      return kClientProcess;
    case EffectEnumKind::Feature:
      return kFeature;
    case EffectEnumKind::Method:
      return kMethod;
    case EffectEnumKind::Target:
      return kTarget;
    case EffectEnumKind::SubFeature:
      return kSubFeature;
  }
  // A number cast to a kind that does not exist lands here; the empty span then gives no names, no
  // matches and a count of 0.
  return {};
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
    // hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::string_view EffectEnumName(EffectEnumKind kind, std::int32_t value) {
  const auto names = NamesOf(kind);
  // Method 16 gives "Free", while 17 or -1 gives an empty text instead of reading outside the
  // table.
  if (value < 0 || static_cast<std::size_t>(value) >= names.size()) return {};
  return names[static_cast<std::size_t>(value)];
}

std::optional<std::int32_t> EffectEnumParse(EffectEnumKind kind, std::string_view name) {
  const auto names = NamesOf(kind);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<std::int32_t>(i);
  }
  // Runs only after the exact pass found nothing, so a name differing in case can never win over
  // an exact one further down. For Feature, "chat" gives 1; digits such as "1" are not names and
  // give nothing.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualsIgnoringCase(names[i], name)) return static_cast<std::int32_t>(i);
  }
  return std::nullopt;
}

// Values run from 0 without gaps, so the count is also one past the highest valid value.
std::int32_t EffectEnumCount(EffectEnumKind kind) { return static_cast<std::int32_t>(NamesOf(kind).size()); }

}  // namespace Lumaville

/*
 * Checks a look part by part against what the player owns and the default parts of the avatar's
 * gender. FirstPartNotAllowed picks the default set once, then puts costumes, appearances and the
 * skin to Allowed and stops at the first refusal. Ownership comes from the "items" object of the
 * player record passed in, so the answer is as current as that record.
 */
#include "server/avatar_rules.hpp"

#include <set>

#include <boost/json.hpp>

#include "server/player_records.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// An item id's master part: the category code and the five digits ("ahr10001" of
// "ahr10001_ff0000_"); "" when the id is too short for one.
std::string MasterOf(const std::string& itemId) { return itemId.size() >= 8 ? itemId.substr(0, 8) : std::string(); }

// The empty item of a subtype: its five digits are all "0".
bool IsEmptyItem(const std::string& itemId) { return itemId.size() >= 8 && itemId.compare(3, 5, "00000") == 0; }

// Ownership is matched on the full id, colour included, while a default is matched on its first
// eight characters: with "ahr10001" in the set, "ahr10001_ff0000_" passes. A null set means there
// are no defaults.
bool Allowed(const json::object& playerRecord, const std::string& itemId, const std::set<std::string>* defaults) {
  if (itemId.empty() || IsEmptyItem(itemId) || OwnsItem(playerRecord, itemId)) return true;
  const std::string master = MasterOf(itemId);
  return defaults != nullptr && !master.empty() && defaults->count(master) > 0;
}

}  // namespace

std::string AvatarGenderName(const json::value& gender) {
  if (const json::string* name = gender.if_string()) {
    return *name == "male" || *name == "female" ? std::string(*name) : std::string();
  }
  // A fraction such as 1.0 is no int64 and gives "".
  if (const std::int64_t* number = gender.if_int64()) {
    if (*number == 1) return "male";
    if (*number == 2) return "female";
  }
  return {};
}

bool OwnsItem(const json::object& playerRecord, const std::string& itemId) {
  const json::value* items = playerRecord.if_contains("items");
  if (items == nullptr || !items->is_object()) return false;
  const json::value* item = items->as_object().if_contains(itemId);
  // An entry left at amount 0 counts as not owned.
  return item != nullptr && item->is_object() && IntMember(item->as_object(), "amount") > 0;
}

std::string FirstPartNotAllowed(const json::object& playerRecord, const AvatarData& avatar, const WorldRules& rules) {
  const bool gendered = avatar.info.gender == Gender::male || avatar.info.gender == Gender::female;
  const std::string gender = gendered ? std::string(lv::EnumName(avatar.info.gender)) : std::string();
  // Another gender looks up the empty name; without a set under it, owned and empty items still
  // pass.
  const auto found = rules.defaultAvatarParts.find(gender);
  const std::set<std::string>* defaults = found == rules.defaultAvatarParts.end() ? nullptr : &found->second;
  for (const auto* parts : {&avatar.costumes, &avatar.appearances}) {
    for (const auto& [slot, itemId] : *parts) {
      if (!Allowed(playerRecord, itemId, defaults)) return itemId;
    }
  }
  if (!Allowed(playerRecord, avatar.skin, defaults)) return avatar.skin;
  return {};
}

}  // namespace Lumaville::Server

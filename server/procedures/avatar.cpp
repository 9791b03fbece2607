// The player's look and profile: "update_equipment" stores the avatar a player wears when every
// part is the player's own or a default part of the avatar's gender; the segment match request 2
// (the wardrobe's save) does the same for the costumes alone and shows the new look to the match;
// "update_profile" merges the profile fields a player may set into the player's profile; its frames
// and backgrounds are the player's own items or the defaults every profile has.
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "base/date_time.hpp"
#include "base/text.hpp"
#include "protocol/avatar_records.hpp"
#include "protocol/item_enums.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/world_master_records.hpp"
#include "protocol/op_code_const.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/profile_records.hpp"
#include "server/avatar_rules.hpp"
#include "server/item_catalogue.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// The longest part (an item id with its colour and pattern), in bytes: every other player's client
// reads the avatar with the metadata. The slots are item subtypes, which the record reads by name
// or number and writes by name.
constexpr std::size_t kPartIdLimit = 64;

// Refuses (400) a slot that is no member of the item subtypes (a number the enumeration does not
// name) and a part longer than a part may be.
void CheckParts(const lv::OrderedMap<ItemSubtype, std::string>& parts, std::string_view name) {
  for (const auto& [slot, part] : parts) {
    if (lv::EnumName(slot).empty()) {
      throw Refusal(ReplyCode::BadRequest, "\"" + std::string(name) + "\" holds a slot that is no item subtype: " +
                                               std::to_string(static_cast<std::int32_t>(slot)));
    }
    if (part.size() > kPartIdLimit) {
      throw Refusal(ReplyCode::BadRequest,
                    "\"" + std::string(name) + "\"." + ItemSubtypeName(slot) + " is longer than a part may be");
    }
  }
}

// "update_equipment" {AvatarData}: checked whole, then stored as the caller's avatar; answers the
// common answer with the player record.
json::value UpdateEquipment(const Call& call, const AvatarData& avatar) {
  if (avatar.info.gender != Gender::male && avatar.info.gender != Gender::female) {
    throw Refusal(ReplyCode::BadRequest, "The avatar's gender is neither male nor female");
  }
  CheckParts(avatar.costumes, "costumes");
  CheckParts(avatar.appearances, "appearances");
  if (avatar.skin.size() > kPartIdLimit) throw Refusal(ReplyCode::BadRequest, "\"skin\" is not the text of a part");

  PlayerRecords records(call.world.Server());
  json::object record = records.Read(call.userId);
  const std::string refused = FirstPartNotAllowed(record, avatar, call.world.Rules());
  if (!refused.empty()) {
    throw Refusal(ReplyCode::Forbidden, "The avatar wears an item the player may not wear: " + refused);
  }
  record["avatar"] = AnswerOf(avatar);
  records.Write(call.userId, record);
  return json::object{{"playerInfo", std::move(record)}};
}

// Segment match request 2 {AvatarData}: the wardrobe saves costumes only, so only the payload's
// costume entries are taken; they are checked as "update_equipment" checks them (against the
// stored avatar's gender) and replace the stored costumes, the appearances, skin and gender
// staying as stored. The sender gets the player record; the others of the match the sender's
// metadata, whose avatar is the new look.
json::value SaveEquipmentInMatch(const MatchCall& call) {
  const AvatarData sent = PayloadAs<AvatarData>(call);
  CheckParts(sent.costumes, "costumes");
  PlayerRecords records(call.world.Server());
  json::object record = records.Read(call.sender.UserId);
  json::object avatar;
  if (const json::value* stored = record.if_contains("avatar"); stored != nullptr && stored->is_object()) {
    avatar = stored->as_object();
  }
  AvatarData checked;
  checked.costumes = sent.costumes;
  if (const json::value* info = avatar.if_contains("info")) {
    if (const json::value* gender = info->is_object() ? info->as_object().if_contains("gender") : nullptr) {
      checked.info.gender = lv::TryParseEnum<Gender>(AvatarGenderName(*gender)).value_or(Gender::all);
    }
  }
  const std::string refused = FirstPartNotAllowed(record, checked, call.world.Rules());
  if (!refused.empty()) {
    throw Refusal(ReplyCode::Forbidden, "The avatar wears an item the player may not wear: " + refused);
  }
  avatar["costumes"] = AnswerOf(sent.costumes);
  record["avatar"] = std::move(avatar);
  records.Write(call.sender.UserId, record);
  call.PushToOthers(Code(OpCodeConst::OpCodeUpdateEquipment), PlayerRecords::MetadataOf(record));
  return json::object{{"playerInfo", std::move(record)}};
}

// The profile fields a player sets, by their JSON names (ProfileUpdateRecord's members).
constexpr auto kProfileFields = lv::json::detail::JsonNames<ProfileUpdateRecord>(lv::json::detail::MembersOf<ProfileUpdateRecord>{});

// The longest texts a profile keeps, in characters as the game counts them (UTF-16 code units): the
// self-introduction, and every other text field or text of a list (a status, an item id, a colour,
// a sprite name, a user id), which the client picks rather than types.
constexpr std::size_t kDescriptionLimit = 500;
constexpr std::size_t kProfileTextLimit = 100;
// The most entries of a list (favourites, trophies, close friends, donations): the profile shows
// four at most in a row, and the client keeps a list that long.
constexpr std::size_t kProfileListLimit = 10;

// True when the field's text, or a text of its list, is longer than the field keeps, or its list
// has more entries than a list keeps.
bool IsOverLimit(std::string_view name, const json::value& value) {
  const std::size_t limit = name == "description" ? kDescriptionLimit : kProfileTextLimit;
  if (value.is_string()) return lv::Utf16Length(std::string_view(value.as_string())) > limit;
  if (!value.is_array()) return false;
  if (value.as_array().size() > kProfileListLimit) return true;
  for (const json::value& entry : value.as_array()) {
    if (entry.is_string() && lv::Utf16Length(std::string_view(entry.as_string())) > limit) return true;
  }
  return false;
}

// The entries of a collection list the profile does not hold yet: the ones a choice adds. A list
// the player stored earlier goes back whole with every update, so what it held stays allowed (an
// item since sold, a friend since removed) and only a new entry is checked.
std::vector<std::string> NewEntries(const json::object& payload, const json::object& profile, std::string_view name) {
  std::vector<std::string> added;
  const json::value* sent = payload.if_contains(name);
  if (sent == nullptr || !sent->is_array()) return added;
  const json::value* stored = profile.if_contains(name);
  for (const json::value& entry : sent->as_array()) {
    if (!entry.is_string()) continue;
    const json::string& id = entry.as_string();
    if (id.empty()) continue;
    bool held = false;
    if (stored != nullptr && stored->is_array()) {
      for (const json::value& old : stored->as_array()) held = held || (old.is_string() && old.as_string() == id);
    }
    if (!held) added.emplace_back(id);
  }
  return added;
}

// The trophies of the achievements the player finished ("Static"/"Achievements").
std::set<std::string> TrophiesOf(const Call& call, const json::object& record) {
  std::set<std::string> finished;
  if (const json::value* quest = record.if_contains("quest"); quest != nullptr && quest->is_object()) {
    const json::value* done = quest->as_object().if_contains("achievementFinishes");
    if (done != nullptr && done->is_object()) {
      for (const auto& entry : done->as_object()) finished.emplace(entry.key());
    }
  }
  std::set<std::string> trophies;
  for (const AchievementRecord& entry : MasterTable<AchievementsRecord>(call.world.Server(), MasterTables::kAchievements).achievements) {
    if (entry.id.empty() || entry.trophyId.empty()) continue;
    if (finished.count(entry.id)) trophies.emplace(entry.trophyId);
  }
  return trophies;
}

// A favourite the player does not hold, a trophy the player has not earned or a close friend who is
// no mutual friend (or the player) refuses the update.
void CheckCollectionChoices(const Call& call, const json::object& payload, const json::object& record) {
  const json::value* stored = record.if_contains("profile");
  const json::object profile = stored != nullptr && stored->is_object() ? stored->as_object() : json::object();
  const std::vector<std::string> likes = NewEntries(payload, profile, "like");
  if (!likes.empty()) {
    for (const std::string& id : likes) {
      if (!OwnsItem(record, id)) {
        throw Refusal(ReplyCode::Forbidden, "The player holds no " + id + " to show as a favourite");
      }
    }
  }
  const std::vector<std::string> trophies = NewEntries(payload, profile, "achievements");
  if (!trophies.empty()) {
    const std::set<std::string> earned = TrophiesOf(call, record);
    for (const std::string& id : trophies) {
      if (!earned.count(id)) throw Refusal(ReplyCode::Forbidden, "The player has not earned the trophy " + id);
    }
  }
  const std::vector<std::string> friends = NewEntries(payload, profile, "friends");
  if (!friends.empty()) {
    const std::set<std::string> mutual = FriendsOf(call);
    for (const std::string& id : friends) {
      if (id == call.userId || !mutual.count(id)) {
        throw Refusal(ReplyCode::Forbidden, "The close friend " + id + " is no friend of the player");
      }
    }
  }
}

// The profile's frames and backgrounds, by their JSON names, each with the default every profile
// may show without owning it.
constexpr std::pair<std::string_view, std::string_view> kProfileItemFields[] = {
    {"frameLevel", "efl00000__"}, {"frameAvatar", "efa00000__"}, {"avatarBackgroud", "eba00000__"}, {"backgroud", "ebf00000__"}};

// The first frame or background of the payload that changes the stored one to an item of the master
// data the player neither owns nor has by default; "" when there is none. The item catalogue is
// looked at only for such a change.
std::string FirstProfileItemNotOwned(const Call& call, const json::object& payload, const json::object& record,
                                     const json::object& profile) {
  std::optional<ItemCatalogue> items;
  for (const auto& [name, defaultId] : kProfileItemFields) {
    const json::value* value = payload.if_contains(name);
    if (value == nullptr || !value->is_string()) continue;
    std::string id(value->as_string());
    const json::value* stored = profile.if_contains(name);
    if (id.empty() || id == defaultId || (stored != nullptr && stored->is_string() && stored->as_string() == id)) continue;
    if (!items) items.emplace(call.world.Server());
    if (items->Knows(id) && !OwnsItem(record, id)) return id;
  }
  return {};
}

// "update_profile" {profile fields}: the known fields merged into the caller's profile (unknown
// members ignored); answers the caller's whole metadata. A field of the wrong kind or a text over
// its limit (400), a collection choice the player may not make, or a frame or background the
// caller does not own (403) refuses it all.
StoredDocument UpdateProfile(const Call& call, const ProfileUpdateRecord& update) {
  // Read as the record for the kinds of its members (every client that loads the player record
  // reads each field so: a value it cannot read would stop its start); merged from the payload as
  // sent, so that a field is stored as the client wrote it.
  if (update.gender && (*update.gender < 0 || *update.gender > 2)) {
    throw Refusal(ReplyCode::BadRequest, "The payload does not fit: gender: expected 0 to 2");
  }
  const json::object& payload = call.PayloadObject();
  PlayerRecords records(call.world.Server());
  // The record lives for this call alone: its members, and the metadata answered, are kept in the
  // call's storage, let go at once.
  json::object record = records.Read(call.userId, call.Storage());
  // The client sends every field back with each update: a value the profile holds already (stored
  // before the limits) stays allowed, a new one is measured.
  const json::value* storedProfile = record.if_contains("profile");
  for (const std::string_view name : kProfileFields) {
    const json::value* value = payload.if_contains(name);
    if (value == nullptr || !IsOverLimit(name, *value)) continue;
    const json::value* stored = storedProfile != nullptr && storedProfile->is_object()
                                    ? storedProfile->as_object().if_contains(name)
                                    : nullptr;
    if (stored == nullptr || *stored != *value) {
      throw Refusal(ReplyCode::BadRequest, "\"" + std::string(name) + "\" is longer than the profile keeps");
    }
  }
  CheckCollectionChoices(call, payload, record);
  json::object& profile = ObjectMember(record, "profile");
  if (const std::string item = FirstProfileItemNotOwned(call, payload, record, profile); !item.empty()) {
    throw Refusal(ReplyCode::Forbidden, "The profile item " + item + " is not the player's");
  }
  for (const std::string_view name : kProfileFields) {
    if (const json::value* value = payload.if_contains(name)) profile[name] = *value;
  }
  // The whole numbers as numbers of their kind (a whole double such as 2.0 reads as 2).
  if (update.gender) profile["gender"] = *update.gender;
  if (update.gift) profile["gift"] = *update.gift;
  // The answer is the metadata the account keeps, sent in the text written for it.
  std::string metadataText;
  StoredDocument metadata = records.Write(call.userId, record, &metadataText);
  call.KeepDataText(std::move(metadataText));
  return metadata;
}

}  // namespace

void AddAvatarFeature(World& world) {
  AddProcedure<ProcedureId::RpcUpdateEquipment>(world, UpdateEquipment);
  AddProcedure<ProcedureId::RpcUpdateProfile>(world, UpdateProfile);
  world.AddMatchRequest(Code(OpCodeConst::OpCodeUpdateEquipment), SaveEquipmentInMatch);
}

}  // namespace Lumaville::Server

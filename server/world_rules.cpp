/*
 * Reads the world's rules from one JSON file and several game data tables beside it into a
 * WorldRules value, and checks the names players choose. WorldRules::Load parses the rules file
 * first, checking each member it knows as it copies it, then lets one loader per table fill its
 * own container. An absent optional member or table leaves its default or an empty container,
 * while a malformed one ends the whole load with a std::runtime_error naming the file.
 * UsernameRefusal stands apart: it reads no file and answers with a message instead of throwing.
 */
#include "server/world_rules.hpp"
#include "server/player_names.hpp"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include <boost/json.hpp>

#include "protocol/masterdata_bundle.hpp"
#include "engine/file_io.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// Throws in every case and is marked noreturn, so the code after a failed check can use the value
// without an else branch. The tables' faults go through here as well, which is why the path is
// part of the message.
[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error("The world rules " + file.string() + ": " + what);
}

// Reads a member such as {"a": 5, "b": 0} into a map of amounts. An absent member gives an empty
// map, so a caller can't tell it from an empty object; a member of another kind, null included, is
// a fault.
template <class Amount>
std::map<std::string, Amount> AmountsOf(const json::object& rules, std::string_view name,
                                      const std::filesystem::path& file) {
  std::map<std::string, Amount> amounts;
  const json::value* member = rules.if_contains(name);
  if (!member) return amounts;
  if (!member->is_object()) Bad(file, "\"" + std::string(name) + "\" is not an object");
  for (const auto& entry : member->as_object()) {
    const std::int64_t* amount = entry.value().if_int64();
    // The range is checked before the cast, so an amount too large for the type is refused instead
    // of wrapping: 3000000000 passes for std::int64_t and fails for std::int32_t. The number must
    // also be written as an integer, since 5.0 parses as a double and if_int64 gives null for it.
    if (!amount || *amount < 0 || *amount > std::numeric_limits<Amount>::max()) Bad(file, "\"" + std::string(entry.key()) + "\" is not an amount from 0");
    amounts[std::string(entry.key())] = static_cast<Amount>(*amount);
  }
  return amounts;
}

// An absent member and an empty text both come back as "", so a caller that requires the text has
// to test for empty itself. A member that is present but not a string, null included, is a fault.
std::string Text(const json::object& object, std::string_view name, const std::filesystem::path& file) {
  const json::value* member = object.if_contains(name);
  if (!member) return {};
  if (!member->is_string()) Bad(file, "\"" + std::string(name) + "\" is not a text");
  return std::string(member->as_string());
}

}  // namespace

namespace {

// The effects of the table with feature "Shop" and method "Discount".
// The file's JSON; a file that does not read or parse is a fault of the world's data (Bad).
json::value ReadJsonFile(const std::filesystem::path& file) {
  std::string text;
  try {
    text = lv::engine::File::ReadAllText(file);
  } catch (const std::exception& error) {
    // Turns whatever the read threw into the same kind of error as the other faults, with the path
    // in front of the reader's own message.
    Bad(file, error.what());
  }
  // This overload reports a syntax error through the code instead of throwing, so the error can be
  // raised with the file's name. Text left over after the first JSON value is an error too.
  boost::system::error_code error;
  json::value value = json::parse(text, error);
  if (error) Bad(file, "not JSON");
  return value;
}

// The file's JSON, or nothing when there is no such file.
std::optional<json::value> ReadJsonFileIfPresent(const std::filesystem::path& file) {
  std::error_code missing;
  // With an error code, exists gives false instead of throwing, so a path whose state can't be
  // determined counts as absent. A file that does exist still has to read and parse.
  if (!std::filesystem::exists(file, missing)) return std::nullopt;
  return ReadJsonFile(file);
}

// Picks the effects that bear on work out of a table shared with other features. Rows that don't
// fit are passed over rather than refused; only a table that isn't an array is a fault.
void LoadWorkEffects(const std::filesystem::path& file, const json::value& value,
                     std::map<std::string, WorkEffect>& effects) {
  if (!value.is_array()) Bad(file, "not a JSON array");
  for (const json::value& entry : value.as_array()) {
    if (!entry.is_object()) continue;
    const json::object& effect = entry.as_object();
    // Unlike Text, this gives "" for a member of the wrong kind instead of throwing, so an odd row
    // of another feature can't stop the load.
    const auto text_of = [&effect](std::string_view key) {
      const json::value* v = effect.if_contains(key);
      return v && v->is_string() ? std::string(v->as_string()) : std::string();
    };
    const std::string feature = text_of("feature");
    // Workboard rows are kept whatever their method, PlayerData rows only with the method
    // DropBonus: {"feature": "PlayerData", "method": "Capacity"} is skipped. The feature is stored
    // with the effect so that the two kinds can be told apart later.
    const bool activityBonus = feature == "PlayerData" && text_of("method") == "DropBonus";
    if (feature != "Workboard" && !activityBonus) continue;
    // Assignment, not emplace: when two kept rows share an id, the later one in the file wins.
    effects[text_of("id")] = WorkEffect{text_of("method"), text_of("target"), feature};
  }
}

// The ids of the effects of the file (an array of effect records) whose members hold every text of
// `where`; a missing file adds none.
void LoadEffectIdsWhere(const std::filesystem::path& file, const json::value& read,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> where,
                        std::set<std::string>& effects) {
  if (!read.is_array()) Bad(file, "not a JSON array");
  for (const json::value& entry : read.as_array()) {
    if (!entry.is_object()) continue;
    const json::object& effect = entry.as_object();
    const json::value* id = effect.if_contains("id");
    // A row without a text id can't be referred to, so it is skipped before its conditions are
    // tested.
    if (!id || !id->is_string()) continue;
    // Every pair of `where` must hold, by exact and case-sensitive comparison; an absent or
    // non-text member fails its pair. An empty `where` would match every row that has an id.
    const bool matches = std::all_of(where.begin(), where.end(), [&effect](const auto& condition) {
      const json::value* member = effect.if_contains(condition.first);
      return member && member->is_string() && member->as_string() == condition.second;
    });
    if (matches) effects.emplace(id->as_string());
  }
}

// The ids of the effects whose "feature" is `feature` and whose member `key` is `value`.
void LoadEffectIds(const std::filesystem::path& file, const json::value& read, std::string_view feature,
                   std::string_view key, std::string_view value, std::set<std::string>& effects) {
  // The feature is one fixed condition and the key and value are the second, so a row must meet
  // both.
  LoadEffectIdsWhere(file, read, {{"feature", feature}, {key, value}}, effects);
}

void LoadDailyMissionCapEffects(const std::filesystem::path& file, const json::value& read,
                                std::set<std::string>& effects) {
  LoadEffectIds(file, read, "DailyMission", "method", "Capacity", effects);
}

void LoadSelfieCapEffects(const std::filesystem::path& file, const json::value& read, std::set<std::string>& effects) {
  // Tests "featureId" where the daily missions' loader tests "feature", so it calls
  // LoadEffectIdsWhere directly: LoadEffectIds would add a condition on "feature".
  LoadEffectIdsWhere(file, read, {{"featureId", "SelFi"}, {"method", "Capacity"}}, effects);
}

void LoadGiftZoneEffects(const std::filesystem::path& file, const json::value& read, std::set<std::string>& effects) {
  // The second condition is on "featureId", not on the method, so Gift effects for Zone are
  // collected whatever their method is.
  LoadEffectIds(file, read, "Gift", "featureId", "Zone", effects);
}

// Keeps what a discount applies to, its featureId and target, under the effect's id. A member that
// is absent or not a text is stored as "", and a repeated id keeps the later row.
void LoadShopDiscountEffects(const std::filesystem::path& file, const json::value& value,
                             std::map<std::string, ShopDiscountEffect>& effects) {
  if (!value.is_array()) Bad(file, "not a JSON array");
  const auto text_of = [](const json::object& o, std::string_view key) {
    const json::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
  };
  for (const json::value& entry : value.as_array()) {
    if (!entry.is_object()) continue;
    const json::object& effect = entry.as_object();
    if (text_of(effect, "feature") != "Shop" || text_of(effect, "method") != "Discount") continue;
    effects[text_of(effect, "id")] = ShopDiscountEffect{text_of(effect, "featureId"), text_of(effect, "target")};
  }
}

// [{skillId, soakDuration}]: rows without a skill or with a duration below 0 are faults of the data.
void LoadOnsenSoakSteps(const std::filesystem::path& file, std::vector<OnsenSoakStep>& steps) {
  std::error_code missing;
  // An absent table leaves `steps` as it was; Load passes an empty list, so the world then has no
  // soak steps.
  if (!std::filesystem::exists(file, missing)) return;
  const json::value value = ReadJsonFile(file);
  if (!value.is_array()) Bad(file, "not a JSON array");
  for (const json::value& entry : value.as_array()) {
    if (!entry.is_object()) Bad(file, "a soak step is not an object");
    // The 0 only holds the place of the duration until it has been checked below; the step joins
    // the list after both of its members have passed.
    OnsenSoakStep step{0, Text(entry.as_object(), "skillId", file)};
    const json::value* duration = entry.as_object().if_contains("soakDuration");
    // The null test has to come first, as the tests after it read through the pointer. A duration
    // of 0 is accepted; a negative one, a fraction or a text is not.
    if (duration == nullptr || !duration->is_int64() || duration->as_int64() < 0) Bad(file, "a soak step has no \"soakDuration\" from 0");
    step.soakDuration = duration->as_int64();
    if (step.skillId.empty()) Bad(file, "a soak step has no \"skillId\"");
    // Steps stay in the file's order: they are neither sorted by duration nor checked for repeats.
    steps.push_back(std::move(step));
  }
}

// The table's rows {productId, conditionType (a name or number), value}; a row of an unknown type
// or a product listed twice is a fault of the world's data.
// {"prototypes": [{"id", "itemId", "skillId"}]}: every card names its id and skill once.
void LoadTarotCards(const std::filesystem::path& file, std::vector<TarotCard>& cards) {
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return;
  const json::value value = ReadJsonFile(file);
  // A top level that isn't an object is treated like one without "prototypes", so the next line
  // reports both cases and nothing reads an object that isn't there.
  const json::value* prototypes = value.is_object() ? value.as_object().if_contains("prototypes") : nullptr;
  if (prototypes == nullptr || !prototypes->is_array()) Bad(file, "no array \"prototypes\"");
  for (const json::value& entry : prototypes->as_array()) {
    if (!entry.is_object()) Bad(file, "a tarot card is not an object");
    TarotCard card{Text(entry.as_object(), "id", file), Text(entry.as_object(), "itemId", file),
                   Text(entry.as_object(), "skillId", file)};
    // "itemId" is not required: a card without one is kept with an empty itemId.
    if (card.id.empty() || card.skillId.empty()) Bad(file, "a tarot card has no \"id\" or no \"skillId\"");
    // Compares the id with those of the cards read so far, which lets the list stay a vector in
    // the file's order. The search grows with the square of the number of cards.
    for (const TarotCard& known : cards) {
      if (known.id == card.id) Bad(file, "the tarot card \"" + card.id + "\" is listed twice");
    }
    cards.push_back(std::move(card));
  }
}

void LoadPackageConditions(const std::filesystem::path& file, std::map<std::string, PackageCondition>& conditions) {
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return;
  const json::value value = ReadJsonFile(file);
  if (!value.is_array()) Bad(file, "not a JSON array");
  // Pairs each name the table may use with its enum member. A new condition type needs a row here,
  // or tables that use it are refused as having an unknown type.
  static constexpr std::pair<const char*, PackageConditionType> kTypes[] = {
      {"None", PackageConditionType::None},
      {"NewPlayerOnly", PackageConditionType::NewPlayerOnly},
      {"WhileSkillNotActive", PackageConditionType::WhileSkillNotActive},
      {"HasDepletedAvailablePurchase", PackageConditionType::HasDepletedAvailablePurchase},
      {"TargetExpiredWhileNotDepleted", PackageConditionType::TargetExpiredWhileNotDepleted},
      {"TargetExpiredAndDepleted", PackageConditionType::TargetExpiredAndDepleted},
  };
  for (const json::value& entry : value.as_array()) {
    if (!entry.is_object()) Bad(file, "a package condition is not an object");
    const json::object& row = entry.as_object();
    const std::string productId = Text(row, "productId", file);
    if (productId.empty()) Bad(file, "a package condition has no \"productId\"");
    PackageCondition condition;
    // The value must be a text when present, so a bare number here is a fault; an absent value is
    // kept as "".
    condition.value = Text(row, "value", file);
    const json::value* type = row.if_contains("conditionType");
    bool known = false;
    for (const auto& [name, member] : kTypes) {
      // A type matches by exact name or by the enum's number, so "NewPlayerOnly" and the integer
      // value of that member select the same type. A row without a type matches nothing and is
      // refused below, so even None has to be written out.
      if ((type && type->is_string() && type->as_string() == name) ||
          (type && type->is_int64() && type->as_int64() == static_cast<std::int64_t>(member))) {
        condition.type = member;
        known = true;
      }
    }
    if (!known) Bad(file, "the package condition of \"" + productId + "\" has an unknown type");
    // emplace leaves an existing entry alone and reports false, which is how a second row for the
    // same product is found.
    if (!conditions.emplace(productId, std::move(condition)).second) Bad(file, "\"" + productId + "\" is listed twice");
  }
}

// The palette's rows of type "appearance": their codes by subtype.
void LoadAppearanceColors(const std::filesystem::path& file, std::map<std::string, std::set<std::string>>& colors) {
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return;
  const json::value value = ReadJsonFile(file);
  if (!value.is_array()) Bad(file, "not a JSON array");
  for (const json::value& entry : value.as_array()) {
    if (!entry.is_object()) Bad(file, "a colour is not an object");
    const json::object& row = entry.as_object();
    // Rows of other types are skipped before their code is looked at, so only appearance colours
    // must have one.
    if (Text(row, "type", file) != "appearance") continue;
    const std::string code = Text(row, "code", file);
    if (code.empty()) Bad(file, "a colour has no \"code\"");
    // The subtype's set is made at its first colour. A code repeated within a subtype is kept
    // once, while the same code under two subtypes is kept in both.
    colors[Text(row, "subtype", file)].insert(code);
  }
}

}  // namespace

// Goes from the masterdata folder to its sibling: a source folder of "root/masterdata" gives
// "root/server/rules.json". Load relies on that depth to find the tables.
std::filesystem::path WorldRules::SourceTreeFile() {
  return MasterdataBundle::SourceTreeFolder().parent_path() / "server" / "rules.json";
}

// Fills a local value and returns it only after every part has been read, so a fault leaves the
// caller with an exception and no half-read rules. Members of the file that aren't asked for here
// are ignored.
WorldRules WorldRules::Load(const std::filesystem::path& file) {
  const json::value value = ReadJsonFile(file);
  if (!value.is_object()) Bad(file, "not a JSON object");
  const json::object& rules = value.as_object();
  WorldRules loaded;
  loaded.startingWallet = AmountsOf<std::int64_t>(rules, "startingWallet", file);
  // Item counts are held to 32 bits, unlike the wallet's amounts, so the upper bound AmountsOf
  // enforces is lower here.
  loaded.startingItems = AmountsOf<std::int32_t>(rules, "startingItems", file);
  if (const json::value* unlocked = rules.if_contains("startingUnlocked")) {
    if (!unlocked->is_array()) Bad(file, "\"startingUnlocked\" is not an array");
    for (const json::value& id : unlocked->as_array()) {
      if (!id.is_string() || id.as_string().empty()) Bad(file, "an unlocked id is not a text");
      // Ids are kept in the file's order, repeats included; only empty or non-text ids are
      // refused.
      loaded.startingUnlocked.emplace_back(id.as_string());
    }
  }
  loaded.accountBindingGift = AmountsOf<std::int64_t>(rules, "accountBindingGift", file);
  // Shared by the welcome mail and the starting mails; it fills the mail it is given in place.
  // Absent texts become "", while an absent lifetime or category leaves the value the StartingMail
  // already had.
  const auto readMail = [&file](const json::value& value, StartingMail& out) {
    if (!value.is_object()) Bad(file, "a starting mail is not an object");
    const json::object& m = value.as_object();
    out.key = Text(m, "key", file);
    out.title = Text(m, "title", file);
    out.message = Text(m, "message", file);
    if (const json::value* days = m.if_contains("lifetimeDays")) {
      if (!days->is_int64() || days->as_int64() <= 0) Bad(file, "\"lifetimeDays\" is not a number from 1");
      out.lifetimeDays = static_cast<std::int32_t>(days->as_int64());
    }
    if (const json::value* category = m.if_contains("category")) {
      if (!category->is_int64() || category->as_int64() < 1 || category->as_int64() > 3) {
        Bad(file, "\"category\" is not a mail type from 1 to 3");
      }
      out.category = static_cast<std::int32_t>(category->as_int64());
    }
    if (const json::value* list = m.if_contains("attachments")) {
      if (!list->is_array()) Bad(file, "\"attachments\" is not an array");
      for (const json::value& entry : list->as_array()) {
        if (!entry.is_object()) Bad(file, "an attachment is not an object");
        const json::object& a = entry.as_object();
        // The amount starts as 0 and is replaced once it has been checked to be 1 or more, so no
        // attachment is stored with nothing to give. The two texts may be empty.
        StartingMail::Attachment attachment{Text(a, "rewardClass", file), Text(a, "itemId", file), 0};
        const json::value* amount = a.if_contains("amount");
        if (!amount || !amount->is_int64() || amount->as_int64() <= 0) Bad(file, "an attachment's \"amount\" is not a number from 1");
        attachment.amount = amount->as_int64();
        out.attachments.push_back(std::move(attachment));
      }
    }
  };
  if (const json::value* mail = rules.if_contains("welcomeMail")) readMail(*mail, loaded.welcomeMail);
  if (const json::value* mails = rules.if_contains("startingMails")) {
    if (!mails->is_array()) Bad(file, "\"startingMails\" is not an array");
    // emplace_back returns a reference to the new mail, which readMail fills before the next turn.
    // The reference must not be kept longer, because a later emplace_back may move the list's
    // elements.
    for (const json::value& mail : mails->as_array()) readMail(mail, loaded.startingMails.emplace_back());
  }
  if (const json::value* codes = rules.if_contains("redeemCodes")) {
    if (!codes->is_object()) Bad(file, "\"redeemCodes\" is not an object");
    for (const auto& entry : codes->as_object()) {
      if (!entry.value().is_object()) Bad(file, "the redeem code \"" + std::string(entry.key()) + "\" is not an object");
      const json::object& c = entry.value().as_object();
      RedeemCode code;
      // Both ends of the period go through one check by way of a pointer to the field. An end the
      // file doesn't give keeps the default of RedeemCode.
      for (auto [name, out] : {std::pair{"validFrom", &code.validFrom}, std::pair{"validUntil", &code.validUntil}}) {
        const json::value* time = c.if_contains(name);
        if (time == nullptr) continue;
        if (!time->is_int64() || time->as_int64() < 0) Bad(file, "\"" + std::string(name) + "\" is not a time from 0");
        *out = time->as_int64();
      }
      code.rewards = AmountsOf<std::int64_t>(c, "rewards", file);
      // The code is stored under its key exactly as written in the file, with no change of case.
      loaded.redeemCodes[std::string(entry.key())] = std::move(code);
    }
  }
  if (const json::value* spots = rules.if_contains("selfieSpots")) {
    if (!spots->is_array()) Bad(file, "\"selfieSpots\" is not an array");
    for (const json::value& entry : spots->as_array()) {
      if (!entry.is_object()) Bad(file, "a selfie spot is not an object");
      const json::object& s = entry.as_object();
      SelfieSpot spot;
      spot.furnitureId = Text(s, "furnitureId", file);
      if (spot.furnitureId.empty()) Bad(file, "a selfie spot has no \"furnitureId\"");
      // The same scheme as for the redeem codes: an absent end keeps the default of SelfieSpot,
      // and a present one must be an integer from 0.
      for (auto [name, out] : {std::pair{"activeFrom", &spot.activeFrom}, std::pair{"activeUntil", &spot.activeUntil}}) {
        const json::value* time = s.if_contains(name);
        if (time == nullptr) continue;
        if (!time->is_int64() || time->as_int64() < 0) Bad(file, "\"" + std::string(name) + "\" is not a time from 0");
        *out = time->as_int64();
      }
      loaded.selfieSpots.push_back(std::move(spot));
    }
  }
  if (const json::value* parts = rules.if_contains("defaultAvatarParts")) {
    if (!parts->is_object()) Bad(file, "\"defaultAvatarParts\" is not an object");
    for (const auto& entry : parts->as_object()) {
      if (!entry.value().is_array()) Bad(file, "the default parts of \"" + std::string(entry.key()) + "\" are not an array");
      // Taking the reference creates the entry, so a key with an empty array still appears in the
      // map, with an empty set.
      std::set<std::string>& masters = loaded.defaultAvatarParts[std::string(entry.key())];
      for (const json::value& id : entry.value().as_array()) {
        // The size counts bytes and must be exactly 8; a shorter or longer id stops the load.
        if (!id.is_string() || id.as_string().size() != 8) Bad(file, "a default part is not a master id of 8 characters");
        masters.emplace(id.as_string());
      }
    }
  }
  // The effects' table is read once for its five kinds.
  const std::filesystem::path effectsFile =
      file.parent_path().parent_path() / "resources" / "Data" / "EffectLoadedMasterData.json";
  // The tables' path starts two levels above the rules file: "root/server/rules.json" leads to
  // "root/resources/Data". Without the table the five containers stay empty and the load goes on.
  if (const std::optional<json::value> effects = ReadJsonFileIfPresent(effectsFile)) {
    LoadShopDiscountEffects(effectsFile, *effects, loaded.shopDiscountEffects);
    LoadWorkEffects(effectsFile, *effects, loaded.workEffects);
    LoadDailyMissionCapEffects(effectsFile, *effects, loaded.dailyMissionCapEffects);
    LoadGiftZoneEffects(effectsFile, *effects, loaded.giftZoneEffects);
    LoadSelfieCapEffects(effectsFile, *effects, loaded.selfieCapEffects);
  }
  // This table and the three after it are each opened by their own loader, which returns quietly
  // when the file is absent.
  LoadPackageConditions(file.parent_path().parent_path() / "resources" / "Data" / "SpecialPackageConditionData.json",
                        loaded.packageConditions);
  LoadAppearanceColors(file.parent_path().parent_path() / "resources" / "Data" / "Avatar" / "ColorPalette.json",
                       loaded.appearanceColors);
  LoadTarotCards(file.parent_path().parent_path() / "resources" / "Data" / "TarotLoadedData.json", loaded.tarotCards);
  LoadOnsenSoakSteps(file.parent_path().parent_path() / "resources" / "Data" / "OnsenSoakLoadedData.json",
                     loaded.onsenSoakSteps);
  return loaded;
}

// Gives the reason a name is refused, or "" when it may be used. Length is judged before
// characters, so a name that fails both gets the length message.
std::string UsernameRefusal(const std::string& name) {
  std::size_t units = 0;
  // The bytes must be read as unsigned: where char is signed, a byte such as 0xF0 would be
  // negative and the test for wide characters would not hold.
  for (unsigned char c : name) {
    if ((c & 0xC0) != 0x80) ++units;  // a character's first byte
    if (c >= 0xF0) ++units;           // a character beyond the basic plane takes two units
  }
  // Lengths count UTF-16 units, not bytes: three ASCII letters and an emoji make 3 + 2 = 5, which
  // passes here though the name has 7 bytes. It is then refused below for its characters.
  if (units < 5) return "Name has to be longer than 4 letters";
  if (units > kNameLimit) return "Name has to be at most " + std::to_string(kNameLimit) + " letters";
  // Every byte of a non-ASCII character is 0x80 or above, outside all three ranges, so checking
  // byte by byte is enough. Capital letters are accepted.
  for (unsigned char c : name) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return "Name has to be a-z,0-9";
  }
  return {};
}

}  // namespace Lumaville::Server

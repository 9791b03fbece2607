#pragma once
// The world's own rules that no master-data table holds: what a new account starts with and what
// the one-time account-binding gift pays, and the rule of user names. Read from assets/world/server/rules.json.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Lumaville::Server {

struct StartingMail {
  struct Attachment {
    std::string rewardClass;  // "item" or "currency"
    std::string itemId;
    std::int64_t amount = 0;
  };
  std::string key;      // the mail's id in the player's "Mails" collection ("" sends none)
  std::string title;    // a text key (its text when the key is not in the tables)
  std::string message;  // a text key, likewise
  std::int32_t lifetimeDays = 30;
  std::int32_t category = 2;  // 1 friend, 2 system, 3 announce
  std::vector<Attachment> attachments;
};

// A code players may redeem once each while it is valid (Unix seconds; until 0: no end).
struct RedeemCode {
  std::int64_t validFrom = 0;
  std::int64_t validUntil = 0;
  std::map<std::string, std::int64_t> rewards;  // currency name -> amount
};

// A selfie spot's furniture and the time it is active (Unix seconds; until 0: no end).
struct SelfieSpot {
  std::string furnitureId;
  std::int64_t activeFrom = 0;
  std::int64_t activeUntil = 0;
};

// An effect that makes a shop's prices cheaper (feature "Shop", method "Discount" of the effect
// table the client also reads): which shops (featureId "All", "Costume", "Appearance") and which
// currency ("Currency01", "Currency02"; anything else: every currency) it applies to.
struct ShopDiscountEffect {
  std::string featureId;
  std::string target;
};

// An effect of the work board (feature "Workboard" of the effect table the client also reads): its
// method and target ("Capacity": work slots; "Discount" of "Stamina"; "DropBonus" of "BaseExp",
// "JobExp" or "Currency01"; "DropRate" of "AllItem"). The drop bonuses of any activity (feature
// "PlayerData", method "DropBonus") are kept beside them with their feature.
struct WorkEffect {
  std::string method;
  std::string target;
  std::string feature = "Workboard";
};

// A store package's special display condition (the store's local table the client also reads):
// with it, the package is offered only while the condition lets the caller see it.
enum class PackageConditionType {
  None = 0,
  NewPlayerOnly = 1,                  // value: seconds after the account's creation
  WhileSkillNotActive = 2,            // value: a skill or effect the caller must not have active
  HasDepletedAvailablePurchase = 3,   // value: a package to be bought to its limit first
  TargetExpiredWhileNotDepleted = 4,  // value: a package whose sale ended before its limit was bought
  TargetExpiredAndDepleted = 5,       // value: a package whose sale ended after its limit was bought
};

struct PackageCondition {
  PackageConditionType type = PackageConditionType::None;
  std::string value;
};

// A card of the daily tarot: the item it stands for and the skill it starts.
struct TarotCard {
  std::string id;
  std::string itemId;
  std::string skillId;
};

// A step of the onsen's soak: the skill a day's soak of at least that many seconds earns.
struct OnsenSoakStep {
  std::int64_t soakDuration = 0;
  std::string skillId;
};

struct WorldRules {
  std::map<std::string, std::int64_t> startingWallet;  // currency name -> amount
  std::map<std::string, std::int32_t> startingItems;   // item id -> amount
  std::vector<std::string> startingUnlocked;           // unlocked ids (the photo frames), in order
  std::map<std::string, std::int64_t> accountBindingGift;  // currency name -> amount
  StartingMail welcomeMail;
  // More mails every new account finds (the announcements), in order.
  std::vector<StartingMail> startingMails;
  std::map<std::string, RedeemCode> redeemCodes;  // the code exactly as typed -> its rule
  std::vector<SelfieSpot> selfieSpots;
  // The parts every avatar of a gender may wear without owning them ("male", "female" -> master ids,
  // the three-letter code and five digits): the default avatars' parts and the parts character
  // creation offers.
  std::map<std::string, std::set<std::string>> defaultAvatarParts;
  // The shop discount effects by effect id, from resources/Data/EffectLoadedMasterData.json beside
  // the rules' folder (none when that file is absent).
  std::map<std::string, ShopDiscountEffect> shopDiscountEffects;
  // The work board's effects by effect id, from the same table.
  std::map<std::string, WorkEffect> workEffects;
  // The effects that raise the daily-mission submission limit (feature DailyMission, method
  // Capacity), from the same table.
  std::set<std::string> dailyMissionCapEffects;
  // The effects that raise the selfie points (featureId "SelFi", method "Capacity"), from the same
  // table: a running skill's value adds that many points.
  std::set<std::string> selfieCapEffects;
  // The effects of the zone gifts (feature "Gift", featureId "Zone"): a skill's value is how many a day.
  std::set<std::string> giftZoneEffects;
  // The packages' special conditions by product id, from resources/Data/SpecialPackageConditionData.json
  // beside the rules' folder (none when that file is absent).
  std::map<std::string, PackageCondition> packageConditions;
  // The colours an appearance of a subtype comes in ("hair" -> colour codes such as "e2991a"), the
  // appearance rows of resources/Data/Avatar/ColorPalette.json beside the rules' folder.
  std::map<std::string, std::set<std::string>> appearanceColors;
  // The daily tarot's cards in table order, from resources/Data/TarotLoadedData.json beside the
  // rules' folder (none when that file is absent).
  std::vector<TarotCard> tarotCards;
  // The onsen's soak steps in table order, from resources/Data/OnsenSoakLoadedData.json beside the
  // rules' folder (none when that file is absent).
  std::vector<OnsenSoakStep> onsenSoakSteps;

  // The rules of the shipped world (assets/world/server/rules.json of the tree).
  static std::filesystem::path SourceTreeFile();
  // std::runtime_error naming the file when it cannot be read or a member has the wrong type.
  static WorldRules Load(const std::filesystem::path& file);
};

// The world's rule for a user name an account takes: at least 5 and at most 16 characters (counted
// in UTF-16 units, the bound of every name, server/player_names.hpp) and only ASCII letters and
// digits. Empty when the name is accepted, else the refusal: "Name has to be longer than 4
// letters", "Name has to be at most 16 letters" or "Name has to be a-z,0-9".
std::string UsernameRefusal(const std::string& name);

}  // namespace Lumaville::Server

/*
 * Answers text lookups by key and keeps what they depend on: where the tables come from, the
 * tables set in memory and the language. A lookup hands its key, with a suffix where its table
 * needs one, to LocalizationDataContainer, which in turn reads the sources, their generation and
 * the language through localization_detail. All of that sits in one State: a setter changes it
 * under the mutex and then raises the generation, which marks loaded tables as stale. A language
 * change runs its handlers first and stores the language afterwards, so lookups made in a handler
 * take the language from the list of events being raised. The pre-load texts take a path of their
 * own, without the container.
 */
#include "localization/localization_system.hpp"

#include "core/slot_list.hpp"

#include <algorithm>
#include <atomic>
#include <boost/json/value.hpp>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "core/source_tree.hpp"
#include "base/json/document.hpp"
#include "base/text.hpp"
#include "core/localization_hooks.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "localization/localization_internal.hpp"
#include "localization/localized_text_ui.hpp"
#include "localization/text_target.hpp"

namespace Lumaville {
namespace {

using lv::engine::Debug;
using Language = lv::engine::SystemLanguage;

// The configuration is read from any thread that looks a text up; the language state and the event
// belong to the main thread.
struct State {
  // Guards the asset sources, the folder, the overrides, the skin-name function and `raising`. It
  // is not recursive, so no callback or lookup may run while it is held.
  std::mutex mutex;
  // Null means the tables are read from the folder.
  std::shared_ptr<ILocalizationTextAssets> tableAssets;
  std::shared_ptr<ILocalizationTextAssets> preLoadAssets;
  // Without a value, the folder in the source tree is used.
  std::optional<std::filesystem::path> folder;
  // Never changed once it is set here: SetTable fills a copy and swaps the pointer, so a
  // configuration handed out earlier keeps the map it was given.
  std::shared_ptr<const localization_detail::TableOverrides> overrides;
  std::function<std::string(std::string_view)> npcSkinName;
  std::vector<Language> raising;  // languages of the change events being raised, innermost last
  // Starts at 1 while the container's loadedGeneration_ starts at 0, so the two differ until a
  // first load.
  std::atomic<std::uint64_t> generation{1};

  lv::Event<Language> onLanguageChange;
  // The language last passed to SetSystemLanguage, Unknown before that. It is held apart from the
  // stored language, which GetCurrentLanguage reads through LocalizationHooks.
  Language currentLanguage = Language::Unknown;
};

// The state is made at its first use, so code that runs during static initialization can already
// reach it.
State& S() {
  static State state;
  return state;
}

// Call it after the new value is in place. In the other order, a load between the two steps would
// pair the old sources with the new number, and its tables would count as current from then on.
void Touch() { S().generation.fetch_add(1); }

// A subscriber that throws is logged; the other subscribers and the storing of the language go on.
LocalizationSystem::LanguageChangeHandler Guarded(LocalizationSystem::LanguageChangeHandler handler) {
  // The handler is moved into the wrapper, which therefore owns it for as long as the subscription
  // lives. An empty handler is caught as well: calling it throws std::bad_function_call.
  return [handler = std::move(handler)](Language language) {
    try {
      handler(language);
    } catch (const std::exception& e) {
      Debug::LogError("A language-change handler failed for " + LanguageName(language) + ": " + e.what());
    } catch (...) {
      Debug::LogError("A language-change handler failed for " + LanguageName(language) + ": unknown exception");
    }
  };
}

// Marks a language as the one being raised for the lifetime of the scope. The mutex is held only
// for the push and the pop, not in between, because the handlers look texts up and those lookups
// lock it. With a change to B raised inside a handler for A the list is [A, B]: lookups read B,
// and A again once the inner scope ends.
class RaisingScope {
 public:
  explicit RaisingScope(Language language) {
    std::lock_guard lock(S().mutex);
    S().raising.push_back(language);
  }
  ~RaisingScope() {
    std::lock_guard lock(S().mutex);
    // ResetForTests may empty the list while a scope is open, and pop_back on an empty vector is
    // undefined.
    if (!S().raising.empty()) S().raising.pop_back();
  }
  // A copy would pop a second entry for a single push.
  RaisingScope(const RaisingScope&) = delete;
  RaisingScope& operator=(const RaisingScope&) = delete;
};

// The caller holds the mutex. The folder is taken from `s` and not from AssetFolder(), which would
// lock the mutex again. Each call makes a new source.
std::shared_ptr<ILocalizationTextAssets> FolderAssetsLocked(const State& s) {
  return std::make_shared<FolderTextAssets>(s.folder ? *s.folder : LocalizationSystem::SourceTreeAssetFolder());
}

// Two texts A and B give "A, B" on one line, otherwise "- A" and "- B" on lines of their own. A
// single text gets no dash in either form, and an empty list gives "".
std::string JoinQuestLog(const std::vector<std::string>& texts, bool limitToOneLine) {
  if (texts.empty()) return {};
  if (limitToOneLine) return lv::Join(", ", texts);
  if (texts.size() == 1) return texts.front();
  std::string text = "- " + texts.front();
  for (std::size_t i = 1; i < texts.size(); ++i) text += "\n- " + texts[i];
  return text;
}

}  // namespace

// ---- configuration seen by the container ----

namespace localization_detail {

// Takes sources, overrides and number under one lock so that they belong together. If a setter has
// stored its value but not yet raised the number, the new sources come with the old number; that
// costs one more load but never leaves old tables in use.
TableConfiguration CurrentTableConfiguration() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  TableConfiguration config;
  config.assets = s.tableAssets ? s.tableAssets : FolderAssetsLocked(s);
  config.overrides = s.overrides;
  config.generation = s.generation.load();
  return config;
}

// Needs no lock, which keeps the check for stale tables cheap enough for each lookup.
std::uint64_t TableGeneration() { return S().generation.load(); }

// While the handlers run, the new language is not stored yet, so the stored one would still name
// the old tables. The innermost event counts.
Language TableLanguage() {
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.raising.empty()) return s.raising.back();
  }
  // Outside the block above, so that the settings hook behind GetCurrentLanguage runs without the
  // mutex.
  return LocalizationSystem::GetCurrentLanguage();
}

// Subscribes directly, unlike AddEventOnLanguageChange, which makes the container first and would
// thus ask for it while it is still being constructed.
lv::Connection SubscribeContainer(std::function<void(Language)> handler) {
  return S().onLanguageChange.Add(Guarded(std::move(handler)));
}

// Makes the one-key lookups callable from texts: "{LocalizationSystem.GetItemName:apple}" ends in
// GetItemName("apple"). Register replaces an entry of the same name, so a second call leaves the
// same set.
void RegisterBuiltInTokens() {
  using Lookup = std::string (*)(std::string_view);
  struct Named {
    const char* name;
    Lookup lookup;
  };
  // The strings are what the table files write, so renaming a function must leave its string as it
  // is, odd spellings included. Only functions that take a single key fit the Lookup type; GetText
  // and GetProfileLocalized, with their second parameter, do not.
  static constexpr Named kLookups[] = {
      {"GetItemName", &LocalizationSystem::GetItemName},
      {"GetItemDescription", &LocalizationSystem::GetItemDescription},
      {"GetQuestTitle", &LocalizationSystem::GetQuestTitle},
      {"GetWeddingDialog", &LocalizationSystem::GetWeddingDialog},
      {"GetQuestDialog", &LocalizationSystem::GetQuestDialog},
      {"GetAchievementTitle", &LocalizationSystem::GetAchievementTitle},
      {"GetAchievementDescription", &LocalizationSystem::GetAchievementDescription},
      {"GetTrophyName", &LocalizationSystem::GetTrophyName},
      {"GetNpcName", &LocalizationSystem::GetNpcName},
      {"GetNpcFirstDialog", &LocalizationSystem::GetNpcFirstDialog},
      {"GetNpcCharmingDialog", &LocalizationSystem::GetNpcCharmingDialog},
      {"GetNpcGreetingDialog", &LocalizationSystem::GetNpcGreetingDialog},
      {"GetNpcTalk", &LocalizationSystem::GetNpcTalk},
      {"GetNpcPosition", &LocalizationSystem::GetNpcPosition},
      {"GetNpcLike", &LocalizationSystem::GetNpcLike},
      {"GetNpcDislike", &LocalizationSystem::GetNpcDislike},
      {"GetNpcPersonalRecord", &LocalizationSystem::GetNpcPersonalRecord},
      {"GetNpcDescription", &LocalizationSystem::GetNpcDescription},
      {"GetNpcSkinName", &LocalizationSystem::GetNpcSkinName},
      {"GetTarotTitle", &LocalizationSystem::GetTarotTitle},
      {"GetTarotDescription", &LocalizationSystem::GetTarotDescription},
      {"GetTarotPrediction", &LocalizationSystem::GetTarotPrediction},
      {"GetSkillEffectTitleAndDescription", &LocalizationSystem::GetSkillEffectTitleAndDescription},
      {"GetTooltip", &LocalizationSystem::GetTooltip},
      {"GetWorkBoardLocalized", &LocalizationSystem::GetWorkBoardLocalized},
      {"GetPartyGameLocalized", &LocalizationSystem::GetPartyGameLocalized},
      {"GetKKRQuickChat", &LocalizationSystem::GetKKRQuickChat},
      {"GetKKRLocalized", &LocalizationSystem::GetKKRLocalized},
      {"GetBoardGameGeneralLocalized", &LocalizationSystem::GetBoardGameGeneralLocalized},
      {"GetSpyfallLocalized", &LocalizationSystem::GetSpyfallLocalized},
      {"GetArcadeGameLocalized", &LocalizationSystem::GetArcadeGameLocalized},
      {"GetCircusTaoKaiLocalized", &LocalizationSystem::GetCircusTaoKaiLocalized},
      {"GetMeowVsBooLocalized", &LocalizationSystem::GetMeowVsBooLocalized},
      {"GetHitTheDuckLocalized", &LocalizationSystem::GetHitTheDuckLocalized},
      {"GetBunnyHitLocalized", &LocalizationSystem::GetBunnyHitLocalized},
      {"GetTossTheGooseLocalize", &LocalizationSystem::GetTossTheGooseLocalize},
      {"GetGoldFishScoopingLocaized", &LocalizationSystem::GetGoldFishScoopingLocaized},
      {"GetLeaderBoardName", &LocalizationSystem::GetLeaderBoardName},
      {"GetLeaderBoardDescription", &LocalizationSystem::GetLeaderBoardDescription},
      {"GetStoreItemName", &LocalizationSystem::GetStoreItemName},
      {"GetStoreItemDescription", &LocalizationSystem::GetStoreItemDescription},
      {"GetStoreItemDetail", &LocalizationSystem::GetStoreItemDetail},
      {"GetShopTitle", &LocalizationSystem::GetShopTitle},
      {"GetVipSkillDescription", &LocalizationSystem::GetVipSkillDescription},
      {"GetGiftBoxDescription", &LocalizationSystem::GetGiftBoxDescription},
      {"GetTutorialMessage", &LocalizationSystem::GetTutorialMessage},
      {"GetMissionTitle", &LocalizationSystem::GetMissionTitle},
      {"GetMissionDescription", &LocalizationSystem::GetMissionDescription},
      {"GetMTFLocalized", &LocalizationSystem::GetMTFLocalized},
      {"GetStickerBookNameLocalized", &LocalizationSystem::GetStickerBookNameLocalized},
      {"GetStickerBookDescriptionLocalized", &LocalizationSystem::GetStickerBookDescriptionLocalized},
      {"GetStickerBookImageAndPieceLocalized", &LocalizationSystem::GetStickerBookImageAndPieceLocalized},
  };
  constexpr const char* kOwner = "LocalizationSystem";
  for (const Named& named : kLookups) {
    const Lookup lookup = named.lookup;
    // The 1 is the argument count the registry holds for the function, and arguments.at(0) relies
    // on it. The result is always a value, so a key that is not in the table puts its bracketed
    // key into the text and does not make the token fail.
    LocalizationTokenRegistry::Register(
        kOwner, named.name, 1, [lookup](const std::vector<std::string>& arguments) -> std::optional<std::string> {
          return lookup(arguments.at(0));
        });
  }
  using LanguageGetter = Language (*)();
  // These take no argument and give the language's name as text. The next and previous ones count
  // from the language last set, the current one is the stored language.
  const std::pair<const char*, LanguageGetter> kLanguages[] = {
      {"GetCurrentLanguage", &LocalizationSystem::GetCurrentLanguage},
      {"GetNextSupportedLanguage", &LocalizationSystem::GetNextSupportedLanguage},
      {"GetPreviousSupportedLanguage", &LocalizationSystem::GetPreviousSupportedLanguage},
  };
  for (const auto& [name, getter] : kLanguages) {
    const LanguageGetter get = getter;
    LocalizationTokenRegistry::Register(
        kOwner, name, 0,
        [get](const std::vector<std::string>&) -> std::optional<std::string> { return LanguageName(get()); });
  }
}

}  // namespace localization_detail

// ---- language ----

Language LocalizationSystem::GetCurrentLanguage() { return LocalizationHooks::GetLanguage(); }

// Compares with the language last set, not with the stored one; setting the same language again
// neither raises the event nor stores anything.
void LocalizationSystem::SetSystemLanguage(Language newLanguage) {
  State& s = S();
  if (newLanguage == s.currentLanguage) return;
  // Set before the event so that a handler asking for the next or previous language counts from
  // the new one, and a handler that sets the same language again returns at once instead of
  // recursing.
  s.currentLanguage = newLanguage;
  {
    RaisingScope raising(newLanguage);
    s.onLanguageChange.Invoke(newLanguage);
  }
  // Stored only after all handlers have run. When storing fails, the event has already been raised
  // and currentLanguage keeps the new value; the failure is only logged.
  if (!LocalizationHooks::StoreLanguage(newLanguage)) {
    Debug::LogError("The language " + LanguageName(newLanguage) +
                    " is not stored: no settings store is installed (LocalizationHooks::SetLanguageSetter)");
  }
}

// The position in supportLanguages, or -1 for a language that is not in it; the two functions
// below must allow for the -1.
int LocalizationSystem::GetLanguageIndex(Language language) {
  const auto it = std::find(supportLanguages.begin(), supportLanguages.end(), language);
  return it == supportLanguages.end() ? -1 : static_cast<int>(it - supportLanguages.begin());
}

Language LocalizationSystem::GetNextSupportedLanguage() {
  const int count = static_cast<int>(supportLanguages.size());
  const int index = GetLanguageIndex(S().currentLanguage);
  // Wraps at the end: with three languages, index 2 gives (2 + 1) % 3 = 0. An unsupported language
  // has index -1 and so gives the first one.
  return supportLanguages[static_cast<std::size_t>((index + 1) % count)];
}

Language LocalizationSystem::GetPreviousSupportedLanguage() {
  const int count = static_cast<int>(supportLanguages.size());
  const int index = GetLanguageIndex(S().currentLanguage);
  // Without this line an unsupported language would give (-1 - 1 + 3) % 3 = 1 with three
  // languages, which is not the last one.
  if (index < 0) return supportLanguages.back();
  // The count is added because % keeps the sign in C++: for index 0, -1 % 3 is -1, which would
  // become a huge index, while (0 - 1 + 3) % 3 = 2 wraps to the last language.
  return supportLanguages[static_cast<std::size_t>((index - 1 + count) % count)];
}

lv::Connection LocalizationSystem::AddEventOnLanguageChange(LanguageChangeHandler callback) {
  // The container subscribes when it is made: making it first lets it reload the tables before
  // any other subscriber reads them.
  (void)LocalizationDataContainer::Instance();
  return S().onLanguageChange.Add(Guarded(std::move(callback)));
}

void LocalizationSystem::RemoveEventOnLanguageChange(lv::Connection& subscription) { subscription.Disconnect(); }

// ---- lookups ----

std::string LocalizationSystem::Lookup(LocalizationType kind, std::string_view key, std::string_view suffix) {
  // Checked before the suffix is added; otherwise an empty key would be looked up as "_desc" and
  // shown as "[_desc]".
  if (key.empty()) return {};
  LocalizationDataContainer& container = LocalizationDataContainer::Instance();
  if (suffix.empty()) return container.GetLocalizedTextByTypeAndKey(kind, key, true);
  std::string decorated(key);
  // "sword" with "_desc" is looked up as "sword_desc", and when the table lacks it, the text shown
  // is "[sword_desc]", suffix included.
  decorated += suffix;
  return container.GetLocalizedTextByTypeAndKey(kind, decorated, true);
}

// Calls the container itself because Lookup always shows a missing key in brackets, while here the
// caller decides.
std::string LocalizationSystem::GetText(std::string_view key, bool isShowInvalidKey) {
  if (key.empty()) return {};
  return LocalizationDataContainer::Instance().GetLocalizedTextByTypeAndKey(LocalizationType::Default, key,
                                                                            isShowInvalidKey);
}

// Gives the stored text with its tokens still in place, whereas GetText expands them.
bool LocalizationSystem::TryGetText(std::string_view key, std::string& text) {
  return LocalizationDataContainer::Instance().TryGetLocalizedTextByTypeAndKey(LocalizationType::Default, key, text);
}

std::string LocalizationSystem::GetProfileLocalized(std::string_view key, bool isShowInvalidKey) {
  if (key.empty()) return {};
  return LocalizationDataContainer::Instance().GetLocalizedTextByTypeAndKey(LocalizationType::Profile, key,
                                                                            isShowInvalidKey);
}

// When no key is found the list is ["-"], which JoinQuestLog returns as "-" in both forms; a kind
// without a table gives "".
std::string LocalizationSystem::GetQuestLog(const std::vector<std::string>& keys, bool limitToOneLine) {
  return JoinQuestLog(
      LocalizationDataContainer::Instance().GetLocalizedTextListByTypeAndKey(LocalizationType::QuestLog, keys),
      limitToOneLine);
}

// A name from the skin lookup goes before the NpcName table; an empty result falls through to the
// table.
std::string LocalizationSystem::GetNpcName(std::string_view key) {
  if (key.empty()) return {};
  std::function<std::string(std::string_view)> skinName;
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Copied so that it can be called after the lock ends: the function may itself look texts up,
    // which would lock the same mutex again.
    skinName = s.npcSkinName;
  }
  if (skinName) {
    std::string name = skinName(key);
    if (!name.empty()) return name;
  }
  return Lookup(LocalizationType::NpcName, key);
}

// An item without a detail text gives "" and not the bracketed key. The suffix is added here, not
// through Lookup's parameter, because the full key is also needed for the comparison: the result
// for "sword" is compared with the missing-key text of "sword_detail".
std::string LocalizationSystem::GetStoreItemDetail(std::string_view key) {
  if (key.empty()) return {};
  const std::string decorated = std::string(key) + "_detail";
  std::string text = Lookup(LocalizationType::Store, decorated);
  if (text == LocalizationHooks::MissingKeyText(decorated)) return {};
  return text;
}

// Defines one lookup: the table it reads and the suffix its keys carry there, "" for none.
#define LV_LOCALIZATION_LOOKUP(Name, Kind, Suffix) \
  std::string LocalizationSystem::Name(std::string_view key) { return Lookup(LocalizationType::Kind, key, Suffix); }

// A suffix separates several texts of one thing within one table: for the key "cup",
// GetLeaderBoardName reads "cup_name" and GetLeaderBoardDescription reads "cup_desc", both from
// Leaderboard. A name here must also stand in the token list above if texts are to call it.
LV_LOCALIZATION_LOOKUP(GetItemName, ItemName, "")
LV_LOCALIZATION_LOOKUP(GetItemDescription, ItemDescription, "")
LV_LOCALIZATION_LOOKUP(GetQuestTitle, QuestTitle, "")
LV_LOCALIZATION_LOOKUP(GetWeddingDialog, WeddingDialog, "")
LV_LOCALIZATION_LOOKUP(GetQuestDialog, QuestDialog, "")
LV_LOCALIZATION_LOOKUP(GetAchievementTitle, AchievementTitle, "")
LV_LOCALIZATION_LOOKUP(GetAchievementDescription, AchievementDescription, "")
LV_LOCALIZATION_LOOKUP(GetTrophyName, TrophyTitle, "")
LV_LOCALIZATION_LOOKUP(GetNpcFirstDialog, NpcFirstDialog, "")
LV_LOCALIZATION_LOOKUP(GetNpcCharmingDialog, NpcCharming, "")
LV_LOCALIZATION_LOOKUP(GetNpcGreetingDialog, NpcGreeting, "")
LV_LOCALIZATION_LOOKUP(GetNpcTalk, NpcTalk, "")
LV_LOCALIZATION_LOOKUP(GetNpcPosition, NpcPosition, "")
LV_LOCALIZATION_LOOKUP(GetNpcLike, NpcLike, "")
LV_LOCALIZATION_LOOKUP(GetNpcDislike, NpcDislike, "")
LV_LOCALIZATION_LOOKUP(GetNpcPersonalRecord, NpcRecord, "")
LV_LOCALIZATION_LOOKUP(GetNpcDescription, NpcDescription, "")
LV_LOCALIZATION_LOOKUP(GetNpcSkinName, NpcSkin, "")
LV_LOCALIZATION_LOOKUP(GetTarotTitle, TarotTitle, "")
LV_LOCALIZATION_LOOKUP(GetTarotDescription, TarotDescription, "")
LV_LOCALIZATION_LOOKUP(GetTarotPrediction, TarotPrediction, "")
LV_LOCALIZATION_LOOKUP(GetSkillEffectTitleAndDescription, SkillEffect, "")
LV_LOCALIZATION_LOOKUP(GetTooltip, Tooltip, "")
LV_LOCALIZATION_LOOKUP(GetWorkBoardLocalized, WorkBoard, "")
LV_LOCALIZATION_LOOKUP(GetPartyGameLocalized, MiniGameLocalized, "")
LV_LOCALIZATION_LOOKUP(GetKKRQuickChat, KKRQuickChat, "")
LV_LOCALIZATION_LOOKUP(GetKKRLocalized, KKRLocalized, "")
LV_LOCALIZATION_LOOKUP(GetBoardGameGeneralLocalized, BoardGameGeneral, "")
LV_LOCALIZATION_LOOKUP(GetSpyfallLocalized, Spyfall, "")
LV_LOCALIZATION_LOOKUP(GetArcadeGameLocalized, ArcadeGame, "")
LV_LOCALIZATION_LOOKUP(GetCircusTaoKaiLocalized, CircusTaoKai, "")
LV_LOCALIZATION_LOOKUP(GetMeowVsBooLocalized, MeowVsBoo, "")
LV_LOCALIZATION_LOOKUP(GetHitTheDuckLocalized, HitTheDuck, "")
LV_LOCALIZATION_LOOKUP(GetBunnyHitLocalized, BunnyHit, "")
LV_LOCALIZATION_LOOKUP(GetTossTheGooseLocalize, TossTheGoose, "")
LV_LOCALIZATION_LOOKUP(GetGoldFishScoopingLocaized, FishScooping, "")
LV_LOCALIZATION_LOOKUP(GetLeaderBoardName, Leaderboard, "_name")
LV_LOCALIZATION_LOOKUP(GetLeaderBoardDescription, Leaderboard, "_desc")
LV_LOCALIZATION_LOOKUP(GetStoreItemName, Store, "")
LV_LOCALIZATION_LOOKUP(GetStoreItemDescription, Store, "_desc")
LV_LOCALIZATION_LOOKUP(GetShopTitle, Shop, "")
LV_LOCALIZATION_LOOKUP(GetVipSkillDescription, Vip, "")
LV_LOCALIZATION_LOOKUP(GetGiftBoxDescription, GiftBox, "")
LV_LOCALIZATION_LOOKUP(GetTutorialMessage, TutorialMainGame, "")
LV_LOCALIZATION_LOOKUP(GetMissionTitle, DailyMission, "_name")
LV_LOCALIZATION_LOOKUP(GetMissionDescription, DailyMission, "_desc")
LV_LOCALIZATION_LOOKUP(GetMTFLocalized, MTFLocalized, "")
LV_LOCALIZATION_LOOKUP(GetStickerBookNameLocalized, StickerBook, "_title")
LV_LOCALIZATION_LOOKUP(GetStickerBookDescriptionLocalized, StickerBook, "_desc")
LV_LOCALIZATION_LOOKUP(GetStickerBookImageAndPieceLocalized, StickerBook, "")

#undef LV_LOCALIZATION_LOOKUP

// ---- formatting ----

std::string LocalizationSystem::FormatOrKeep(std::string_view key, const std::string& text,
                                             std::span<const lv::FormatArg> args) {
  // A text that is not a valid format is shown unformatted, placeholders included, so that a
  // mistake in one translation does not reach the caller as an exception. Only FormatError is
  // caught; others pass through.
  try {
    return lv::FormatList(lv::CultureInfo::Current(), text, args);
  } catch (const lv::FormatError& error) {
    Debug::LogError("Localized text of \"" + std::string(key) + "\" is not a valid format: " + error.what());
    return text;
  }
}

// GetText has expanded the tokens before the arguments are filled in. A token it had to leave as
// written still has its braces at this point, and the formatter sees them.
std::string LocalizationSystem::GetTextFormatArgs(std::string_view key, std::span<const lv::FormatArg> args) {
  const std::string text = GetText(key);
  if (text.empty()) return text;
  return FormatOrKeep(key, text, args);
}

std::string LocalizationSystem::GetEventMenuLocalizedArgs(std::string_view key, std::span<const lv::FormatArg> args) {
  const std::string text = Lookup(LocalizationType::Event, key);
  if (text.empty()) return text;
  return FormatOrKeep(key, text, args);
}

std::string LocalizationSystem::GetNoticeTextFormatArgs(std::string_view key, std::span<const lv::FormatArg> args) {
  const std::string text = Lookup(LocalizationType::Notice, key);
  if (text.empty()) return text;
  // Stricter than FormatOrKeep: any standard exception ends in "", so a notice is never shown with
  // raw placeholders.
  try {
    return lv::FormatList(lv::CultureInfo::Current(), text, args);
  } catch (const std::exception& error) {
    Debug::LogError("Notice text of \"" + std::string(key) + "\" could not be formatted: " + error.what());
    return {};
  }
}

// ---- pre-load texts ----

LocalizationSystem::PreLoadTexts LocalizationSystem::GetPreLoadLocalizedDict() {
  // Reads and parses the file anew at each call. What prevents getting the texts of the language
  // is thrown as LocalizationError; single values of the wrong type are merely skipped.
  std::shared_ptr<ILocalizationTextAssets> assets;
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The pointer is copied under the lock and the file is read after it, so slow reading does not
    // hold up lookups on other threads.
    assets = s.preLoadAssets ? s.preLoadAssets : FolderAssetsLocked(s);
  }
  const std::string path(PreLoadLocalizationPath);
  std::optional<std::string> text;
  try {
    text = assets->LoadText(path);
  } catch (const std::exception& e) {
    throw LocalizationError("Pre-load texts " + path + " could not be read: " + e.what());
  }
  // No value means the file does not exist; a file that exists but cannot be read arrives as the
  // exception above.
  if (!text) throw LocalizationError("Pre-load texts " + path + " not found");

  // Optional so that it can be made inside the try block and still outlive it: `member` below
  // points into it until the texts are copied.
  std::optional<lv::json::Document> document;
  try {
    document.emplace(*text);
  } catch (const std::exception& e) {
    throw LocalizationError("Pre-load texts " + path + " are not valid JSON (" + e.what() + ")");
  }
  if (!document->Root().is_object()) {
    throw LocalizationError("Pre-load texts " + path + " are not a JSON object of languages");
  }
  // This name must match a member of the root object exactly. It comes from the stored language,
  // even while a change event is being raised.
  const std::string language = LanguageName(GetCurrentLanguage());
  const boost::json::value* member = document->Root().as_object().if_contains(language);
  if (member == nullptr || !member->is_object()) {
    throw LocalizationError("Pre-load texts " + path + " have no texts for " + language);
  }
  PreLoadTexts texts;
  std::size_t malformed = 0;
  for (const auto& entry : member->as_object()) {
    // {"ok": "OK", "n": 3} gives one text and a count of 1, reported after the loop in a single
    // warning rather than one per value.
    if (!entry.value().is_string()) {
      ++malformed;
      continue;
    }
    const boost::json::string& value = entry.value().as_string();
    // Key and value are copied, as the originals die with the document.
    texts.try_emplace(std::string(entry.key()), std::string(value.data(), value.size()));
  }
  if (malformed > 0) {
    Debug::LogWarning("Pre-load texts " + path + " of " + language + ": " + std::to_string(malformed) +
                      " values that are not texts skipped");
  }
  return texts;
}

// A key that is present with an empty text gives "", not the missing-key text.
std::string LocalizationSystem::GetPreText(const PreLoadTexts& texts, std::string_view key) {
  if (key.empty()) return {};
  const auto it = texts.find(key);
  if (it != texts.end()) return it->second;
  return LocalizationHooks::MissingKeyText(key);
}

// Tells an absent key from one whose text merely looks like the missing-key text, which GetPreText
// alone cannot.
bool LocalizationSystem::HasPreLoadKey(const PreLoadTexts& texts, std::string_view key) {
  return texts.find(key) != texts.end();
}

// ---- text elements ----

LocalizedTextUI* LocalizationSystem::GetLocalizedTextUI(lv::engine::GameObject* object) {
  if (object == nullptr) return nullptr;
  // Reuses the component already there, so binding an object repeatedly does not pile up
  // components.
  if (auto* existing = object->GetComponent<LocalizedTextUI>()) return existing;
  return object->AddComponent<LocalizedTextUI>();
}

namespace {

// The checks run in this order because an element that is null cannot be asked whether it is
// alive, nor a dead one for its object. Gives null after an error line, and the callers then do
// nothing.
LocalizedTextUI* ComponentOf(ITextTarget* textElement, std::string_view key) {
  if (textElement == nullptr || !textElement->IsAlive() || textElement->gameObject() == nullptr) {
    Debug::LogError("No text element to bind to \"" + std::string(key) + "\"");
    return nullptr;
  }
  LocalizedTextUI* component = LocalizationSystem::GetLocalizedTextUI(textElement->gameObject());
  // Only a component without a text element is given this one; one that already has an element
  // keeps it.
  if (component != nullptr && component->TextMesh() == nullptr) component->SetTextMesh(textElement);
  return component;
}

}  // namespace

void LocalizationSystem::SetLocalizedKey(ITextTarget* textElement, std::string_view key) {
  if (LocalizedTextUI* component = ComponentOf(textElement, key)) component->SetKey(key, {}, true);
}

void LocalizationSystem::SetLocalizedKeyWithArgument(ITextTarget* textElement, std::string_view key,
                                                     LocalizationFormatArgs args) {
  if (LocalizedTextUI* component = ComponentOf(textElement, key)) component->SetFormat(key, {}, true, std::move(args));
}

// Writes the text once and attaches no LocalizedTextUI, unlike the two functions above. With `cat`
// ":" a found text "Gold" is shown as "Gold:"; a key that is not found shows `rawText` plus ":",
// never a bracketed key. Tokens in the found text are not expanded.
void LocalizationSystem::TrySetTextLocalize(ITextTarget* textElement, std::string_view localizeKey,
                                            std::string_view rawText, std::string_view cat) {
  if (textElement == nullptr || !textElement->IsAlive()) {
    Debug::LogError("No text element to show \"" + std::string(localizeKey) + "\"");
    return;
  }
  std::string found;
  std::string text;
  // An empty key skips the lookup, which would otherwise log it as not found.
  if (!localizeKey.empty() && TryGetText(localizeKey, found)) {
    text = std::move(found);
  } else {
    text.assign(rawText);
  }
  text += cat;
  textElement->SetText(text);
}

// ---- where the texts come from ----

void LocalizationSystem::SetAssetFolder(std::filesystem::path folder) {
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Takes effect only where no source was set: SetTableAssets and SetPreLoadAssets each go
    // before the folder.
    s.folder = std::move(folder);
  }
  // Outside the block: the number may rise only once the new folder is in place.
  Touch();
}

std::filesystem::path LocalizationSystem::AssetFolder() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.folder ? *s.folder : SourceTreeAssetFolder();
}

std::filesystem::path LocalizationSystem::SourceTreeAssetFolder() {
  return SourceTree::Path("assets/localization");
}

// Null goes back to reading from the folder.
void LocalizationSystem::SetTableAssets(std::shared_ptr<ILocalizationTextAssets> assets) {
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.tableAssets = std::move(assets);
  }
  Touch();
}

// Does not raise the generation, since the container's tables do not come from this source and the
// pre-load texts are read afresh at each call.
void LocalizationSystem::SetPreLoadAssets(std::shared_ptr<ILocalizationTextAssets> assets) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.preLoadAssets = std::move(assets);
}

void LocalizationSystem::SetTable(Language language, Table table) {
  SetTable(language, LocalizationType::Default, std::move(table));
}

// Sets the whole table of one language and kind, replacing one set earlier for the same pair
// instead of merging their keys.
void LocalizationSystem::SetTable(Language language, LocalizationType kind, Table table) {
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Works on a copy of the map because the container may still be reading the current one
    // without the mutex. The copy is shallow: the other tables are shared through their pointers.
    auto overrides = s.overrides ? std::make_shared<localization_detail::TableOverrides>(*s.overrides)
                                 : std::make_shared<localization_detail::TableOverrides>();
    (*overrides)[{language, kind}] = std::make_shared<const LocalizationTable>(std::move(table));
    s.overrides = std::move(overrides);
  }
  Touch();
  // Lets code that knows only LocalizationHooks find the texts of the new table.
  InstallHooks();
}

// An empty function removes the lookup, and GetNpcName then reads the table alone.
void LocalizationSystem::SetNpcSkinNameLookup(std::function<std::string(std::string_view npcId)> lookup) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.npcSkinName = std::move(lookup);
}

bool LocalizationSystem::HasNpcSkinNameLookup() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return static_cast<bool>(s.npcSkinName);
}

void LocalizationSystem::InstallHooks() {
  // A lambda, since GetText has a second parameter and does not itself fit a hook that passes only
  // a key.
  LocalizationHooks::SetTextLookup([](std::string_view key) { return GetText(key); });
}

// Returns this state, the tokens, the container and the hook for lookups to their starting point.
// The language stored behind LocalizationHooks is not touched here.
void LocalizationSystem::ResetForTests() {
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    s.tableAssets.reset();
    s.preLoadAssets.reset();
    s.folder.reset();
    s.overrides.reset();
    s.npcSkinName = nullptr;
    s.raising.clear();
  }
  // After the block, as in the setters, so that tables loaded from the old sources count as stale.
  Touch();
  s.currentLanguage = Language::Unknown;
  // This also drops the container's own subscription, which is why the container is reset along
  // with it below.
  s.onLanguageChange.Clear();
  LocalizationTokenRegistry::ResetForTests();
  LocalizationDataContainer::ResetForTests();
  ITextTarget::SetAdapterFinder(nullptr);
  LocalizationHooks::SetTextLookup(nullptr);
}

// Lists the one hook that other code has to fill, with the check that tells whether it is filled
// and the action that empties it.
void LocalizationSystem::AddSlots(SlotList& list) {
  list.Add("`LocalizationSystem` NPC skin name", "localization",
           "`LocalizationSystem::SetNpcSkinNameLookup(&NpcSkinName);` (`NpcDataContainer::GetNpcNameBySkin` of "
           "`GetcharacterSkinId`)",
           &HasNpcSkinNameLookup, [] { SetNpcSkinNameLookup(nullptr); });
}

}  // namespace Lumaville

#pragma once
// LocalizationSystem: every text the player sees, by key, in Thai or English: one lookup per kind of
// text table, formatting, quest-log lists, the language change and its event, the pre-load texts of
// the splash, and the helpers that bind text elements to keys. The folders above ui call it
// directly; it installs core's text hook so that core reads the same tables.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/errors.hpp"
#include "base/event.hpp"
#include "base/format.hpp"
#include "engine/system_language.hpp"
#include "localization/localization_data_container.hpp"
#include "localization/localization_text_assets.hpp"
#include "localization/localization_type.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class SlotList;

class ITextTarget;
class LocalizedTextUI;

// Format arguments kept beyond the call that gave them (texts are copied into the arguments).
using LocalizationFormatArgs = std::vector<lv::FormatArg>;

template <class T>
lv::FormatArg MakeOwnedFormatArg(const T& value) {
  // A pointer may be null; an array of characters (a literal) never is and reads as a text below.
  if constexpr (std::is_pointer_v<T> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
    return value != nullptr ? lv::FormatArg(std::string(value)) : lv::FormatArg();
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return lv::FormatArg(std::string(std::string_view(value)));
  } else {
    return lv::FormatArg(value);
  }
}

template <class... Args>
LocalizationFormatArgs MakeFormatArgs(const Args&... args) {
  LocalizationFormatArgs list;
  list.reserve(sizeof...(Args));
  (list.push_back(MakeOwnedFormatArg(args)), ...);
  return list;
}

// A pre-load file that cannot be read, is not the expected JSON, or has no texts for the language.
class LocalizationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LocalizationSystem {
 public:
  using Language = lv::engine::SystemLanguage;
  using Table = LocalizationTable;
  using PreLoadTexts = std::unordered_map<std::string, std::string, LocalizationKeyHash, std::equal_to<>>;
  using LanguageChangeHandler = std::function<void(Language)>;

  // The languages the game offers, in order; a language's position is its language index.
  static inline const std::vector<Language> supportLanguages{Language::Thai, Language::English};
  // The address of the pre-load texts in the application package.
  static constexpr std::string_view PreLoadLocalizationPath = "PreLoadResources/PreLoadLocalization";

  // ---- language ----

  // The stored language of the settings (core's language hook). The lookups read the tables of
  // this language, or of the event's language while a change event is raised.
  static Language GetCurrentLanguage();
  // Changes the language: nothing when it equals the language last set in this run (Unknown
  // before the first call, so the first call always goes on); otherwise raises the change event
  // with it (the tables reload first, then every subscriber runs, in subscription order; a
  // subscriber that throws is logged and the others still run), then stores it in the settings
  // (core's language setter; an error line when none is installed).
  static void SetSystemLanguage(Language newLanguage);
  // The entry after / before the language last set in this run, wrapping round. Before any change
  // in the run the next language is the first entry (Thai) and the previous one the last (English).
  static Language GetNextSupportedLanguage();
  static Language GetPreviousSupportedLanguage();
  // The position of a language in supportLanguages, or -1.
  static int GetLanguageIndex(Language language);
  // Subscribes to the change event (the handler receives the new language); the subscription is
  // removed through the returned connection. Removing one that is not subscribed does nothing.
  static lv::Connection AddEventOnLanguageChange(LanguageChangeHandler callback);
  static void RemoveEventOnLanguageChange(lv::Connection& subscription);

  // ---- lookups ----
  // Each gives "" for an empty key; a key or table that is missing gives "[" + key + "]" (the bare
  // key where isShowInvalidKey is false); found texts have their tokens expanded.

  static std::string GetText(std::string_view key, bool isShowInvalidKey = true);
  // The stored text of the key in the default table, without token expansion: false when it is
  // missing (with the error line "Localization Key Not Found " + key when the table exists).
  static bool TryGetText(std::string_view key, std::string& text);
  static std::string GetProfileLocalized(std::string_view key, bool isShowInvalidKey = true);
  // The quest-log texts of the keys (each text once). One line: joined with ", ". Several lines:
  // one text as it is; two or more as "- a\n- b". No QuestLog table gives ""; keys none of which
  // is found give "-".
  static std::string GetQuestLog(const std::vector<std::string>& keys, bool limitToOneLine = false);

  static std::string GetItemName(std::string_view key);
  static std::string GetItemDescription(std::string_view key);
  static std::string GetQuestTitle(std::string_view key);
  static std::string GetWeddingDialog(std::string_view key);
  static std::string GetQuestDialog(std::string_view key);
  static std::string GetAchievementTitle(std::string_view key);
  static std::string GetAchievementDescription(std::string_view key);
  static std::string GetTrophyName(std::string_view key);
  // The NPC's display name: the name stored with its current skin in the current language (the
  // master data's hook, SetNpcSkinNameLookup), else the NpcName table's text of the NPC id.
  static std::string GetNpcName(std::string_view key);
  // No file fills these two tables: they give "[" + key + "]" unless a table is held in memory.
  static std::string GetNpcFirstDialog(std::string_view key);
  static std::string GetNpcCharmingDialog(std::string_view key);
  static std::string GetNpcGreetingDialog(std::string_view key);
  static std::string GetNpcTalk(std::string_view key);
  static std::string GetNpcPosition(std::string_view key);
  static std::string GetNpcLike(std::string_view key);
  static std::string GetNpcDislike(std::string_view key);
  static std::string GetNpcPersonalRecord(std::string_view key);
  static std::string GetNpcDescription(std::string_view key);
  static std::string GetNpcSkinName(std::string_view key);
  static std::string GetTarotTitle(std::string_view key);
  static std::string GetTarotDescription(std::string_view key);
  static std::string GetTarotPrediction(std::string_view key);
  static std::string GetSkillEffectTitleAndDescription(std::string_view key);
  static std::string GetTooltip(std::string_view key);
  static std::string GetWorkBoardLocalized(std::string_view key);  // job titles, key + "_des" descriptions
  static std::string GetPartyGameLocalized(std::string_view key);
  static std::string GetKKRQuickChat(std::string_view key);
  static std::string GetKKRLocalized(std::string_view key);
  static std::string GetBoardGameGeneralLocalized(std::string_view key);
  static std::string GetSpyfallLocalized(std::string_view key);
  static std::string GetArcadeGameLocalized(std::string_view key);
  static std::string GetCircusTaoKaiLocalized(std::string_view key);
  static std::string GetMeowVsBooLocalized(std::string_view key);
  static std::string GetHitTheDuckLocalized(std::string_view key);
  static std::string GetBunnyHitLocalized(std::string_view key);
  static std::string GetTossTheGooseLocalize(std::string_view key);
  static std::string GetGoldFishScoopingLocaized(std::string_view key);
  static std::string GetLeaderBoardName(std::string_view key);         // key + "_name"
  static std::string GetLeaderBoardDescription(std::string_view key);  // key + "_desc"
  static std::string GetStoreItemName(std::string_view key);
  static std::string GetStoreItemDescription(std::string_view key);  // key + "_desc"
  // key + "_detail"; a missing detail gives "" instead of the bracketed key.
  static std::string GetStoreItemDetail(std::string_view key);
  static std::string GetShopTitle(std::string_view key);
  static std::string GetVipSkillDescription(std::string_view key);
  static std::string GetGiftBoxDescription(std::string_view key);
  static std::string GetTutorialMessage(std::string_view key);
  static std::string GetMissionTitle(std::string_view key);        // key + "_name"
  static std::string GetMissionDescription(std::string_view key);  // key + "_desc"
  static std::string GetMTFLocalized(std::string_view key);
  static std::string GetStickerBookNameLocalized(std::string_view key);         // key + "_title"
  static std::string GetStickerBookDescriptionLocalized(std::string_view key);  // key + "_desc"
  static std::string GetStickerBookImageAndPieceLocalized(std::string_view key);

  // ---- formatting ----
  // The text used as a composite format pattern ("{0}", "{1:N0}", doubled braces for a brace). An
  // empty text is returned as it is; a missing key gives "[key]". A text that does not fit the
  // arguments is logged and returned unformatted (GetNoticeTextFormat gives "" then).

  template <typename... Args>
  static std::string GetTextFormat(std::string_view key, const Args&... args) {
    const lv::FormatArg list[] = {lv::FormatArg(args)..., lv::FormatArg()};
    return GetTextFormatArgs(key, std::span<const lv::FormatArg>(list, sizeof...(Args)));
  }
  template <typename... Args>
  static std::string GetNoticeTextFormat(std::string_view key, const Args&... args) {
    const lv::FormatArg list[] = {lv::FormatArg(args)..., lv::FormatArg()};
    return GetNoticeTextFormatArgs(key, std::span<const lv::FormatArg>(list, sizeof...(Args)));
  }
  template <typename... Args>
  static std::string GetEventMenuLocalized(std::string_view key, const Args&... args) {
    const lv::FormatArg list[] = {lv::FormatArg(args)..., lv::FormatArg()};
    return GetEventMenuLocalizedArgs(key, std::span<const lv::FormatArg>(list, sizeof...(Args)));
  }
  static std::string GetTextFormatArgs(std::string_view key, std::span<const lv::FormatArg> args);
  static std::string GetNoticeTextFormatArgs(std::string_view key, std::span<const lv::FormatArg> args);
  static std::string GetEventMenuLocalizedArgs(std::string_view key, std::span<const lv::FormatArg> args);
  // `text` formatted with the arguments; a text that does not fit them is logged (naming `key`)
  // and returned unformatted.
  static std::string FormatOrKeep(std::string_view key, const std::string& text, std::span<const lv::FormatArg> args);

  // ---- pre-load texts ----

  // The key/text map of the stored language from the pre-load file. Throws LocalizationError when
  // the file is missing or unreadable, is not a JSON object, or has no member for the language.
  static PreLoadTexts GetPreLoadLocalizedDict();
  // The text of the key, or "[" + key + "]" when the map lacks it ("" for an empty key).
  static std::string GetPreText(const PreLoadTexts& texts, std::string_view key);
  static bool HasPreLoadKey(const PreLoadTexts& texts, std::string_view key);
  template <typename... Args>
  static std::string GetPreTextFormat(const PreLoadTexts& texts, std::string_view key, const Args&... args) {
    const lv::FormatArg list[] = {lv::FormatArg(args)..., lv::FormatArg()};
    return FormatOrKeep(key, GetPreText(texts, key), std::span<const lv::FormatArg>(list, sizeof...(Args)));
  }

  // ---- text elements ----

  // The LocalizedTextUI of the object; one is added when it has none (null for a null object).
  static LocalizedTextUI* GetLocalizedTextUI(lv::engine::GameObject* object);
  // Binds the element to the key (SetKey with an empty suffix, refreshed now).
  static void SetLocalizedKey(ITextTarget* textElement, std::string_view key);
  // Binds the element to the key with format arguments (SetFormat, refreshed now).
  static void SetLocalizedKeyWithArgument(ITextTarget* textElement, std::string_view key, LocalizationFormatArgs args);
  template <typename... Args>
  requires(sizeof...(Args) != 1 || (!std::is_same_v<std::remove_cvref_t<Args>, LocalizationFormatArgs> &&
                                    ...)) static void SetLocalizedKeyWithArgument(ITextTarget* textElement,
                                                                                  std::string_view key,
                                                                                  const Args&... args) {
    SetLocalizedKeyWithArgument(textElement, key, MakeFormatArgs(args...));
  }
  // Shows the default table's stored text of localizeKey (unexpanded) followed by cat when the key
  // is not empty and found; otherwise rawText followed by cat.
  static void TrySetTextLocalize(ITextTarget* textElement, std::string_view localizeKey, std::string_view rawText,
                                 std::string_view cat = {});

  // ---- where the texts come from ----

  // The folder the default asset source reads the table files and the pre-load file from: the
  // client's setting (its data folder's localization files). Until one is set:
  // SourceTreeAssetFolder(). Takes effect at the next lookup.
  static void SetAssetFolder(std::filesystem::path folder);
  static std::filesystem::path AssetFolder();
  // assets/localization of the source tree this library was built from.
  static std::filesystem::path SourceTreeAssetFolder();
  // The source of the table files (the content system's text assets); null goes back to a
  // FolderTextAssets on AssetFolder(). Takes effect at the next lookup.
  static void SetTableAssets(std::shared_ptr<ILocalizationTextAssets> assets);
  // The source of the pre-load file; null goes back to a FolderTextAssets on AssetFolder().
  static void SetPreLoadAssets(std::shared_ptr<ILocalizationTextAssets> assets);
  // Holds a table in memory in place of its file (tests and tools); the two-argument form sets
  // the default table. Installs the hooks. Takes effect at the next lookup.
  static void SetTable(Language language, Table table);
  static void SetTable(Language language, LocalizationType kind, Table table);
  // How GetNpcName reads the display name of an NPC's current skin in the current language
  // (installed by the master data; "" for none).
  static void SetNpcSkinNameLookup(std::function<std::string(std::string_view npcId)> lookup);
  static bool HasNpcSkinNameLookup();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  // Points core's text hook at GetText.
  static void InstallHooks();
  // Back to the state of a new run: no tables, sources, subscribers or hooks of the text lookup;
  // the language last set is Unknown again (tests).
  static void ResetForTests();

 private:
  static std::string Lookup(LocalizationType kind, std::string_view key, std::string_view suffix = {});
};

}  // namespace Lumaville

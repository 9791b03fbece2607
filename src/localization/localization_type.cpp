/*
 * Turns table kinds and languages into text by using their numbers as positions in two constant
 * name arrays. LocalizationTablePath builds on LanguageName to fill a file's path pattern, so a
 * language's spelling here decides which table file is asked for. Numbers outside the arrays come
 * back as decimal text rather than as an error.
 */
#include "localization/localization_type.hpp"

#include <string_view>

namespace Lumaville {
namespace {

// Order matters: each name sits at its enum number, so "Tooltip" is at 25. A name left out would
// shift the later ones and leave an empty last entry without a compile error.
constexpr std::array<std::string_view, kLocalizationTypeCount> kTypeNames{
    "Default",
    "ItemName",
    "ItemDescription",
    "QuestTitle",
    "QuestLog",
    "QuestDialog",
    "NpcName",
    "NpcFirstDialog",
    "NpcCharming",
    "NpcGreeting",
    "NpcTalk",
    "NpcPosition",
    "NpcRecord",
    "NpcLike",
    "NpcDislike",
    "NpcDescription",
    "NpcSkin",
    "WorkBoard",
    "SkillEffect",
    "AchievementTitle",
    "AchievementDescription",
    "TrophyTitle",
    "TarotTitle",
    "TarotDescription",
    "TarotPrediction",
    "Tooltip",
    "MiniGameLocalized",
    "Leaderboard",
    "Store",
    "KKRQuickChat",
    "KKRLocalized",
    "Shop",
    "Vip",
    "GiftBox",
    "BoardGameGeneral",
    "Spyfall",
    "ArcadeGame",
    "MeowVsBoo",
    "CircusTaoKai",
    "HitTheDuck",
    "FishScooping",
    "BunnyHit",
    "TossTheGoose",
    "TutorialMainGame",
    "Manual",
    "DailyMission",
    "WeddingDialog",
    "Notice",
    "Event",
    "MTFLocalized",
    "StickerBook",
    "Profile",
};

// The platform's language members in number order (0 to 42).
constexpr std::array<std::string_view, 43> kLanguageNames{
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};

}  // namespace

std::string LocalizationTypeName(LocalizationType kind) {
  const auto index = static_cast<std::int32_t>(kind);
  // The sign is tested before the cast to an unsigned size; 52 gives "52" and -1 gives "-1".
  if (index >= 0 && static_cast<std::size_t>(index) < kTypeNames.size()) return std::string(kTypeNames[index]);
  return std::to_string(index);
}

std::string LocalizationTablePath(const LocalizationTableFile& file, lv::engine::SystemLanguage language) {
  const std::string_view pattern = file.pathPattern;
  const std::size_t at = pattern.find("{0}");
  // A pattern without the placeholder names the same file for every language.
  if (at == std::string_view::npos) return std::string(pattern);
  std::string path(pattern.substr(0, at));
  path += LanguageName(language);
  // Skips the three characters of "{0}": found at 18 in
  // "Data/Localization/{0}ShopTitleLocalizationData", so the rest starts at 21. Only the first
  // placeholder is replaced.
  path += pattern.substr(at + 3);
  return path;
}

std::string LanguageName(lv::engine::SystemLanguage language) {
  const auto index = static_cast<std::int32_t>(language);
  // Number 10 gives "English"; 43, one past "Unknown", gives "43", which would then appear in a
  // table path.
  if (index >= 0 && static_cast<std::size_t>(index) < kLanguageNames.size()) {
    return std::string(kLanguageNames[index]);
  }
  return std::to_string(index);
}

}  // namespace Lumaville

#pragma once
// The kinds of text tables (one JSON file per kind and language) and the names of the languages as
// the table files and the pre-load texts spell them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/system_language.hpp"

namespace Lumaville {

// The kind of a text table; the numbers are the ones stored in data and templates.
enum class LocalizationType : std::int32_t {
  Default = 0,
  ItemName = 1,
  ItemDescription = 2,
  QuestTitle = 3,
  QuestLog = 4,
  QuestDialog = 5,
  NpcName = 6,
  NpcFirstDialog = 7,
  NpcCharming = 8,
  NpcGreeting = 9,
  NpcTalk = 10,
  NpcPosition = 11,
  NpcRecord = 12,
  NpcLike = 13,
  NpcDislike = 14,
  NpcDescription = 15,
  NpcSkin = 16,
  WorkBoard = 17,
  SkillEffect = 18,
  AchievementTitle = 19,
  AchievementDescription = 20,
  TrophyTitle = 21,
  TarotTitle = 22,
  TarotDescription = 23,
  TarotPrediction = 24,
  Tooltip = 25,
  MiniGameLocalized = 26,
  Leaderboard = 27,
  Store = 28,
  KKRQuickChat = 29,
  KKRLocalized = 30,
  Shop = 31,
  Vip = 32,
  GiftBox = 33,
  BoardGameGeneral = 34,
  Spyfall = 35,
  ArcadeGame = 36,
  MeowVsBoo = 37,
  CircusTaoKai = 38,
  HitTheDuck = 39,
  FishScooping = 40,
  BunnyHit = 41,
  TossTheGoose = 42,
  TutorialMainGame = 43,
  Manual = 44,
  DailyMission = 45,
  WeddingDialog = 46,
  Notice = 47,
  Event = 48,
  MTFLocalized = 49,
  StickerBook = 50,
  Profile = 51,
};

// One past the largest kind: the size of a per-kind array.
inline constexpr std::size_t kLocalizationTypeCount = 52;

// The member name of a kind ("ItemName"), or its number as text for a value without a name.
std::string LocalizationTypeName(LocalizationType kind);

// One table file: the kind it fills and its path pattern, {0} standing for the language name.
struct LocalizationTableFile {
  LocalizationType kind;
  std::string_view pathPattern;
};

// The 50 table files in the order they are loaded. NpcFirstDialog and NpcCharming have no file:
// those two tables are always absent.
inline constexpr std::array<LocalizationTableFile, 50> kLocalizationTableFiles{{
    {LocalizationType::Default, "Data/Localization/{0}LocalizationData"},
    {LocalizationType::ItemName, "Data/Localization/{0}ItemNameLocalizationData"},
    {LocalizationType::ItemDescription, "Data/Localization/{0}ItemDescriptionLocalizationData"},
    {LocalizationType::QuestTitle, "Data/Localization/{0}QuestTitleLocalizationData"},
    {LocalizationType::QuestLog, "Data/Localization/{0}QuestLogLocalizationData"},
    {LocalizationType::QuestDialog, "Data/Localization/{0}QuestDialogLocalizationData"},
    {LocalizationType::DailyMission, "Data/Localization/{0}DailyMissionLocalizationData"},
    {LocalizationType::NpcName, "Data/Localization/{0}NpcNameLocalizationData"},
    {LocalizationType::NpcTalk, "Data/Localization/{0}NpcTalkLocalizationData"},
    {LocalizationType::NpcGreeting, "Data/Localization/{0}NpcGreetingDialogLocalizationData"},
    {LocalizationType::NpcLike, "Data/Localization/{0}NpcLikeLocalizationData"},
    {LocalizationType::NpcDislike, "Data/Localization/{0}NpcDislikeLocalizationData"},
    {LocalizationType::NpcPosition, "Data/Localization/{0}NpcPositionLocalizationData"},
    {LocalizationType::NpcRecord, "Data/Localization/{0}NpcRecordLocalizationData"},
    {LocalizationType::NpcDescription, "Data/Localization/{0}NpcDescriptionLocalizationData"},
    {LocalizationType::NpcSkin, "Data/Localization/{0}NpcSkinLocalizationData"},
    {LocalizationType::WorkBoard, "Data/Localization/{0}WorkBoardLocalizationData"},
    {LocalizationType::SkillEffect, "Data/Localization/{0}SkillEffectLocalizationData"},
    {LocalizationType::AchievementTitle, "Data/Localization/{0}AchievementTitleLocalizationData"},
    {LocalizationType::AchievementDescription, "Data/Localization/{0}AchievementDescriptionLocalizationData"},
    {LocalizationType::TrophyTitle, "Data/Localization/{0}TrophyNameLocalizationData"},
    {LocalizationType::Leaderboard, "Data/Localization/{0}LeaderboardLocalizationData"},
    {LocalizationType::TarotTitle, "Data/Localization/{0}TarotTitleLocalizationData"},
    {LocalizationType::TarotDescription, "Data/Localization/{0}TarotDescriptionLocalizationData"},
    {LocalizationType::TarotPrediction, "Data/Localization/{0}TarotPredictionLocalizationData"},
    {LocalizationType::Tooltip, "Data/Localization/{0}ToolTipLocalizationData"},
    {LocalizationType::TutorialMainGame, "Data/Localization/{0}TutorialLocalizationData"},
    {LocalizationType::MiniGameLocalized, "Data/Localization/{0}MiniGameLocalizationData"},
    {LocalizationType::KKRQuickChat, "Data/Localization/{0}KKRChatWeelLocalizationData"},
    {LocalizationType::KKRLocalized, "Data/Localization/{0}KKRLocalizationData"},
    {LocalizationType::Store, "Data/Localization/{0}CashShopLocalizationData"},
    {LocalizationType::Shop, "Data/Localization/{0}ShopTitleLocalizationData"},
    {LocalizationType::Vip, "Data/Localization/{0}VipSkillDescriptionLocalizationData"},
    {LocalizationType::GiftBox, "Data/Localization/{0}GiftBoxLocalizationData"},
    {LocalizationType::BoardGameGeneral, "Data/Localization/{0}BoardGameLocalizationData"},
    {LocalizationType::Spyfall, "Data/Localization/{0}SpyfallLocalizationData"},
    {LocalizationType::ArcadeGame, "Data/Localization/{0}ArcadeGameLocalizationData"},
    {LocalizationType::MeowVsBoo, "Data/Localization/{0}MeowVsBooLocalizationData"},
    {LocalizationType::CircusTaoKai, "Data/Localization/{0}CircusTaoKaiLocalizationData"},
    {LocalizationType::HitTheDuck, "Data/Localization/{0}HitTheDuckLocalizationData"},
    {LocalizationType::FishScooping, "Data/Localization/{0}FishyScoopingLocalizationData"},
    {LocalizationType::BunnyHit, "Data/Localization/{0}BunnyHitLocalizationData"},
    {LocalizationType::TossTheGoose, "Data/Localization/{0}TossTheGooseLocalizationData"},
    {LocalizationType::Manual, "Data/Localization/{0}ManualLocalizationData"},
    {LocalizationType::WeddingDialog, "Data/Localization/{0}WeddingLocalizationData"},
    {LocalizationType::Notice, "Data/Localization/{0}NoticeLocalizationData"},
    {LocalizationType::Event, "Data/Localization/{0}EventLocalizationData"},
    {LocalizationType::MTFLocalized, "Data/Localization/{0}MTFLocalizationData"},
    {LocalizationType::StickerBook, "Data/Localization/{0}StickerBookLocalizationData"},
    {LocalizationType::Profile, "Data/Localization/{0}ProfileLocalizationData"},
}};

// The address of a table file for a language: the pattern with {0} replaced by the language name
// ("Data/Localization/EnglishItemNameLocalizationData").
std::string LocalizationTablePath(const LocalizationTableFile& file, lv::engine::SystemLanguage language);

// The member name of a language ("Thai", "English"), the text form the table files and the
// pre-load texts use; its number as text for a value without a name.
std::string LanguageName(lv::engine::SystemLanguage language);

}  // namespace Lumaville

#pragma once
// InGameColorConst: the game's named colours and the two colour tables of the profile screen,
// loaded once from content (the data asset "InGameColor", the text tables "ProfileSkinColorData"
// and "ProfileColor") when the game database first loads its player tables. Every colour is empty
// (0, 0, 0, 0) and both tables are empty until then. Main thread only.
#include <string>
#include <string_view>

#include "base/json/ordered_map.hpp"
#include "content/in_game_color_data.hpp"
#include "data/records/detail_image_type.hpp"
#include "engine/math.hpp"
#include "engine/tasks.hpp"

namespace Lumaville::InGameColor {

class InGameColorConst {
 public:
  InGameColorConst() = delete;

  static constexpr std::string_view InGameColorAddress = "InGameColor";
  static constexpr std::string_view ProfileSkinColorAddress = "ProfileSkinColorData";
  static constexpr std::string_view ProfileColorAddress = "ProfileColor";

  // Loads everything unless it is loaded: the colour record, then the profile tables, then the
  // detail backgrounds. A missing asset or a table that does not read fails the task and leaves
  // the colours unloaded (a later call starts again); profile records added before stay.
  static lv::engine::Task<void> LoadData();
  // The two profile tables, records added by id in table order; a repeated id fails at it.
  static lv::engine::Task<void> InitProfileColorData();
  static bool isInitailize();

  // The detail page background of the type: the eight hair-gacha types have one; every other
  // type, and every type before the load, gives the empty colour.
  static lv::engine::Color GetBgColorByDetailType(DetailImageType detailImageType);

  // The loaded record and tables (empty before the load).
  static const ::Lumaville::InGameColor::InGameColorData& InGameColorData();
  static void SetInGameColorData(::Lumaville::InGameColor::InGameColorData data);
  static const lv::OrderedMap<std::string, ProfileSkinColorData>& ProfileSkinColorDatas();
  static const lv::OrderedMap<std::string, ProfileColor>& ProfileColors();

  // ---- the named colours
  static lv::engine::Color Active();
  static lv::engine::Color InActive();
  static lv::engine::Color DialogLabelQuest();
  static lv::engine::Color DialogLabelOtherFeature();
  static lv::engine::Color DialogLabelSpecial();
  static lv::engine::Color DialogLabelExchangeShop();
  static lv::engine::Color DialogLabelSendGift();
  static lv::engine::Color DialogMessageNpcTalk();
  static lv::engine::Color DialogMessagePlayerTalk();
  static lv::engine::Color QuestLabelMain();
  static lv::engine::Color QuestLabelSide();
  static lv::engine::Color QuestLabelComplete();
  static lv::engine::Color GmName();
  static lv::engine::Color CsName();
  static lv::engine::Color OtherName();
  static lv::engine::Color NpcName();
  static lv::engine::Color SelfName();
  static lv::engine::Color GmChat();
  static lv::engine::Color CsChat();
  static lv::engine::Color SystemChat();
  static lv::engine::Color ZoneChat();
  static lv::engine::Color WorldChat();
  static lv::engine::Color ClubChat();
  static lv::engine::Color DirectChat();
  static lv::engine::Color SelfChat();
  static lv::engine::Color OtherChat();

  // Back to the state before the load (tests).
  static void ResetForTests();
};

class ColorConstExtension {
 public:
  ColorConstExtension() = delete;
  // The colour of a code through ColorUtils (cached): "" is the empty colour, six characters read
  // with a leading "#".
  static lv::engine::Color ToColor(std::string_view colorCode);
};

}  // namespace Lumaville::InGameColor

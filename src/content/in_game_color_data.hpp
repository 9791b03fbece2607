#pragma once
// The records of the game's named colours as the content holds them: the data asset
// "InGameColor" ({"InGameColorData": {group: {name: colour code}}}) and the two text tables of the
// profile screen, "ProfileSkinColorData" and "ProfileColor" (JSON arrays of records). A colour is
// written as an HTML colour code; six hex digits without "#" read as with it, and "" is the
// empty colour (0, 0, 0, 0), which every colour is until it is read.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "base/json/json.hpp"
#include "engine/math.hpp"

namespace Lumaville::InGameColor {

inline constexpr lv::engine::Color EmptyColor = lv::engine::Color::clear();

// The colour groups are described for their converters below, which read each member as a code.
struct UIColor {
  lv::engine::Color Active = EmptyColor;
  lv::engine::Color InActive = EmptyColor;
  lv::engine::Color Block = EmptyColor;
  lv::engine::Color GachaBoy1FB = EmptyColor;
  lv::engine::Color GachaBoy2B = EmptyColor;
  lv::engine::Color GachaBoy2F = EmptyColor;
  lv::engine::Color GachaGirl1FB = EmptyColor;
  lv::engine::Color GachaGirl2B = EmptyColor;
  lv::engine::Color GachaGirl2F = EmptyColor;
  lv::engine::Color ScratchCardBingo = EmptyColor;
  lv::engine::Color QuestFloatLabelBgMain = EmptyColor;
  lv::engine::Color QuestFloatLabelBgSide = EmptyColor;
  lv::engine::Color QuestFloatLabelBgComplete = EmptyColor;
  lv::engine::Color DialogLabelQuest = EmptyColor;
  lv::engine::Color DialogLabelOtherFeature = EmptyColor;
  lv::engine::Color DialogLabelSpecial = EmptyColor;
  lv::engine::Color DialogLabelExchangeShop = EmptyColor;
  lv::engine::Color DialogLabelSendGift = EmptyColor;
  lv::engine::Color DialogMessageNpcTalk = EmptyColor;
  lv::engine::Color DialogMessagePlayerTalk = EmptyColor;
  lv::engine::Color OverlayUI = EmptyColor;
  lv::engine::Color LogVisitText = EmptyColor;
  lv::engine::Color LogComplimentText = EmptyColor;
  lv::engine::Color StargazingUIColor = EmptyColor;
};
BOOST_DESCRIBE_STRUCT(UIColor, (),
               (Active, InActive, Block, GachaBoy1FB, GachaBoy2B, GachaBoy2F, GachaGirl1FB, GachaGirl2B, GachaGirl2F,
                ScratchCardBingo, QuestFloatLabelBgMain, QuestFloatLabelBgSide, QuestFloatLabelBgComplete,
                DialogLabelQuest, DialogLabelOtherFeature, DialogLabelSpecial, DialogLabelExchangeShop,
                DialogLabelSendGift, DialogMessageNpcTalk, DialogMessagePlayerTalk, OverlayUI, LogVisitText,
                LogComplimentText, StargazingUIColor))

struct ChatColor {
  lv::engine::Color GameMaster = EmptyColor;
  lv::engine::Color CustomerService = EmptyColor;
  lv::engine::Color System = EmptyColor;
  lv::engine::Color Zone = EmptyColor;
  lv::engine::Color World = EmptyColor;
  lv::engine::Color Club = EmptyColor;
  lv::engine::Color Direct = EmptyColor;
  lv::engine::Color Self = EmptyColor;
  lv::engine::Color Other = EmptyColor;
};
BOOST_DESCRIBE_STRUCT(ChatColor, (), (GameMaster, CustomerService, System, Zone, World, Club, Direct, Self, Other))

struct BubbleChatColor {
  lv::engine::Color GameMaster = EmptyColor;
  lv::engine::Color CustomerService = EmptyColor;
  lv::engine::Color Npc = EmptyColor;
  lv::engine::Color Self = EmptyColor;
  lv::engine::Color Other = EmptyColor;
};
BOOST_DESCRIBE_STRUCT(BubbleChatColor, (), (GameMaster, CustomerService, Npc, Self, Other))

struct NameColor {
  lv::engine::Color GameMaster = EmptyColor;
  lv::engine::Color CustomerService = EmptyColor;
  lv::engine::Color Npc = EmptyColor;
  lv::engine::Color Self = EmptyColor;
  lv::engine::Color Other = EmptyColor;
};
BOOST_DESCRIBE_STRUCT(NameColor, (), (GameMaster, CustomerService, Npc, Self, Other))

// The profile's level underlay colours, indexed by level index.
struct LevelColor {
  std::vector<lv::engine::Color> Colors;
};
BOOST_DESCRIBE_STRUCT(LevelColor, (), (Colors))

struct InGameColorData {
  UIColor uiColor;
  ChatColor chatColor;
  BubbleChatColor bubbleChatColor;
  NameColor nameColor;
  LevelColor levelColor;

  const UIColor& UiColor() const { return uiColor; }
  const ChatColor& ChatColors() const { return chatColor; }
  const BubbleChatColor& BubbleChatColors() const { return bubbleChatColor; }
  const NameColor& NameColors() const { return nameColor; }
  const std::vector<lv::engine::Color>& LevelColors() const { return levelColor.Colors; }
};
LV_JSON_STRUCT(InGameColorData, (), (uiColor, chatColor, bubbleChatColor, nameColor, levelColor))

// One skin of the profile screen: colour codes of its parts.
struct ProfileSkinColorData {
  std::string id;
  std::string infoFrame;
  std::string selectionFrame;
  std::string introductionBg;
  std::string buttonBg;
  std::string clubBarBg;
  std::string barBg;
};
LV_JSON_STRUCT(ProfileSkinColorData, (), (id, infoFrame, selectionFrame, introductionBg, buttonBg, clubBarBg, barBg))

// One header colour of the profile screen: its two bar colours and its text colour.
struct ProfileColor {
  std::string id;
  std::string color01;
  std::string color02;
  std::string fontColor;
};
LV_JSON_STRUCT(ProfileColor, (), (id, color01, color02, fontColor))

// How a colour code is read and written ("#RRGGBBAA" on writing).
struct ColorCodeConverter {
  static void Read(const boost::json::value& json, lv::engine::Color& out, lv::json::ReadContext& ctx);
  static void Write(const lv::engine::Color& in, boost::json::value& out, lv::json::WriteContext& ctx);
};

}  // namespace Lumaville::InGameColor

namespace Lumaville::InGameColor {

// A colour group read and written member by member as colour codes (defined for the four groups
// and LevelColor, whose Colors are a list of codes).
template <class Group>
struct ColorGroupConverter {
  static void Read(const boost::json::value& json, Group& out, lv::json::ReadContext& ctx);
  static void Write(const Group& in, boost::json::value& out, lv::json::WriteContext& ctx);
};
template <>
void ColorGroupConverter<LevelColor>::Read(const boost::json::value& json, LevelColor& out,
                                           lv::json::ReadContext& ctx);
template <>
void ColorGroupConverter<LevelColor>::Write(const LevelColor& in, boost::json::value& out,
                                            lv::json::WriteContext& ctx);
extern template struct ColorGroupConverter<UIColor>;
extern template struct ColorGroupConverter<ChatColor>;
extern template struct ColorGroupConverter<BubbleChatColor>;
extern template struct ColorGroupConverter<NameColor>;

}  // namespace Lumaville::InGameColor

template <>
struct lv::json::JsonConverter<::Lumaville::InGameColor::UIColor>
    : ::Lumaville::InGameColor::ColorGroupConverter<::Lumaville::InGameColor::UIColor> {};
template <>
struct lv::json::JsonConverter<::Lumaville::InGameColor::ChatColor>
    : ::Lumaville::InGameColor::ColorGroupConverter<::Lumaville::InGameColor::ChatColor> {};
template <>
struct lv::json::JsonConverter<::Lumaville::InGameColor::BubbleChatColor>
    : ::Lumaville::InGameColor::ColorGroupConverter<::Lumaville::InGameColor::BubbleChatColor> {};
template <>
struct lv::json::JsonConverter<::Lumaville::InGameColor::NameColor>
    : ::Lumaville::InGameColor::ColorGroupConverter<::Lumaville::InGameColor::NameColor> {};
template <>
struct lv::json::JsonConverter<::Lumaville::InGameColor::LevelColor>
    : ::Lumaville::InGameColor::ColorGroupConverter<::Lumaville::InGameColor::LevelColor> {};

LV_JSON_EXTERN(::Lumaville::InGameColor::InGameColorData, ::Lumaville::InGameColor::ProfileSkinColorData,
               ::Lumaville::InGameColor::ProfileColor)

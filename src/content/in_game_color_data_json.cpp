// The conversions of the colour records: colour codes member by member over the groups'
// descriptions, and the record and profile tables.
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "content/in_game_color_data.hpp"
#include "core/color_utils.hpp"

namespace Lumaville::InGameColor {

// Walks the described public members, so a colour added to a group is read and written only once
// it is also listed in its BOOST_DESCRIBE_STRUCT.
template <class Group>
void ColorGroupConverter<Group>::Read(const boost::json::value& json, Group& out, lv::json::ReadContext& ctx) {
  const boost::json::object* object = json.if_object();
  if (object == nullptr) throw lv::json::JsonError("expected object");
  using Members = boost::describe::describe_members<Group, boost::describe::mod_public>;
  boost::mp11::mp_for_each<Members>([&](auto member) {
    auto it = object->find(member.name);
    // Ends the lambda for this member only. A missing or null code keeps the value out already
    // had, which is the empty colour in a fresh group.
    if (it == object->end() || it->value().is_null()) return;
    try {
      ColorCodeConverter::Read(it->value(), out.*member.pointer, ctx);
    } catch (lv::json::JsonError& e) {
      // Adds the member's name to the error, and the bare throw passes on that same object, so the
      // message tells which colour failed.
      e.PrependMember(member.name);
      throw;
    }
  });
}

template <class Group>
void ColorGroupConverter<Group>::Write(const Group& in, boost::json::value& out, lv::json::WriteContext& ctx) {
  // Replaces whatever out held with a new object; empty colours are written too.
  boost::json::object& object = out.emplace_object();
  using Members = boost::describe::describe_members<Group, boost::describe::mod_public>;
  boost::mp11::mp_for_each<Members>([&](auto member) {
    boost::json::value code;
    ColorCodeConverter::Write(in.*member.pointer, code, ctx);
    object[member.name] = std::move(code);
  });
}

template <>
void ColorGroupConverter<LevelColor>::Read(const boost::json::value& json, LevelColor& out,
                                           lv::json::ReadContext& ctx) {
  const boost::json::object* object = json.if_object();
  if (object == nullptr) throw lv::json::JsonError("expected object");
  auto it = object->find("Colors");
  if (it == object->end() || it->value().is_null()) return;
  const boost::json::array* list = it->value().if_array();
  if (list == nullptr) throw lv::json::JsonError("Colors: expected array");
  // Sized up front with empty colours, so that a null entry keeps its place and later level
  // indices do not shift: [code, null, code] gives three colours, the middle one empty.
  std::vector<lv::engine::Color> colors(list->size(), EmptyColor);
  for (std::size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].is_null()) continue;
    try {
      ColorCodeConverter::Read((*list)[i], colors[i], ctx);
    } catch (lv::json::JsonError& e) {
      // The index goes in first and the member name in front of it, so the path reads from the
      // outside in.
      e.PrependIndex(i);
      e.PrependMember("Colors");
      throw;
    }
  }
  // Assigned only after the whole list has been read, so a bad code leaves out unchanged.
  out.Colors = std::move(colors);
}

template <>
void ColorGroupConverter<LevelColor>::Write(const LevelColor& in, boost::json::value& out,
                                            lv::json::WriteContext& ctx) {
  boost::json::array list;
  for (const lv::engine::Color& color : in.Colors) {
    boost::json::value code;
    ColorCodeConverter::Write(color, code, ctx);
    list.push_back(std::move(code));
  }
  out.emplace_object()["Colors"] = std::move(list);
}

// The header declares these four extern, so a new group needs a line both there and here.
// LevelColor has its own specialisations above instead.
template struct ColorGroupConverter<UIColor>;
template struct ColorGroupConverter<ChatColor>;
template struct ColorGroupConverter<BubbleChatColor>;
template struct ColorGroupConverter<NameColor>;

void ColorCodeConverter::Read(const boost::json::value& json, lv::engine::Color& out, lv::json::ReadContext&) {
  const boost::json::string* text = json.if_string();
  if (text == nullptr) throw lv::json::JsonError("expected a colour code text");
  const std::string_view code(*text);
  if (code.empty()) {
    out = EmptyColor;
    return;
  }
  // Only six characters without a leading "#" get one: "FFCC00" is parsed as "#FFCC00", while
  // other lengths go to the parser as they stand.
  std::optional<lv::engine::Color> color =
      ColorUtils::ParseHtmlColor(code.size() == 6 && code.front() != '#' ? "#" + std::string(code) : std::string(code));
  if (!color) throw lv::json::JsonError("expected a colour code, got \"" + std::string(code) + "\"");
  out = *color;
}

void ColorCodeConverter::Write(const lv::engine::Color& in, boost::json::value& out, lv::json::WriteContext&) {
  const lv::engine::Color32 c(in);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string code = "#";
  // Each channel gives two digits, high half first: 200 is 12 * 16 + 8 and becomes "C8". The empty
  // colour is written "#00000000", not "".
  for (const std::uint8_t channel : {c.r, c.g, c.b, c.a}) {
    code.push_back(kHex[channel >> 4]);
    code.push_back(kHex[channel & 0xF]);
  }
  out = code;
}

}  // namespace Lumaville::InGameColor

// Names the same three types as LV_JSON_EXTERN in the header; keep the two lists alike.
LV_JSON_INSTANTIATE(::Lumaville::InGameColor::InGameColorData, ::Lumaville::InGameColor::ProfileSkinColorData,
                    ::Lumaville::InGameColor::ProfileColor)

/*
 * Answers what a functional skin needs in order to be shown: whether its subtype counts as
 * functional, its point name, its way of turning and its sorting order per side. Two constant
 * tables hold the answers, one of placeholder ids and one of display rows, and the lookups scan
 * them. A subtype missing from a table is not an error: it gives null, no value or a fixed
 * fallback. Nothing here changes once it has been built.
 */
#include "avatar/functional/functional_skin_configure.hpp"

#include <map>

#include "data/item/item_function.hpp"

namespace Orvenic::Hollowmere::Avatar {

using Lumaville::ItemSubtype;

SkinCommnadFunc SkinCommnadFuncExtention::ToSkinCommandFunc(const Lumaville::Function::ItemFunction& itemFunction) {
  using Lumaville::Function::MainItemFunction;
  using Lumaville::Function::SubItemFunction;
  // Both halves must match: a functional item with another sub-function still counts as normal.
  return itemFunction.MainItemFunction == MainItemFunction::functional && itemFunction.SubItemFunction == SubItemFunction::spine
             ? SkinCommnadFunc::spine
             : SkinCommnadFunc::normal;
}

std::string SkinCommnadFuncExtention::ToFileFormat(SkinCommnadFunc func) {
  return func == SkinCommnadFunc::spine ? ".prefab" : "";
}

const std::vector<std::pair<ItemSubtype, std::string>>& FunctionalSkinConvertionConfigure::subtypeDefaultId() {
  // Membership here alone makes a subtype functional, while its point, default guide and orders
  // come from kRows. A subtype added to one table only would be half known, for example functional
  // but with no point to hang on.
  static const std::vector<std::pair<ItemSubtype, std::string>> table = {
      {ItemSubtype::wing, "cwg00000__"}, {ItemSubtype::spirit, "csp00000__"}, {ItemSubtype::flag, "cfg00000__"},
      {ItemSubtype::tail, "cta00000__"}, {ItemSubtype::toolR, "ctr00000__"}};
  return table;
}

bool FunctionalSkinConvertionConfigure::IsFunctionalSubtype(ItemSubtype subtype) { return DefaultIdOf(subtype).has_value(); }

std::optional<std::string> FunctionalSkinConvertionConfigure::DefaultIdOf(ItemSubtype subtype) {
  for (const auto& [s, id] : subtypeDefaultId()) {
    if (s == subtype) return id;
  }
  return std::nullopt;
}

namespace {

struct SubtypeRow {
  ItemSubtype subtype;
  const char* point;
  SkinTurnGuide guide;
  int canvas[2], worldCanvas[2], world[2];  // front, back
};

// wing, spirit, flag, tail and the right-hand tool.
constexpr SubtypeRow kRows[] = {
    {ItemSubtype::wing, "point_wing_m", SkinTurnGuide::SingleObject, {4, 12}, {13, 23}, {20, 30}},
    {ItemSubtype::spirit, "cos_spirit", SkinTurnGuide::MutiObject, {13, 13}, {45, 33}, {44, 32}},
    {ItemSubtype::flag, "cos_flag", SkinTurnGuide::SingleObjectMultiAnimation, {1, 9}, {1, 33}, {-1, 31}},
    {ItemSubtype::tail, "point_tail", SkinTurnGuide::SingleObjectMultiAnimation, {1, 14}, {2, 78}, {10, 55}},
    {ItemSubtype::toolR, "point_tool_r", SkinTurnGuide::SingleObjectMultiAnimation, {9, 3}, {2, 78}, {36, 9}},
};

const SubtypeRow* RowOf(ItemSubtype subtype) {
  for (const auto& row : kRows) {
    if (row.subtype == subtype) return &row;
  }
  return nullptr;
}

// Index into the order pairs of a row: wing on the interface gives canvas[0] = 4 from the front
// and canvas[1] = 12 from the back.
int Side(TurnDirectionForFunctionalSkin dir) { return dir == TurnDirectionForFunctionalSkin::Back ? 1 : 0; }

}  // namespace

const std::vector<std::string>* FunctionalSkinConvertionConfigure::GetBoneAttachments(ItemSubtype subtype) {
  // Built from kRows on the first call and not changed afterwards, so the returned pointers stay
  // good for later calls.
  static const std::map<ItemSubtype, std::vector<std::string>> points = [] {
    std::map<ItemSubtype, std::vector<std::string>> m;
    for (const auto& row : kRows) m[row.subtype] = {row.point};
    return m;
  }();
  auto it = points.find(subtype);
  return it == points.end() ? nullptr : &it->second;
}

SkinTurnGuide FunctionalSkinConvertionConfigure::GetTurnAssetType(ItemSubtype subtype,
                                                                 const Lumaville::Function::ItemFunction& itemFunction) {
  const std::string value = itemFunction.GetValue(0);
  // The item's own value wins over the subtype's row, but only on an exact, case-sensitive match.
  // A tail item with the value "SingleObject" switches turn guides instead of playing one
  // animation per side.
  if (value == "SingleObject") return SkinTurnGuide::SingleObject;
  if (value == "MutiObject") return SkinTurnGuide::MutiObject;
  if (value == "SingleObjectMultiAnimation") return SkinTurnGuide::SingleObjectMultiAnimation;
  const SubtypeRow* row = RowOf(subtype);
  return row ? row->guide : SkinTurnGuide::SingleObject;
}

int FunctionalSkinGeneralRenderOrderConfigure::GetTurnCanvasOrder(ItemSubtype subtype, TurnDirectionForFunctionalSkin dir) {
  const SubtypeRow* row = RowOf(subtype);
  return row ? row->canvas[Side(dir)] : 3;
}

int FunctionalSkinGeneralRenderOrderConfigure::GetTurnWorldCanvasOrder(ItemSubtype subtype,
                                                                      TurnDirectionForFunctionalSkin dir) {
  const SubtypeRow* row = RowOf(subtype);
  return row ? row->worldCanvas[Side(dir)] : 2;
}

int FunctionalSkinGeneralRenderOrderConfigure::GetTurnWorldOrder(ItemSubtype subtype, TurnDirectionForFunctionalSkin dir) {
  const SubtypeRow* row = RowOf(subtype);
  return row ? row->world[Side(dir)] : 0;
}

}  // namespace Orvenic::Hollowmere::Avatar

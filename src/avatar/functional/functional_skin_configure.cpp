#include "avatar/functional/functional_skin_configure.hpp"

#include "data/item/item_function.hpp"

namespace Orvenic::Hollowmere::Avatar {

using Lumaville::ItemSubtype;

SkinCommnadFunc SkinCommnadFuncExtention::ToSkinCommandFunc(const Lumaville::Function::ItemFunction& itemFunction) {
  using Lumaville::Function::MainItemFunction;
  using Lumaville::Function::SubItemFunction;
  return itemFunction.MainItemFunction == MainItemFunction::functional && itemFunction.SubItemFunction == SubItemFunction::spine
             ? SkinCommnadFunc::spine
             : SkinCommnadFunc::normal;
}

std::string SkinCommnadFuncExtention::ToFileFormat(SkinCommnadFunc func) {
  return func == SkinCommnadFunc::spine ? ".prefab" : "";
}

const std::vector<std::pair<ItemSubtype, std::string>>& FunctionalSkinConvertionConfigure::subtypeDefaultId() {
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

}  // namespace Orvenic::Hollowmere::Avatar

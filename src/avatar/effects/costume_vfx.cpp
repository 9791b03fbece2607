/*
 * Turns a worn item's subtype and effect name into calls of set, one for each effect point the
 * item lights. ForItem keeps no state: the caller hands in the hat exceptions and receives the
 * points one after another. World and interface avatars share the switch and differ only in
 * whether the item id goes along with a point.
 */
#include "avatar/effects/costume_vfx.hpp"

#include <algorithm>

#include "data/item/raw_item_data.hpp"

namespace Orvenic::Hollowmere::Avatar {

using Lumaville::eEffectSubFeature;
using Lumaville::ItemSubtype;

const std::vector<std::string>& CostumeVfx::HatAsEarringVfxException() {
  static const std::vector<std::string> hats = {"cht00316", "cht00317", "cht00318", "cht00319"};
  return hats;
}

void CostumeVfx::ForItem(ItemSubtype subtype, const Lumaville::RawItemData& item, const std::vector<std::string>& hatExceptions,
                         Avatar avatar, const SetVfx& set) {
  const std::string& vfx = item.masterItem.effect.vfx;
  if (vfx.empty()) return;
  const bool ui = avatar == Avatar::Interface;
  const std::string none;
  // Returns a reference to the item's id or to the local empty string, so set must copy an id it
  // wants to keep. The right hand carries it in the world; the left hand, facelow and necklace on
  // the interface.
  auto with = [&](bool carries) -> const std::string& { return carries ? item.itemId : none; };
  auto earrings = [&] {
    set(eEffectSubFeature::AuraEarring, vfx, none);
    set(eEffectSubFeature::AuraEarringBack, vfx + "_back", none);
  };
  switch (subtype) {
    case ItemSubtype::hat:
      // Compared by masterItemId, not by itemId. A listed hat lights both earring points and
      // leaves AuraHat alone.
      if (std::find(hatExceptions.begin(), hatExceptions.end(), item.masterItemId) != hatExceptions.end()) {
        earrings();
      } else {
        set(eEffectSubFeature::AuraHat, vfx, none);
      }
      break;
    case ItemSubtype::upper: set(eEffectSubFeature::AuraUpper, vfx, none); break;
    case ItemSubtype::shoes:
      set(eEffectSubFeature::AuraShoesLeft, vfx, none);
      set(eEffectSubFeature::AuraShoesRight, vfx, none);
      break;
    case ItemSubtype::glasses:
      set(item.masterItem.functionId == "AuraGlassesLeft" ? eEffectSubFeature::AuraGlassesLeft : eEffectSubFeature::AuraGlasses, vfx, none);
      break;
    case ItemSubtype::earring: earrings(); break;
    case ItemSubtype::facelow: set(eEffectSubFeature::AuraFacelow, vfx, with(ui)); break;
    case ItemSubtype::necklace: set(eEffectSubFeature::AuraNecklace, vfx, with(ui)); break;
    case ItemSubtype::toolR: set(eEffectSubFeature::AuraRightHand, vfx, with(!ui)); break;
    case ItemSubtype::toolL: set(eEffectSubFeature::AuraLeftHand, vfx, with(ui)); break;
    case ItemSubtype::wing: {
      const auto& values = item.masterItem.ItemFunction().Values;
      auto has = [&](const char* v) { return values && std::find(values->begin(), values->end(), v) != values->end(); };
      // With the effect "fx", AuraWingLeft alone gives "fx_left", both sides give "fx_left" and
      // "fx_right", and neither gives plain "fx" on AuraWing.
      const bool left = has("AuraWingLeft"), right = has("AuraWingRight");
      if (left) set(eEffectSubFeature::AuraWingLeft, vfx + "_left", none);
      if (right) set(eEffectSubFeature::AuraWingRight, vfx + "_right", none);
      if (!left && !right) set(eEffectSubFeature::AuraWing, vfx, none);
      break;
    }
    case ItemSubtype::tail: set(eEffectSubFeature::AuraTail, vfx, none); break;
    case ItemSubtype::bag: set(eEffectSubFeature::AuraBag, vfx, item.itemId); break;
    default: break;
  }
}

}  // namespace Orvenic::Hollowmere::Avatar

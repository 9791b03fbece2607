#pragma once
// The functional-skin subtypes (items drawn by a skeleton of their own instead of a picture in the
// avatar's skin) with their placeholder ids, and how an item's function says which kind it is.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/item_enums.hpp"
#include "data/records/avatar_animation_records.hpp"

namespace Lumaville::Function {
class ItemFunction;
}

namespace Orvenic::Hollowmere::Avatar {

enum class SkinCommnadFunc : int { normal = 0, spine = 1 };

// How a functional skin turns: the first two switch turn-guide objects by side, the third plays one
// animation per side.
enum class SkinTurnGuide : int { SingleObject = 0, MutiObject = 1, SingleObjectMultiAnimation = 2 };

// The side of an avatar a functional skin or a skin part is seen from.
enum class TurnDirectionForFunctionalSkin : int { Front = 0, Back = 1 };

struct TurnDirectionForFunctionalSkinExtention {
  // The front facings give Front, the back facings Back.
  static TurnDirectionForFunctionalSkin ToTurnDirForFunctionalSkinDir(Lumaville::FacingDirection facing) {
    return facing == Lumaville::FacingDirection::BackwardLeft || facing == Lumaville::FacingDirection::BackwardRight
               ? TurnDirectionForFunctionalSkin::Back
               : TurnDirectionForFunctionalSkin::Front;
  }
  // "_front" or "_back".
  static const char* ToAnimationKey(TurnDirectionForFunctionalSkin direction) {
    return direction == TurnDirectionForFunctionalSkin::Back ? "_back" : "_front";
  }
};

struct SkinCommnadFuncExtention {
  // spine for a functional item whose sub-function is spine, normal for anything else.
  static SkinCommnadFunc ToSkinCommandFunc(const Lumaville::Function::ItemFunction& itemFunction);
  // ".prefab" for spine, "" otherwise.
  static std::string ToFileFormat(SkinCommnadFunc func);
};

class FunctionalSkinConvertionConfigure {
 public:
  FunctionalSkinConvertionConfigure() = delete;
  // The functional subtypes in their order with the id that means "nothing equipped".
  static const std::vector<std::pair<Lumaville::ItemSubtype, std::string>>& subtypeDefaultId();
  static bool IsFunctionalSubtype(Lumaville::ItemSubtype subtype);
  // The placeholder id of a functional subtype; none for another subtype.
  static std::optional<std::string> DefaultIdOf(Lumaville::ItemSubtype subtype);
  // The point names a subtype's skin hangs on; null for a subtype without any.
  static const std::vector<std::string>* GetBoneAttachments(Lumaville::ItemSubtype subtype);
  // Value 0 of the item function when it names a guide, else the subtype's default guide, else
  // SingleObject.
  static SkinTurnGuide GetTurnAssetType(Lumaville::ItemSubtype subtype, const Lumaville::Function::ItemFunction& itemFunction);
};

// The sorting orders of functional skins by subtype and side: on interface avatars, on avatars drawn
// on a world canvas and on world avatars (3, 2 and 0 for a subtype without a row).
class FunctionalSkinGeneralRenderOrderConfigure {
 public:
  FunctionalSkinGeneralRenderOrderConfigure() = delete;
  static int GetTurnCanvasOrder(Lumaville::ItemSubtype subtype, TurnDirectionForFunctionalSkin dir);
  static int GetTurnWorldCanvasOrder(Lumaville::ItemSubtype subtype, TurnDirectionForFunctionalSkin dir);
  static int GetTurnWorldOrder(Lumaville::ItemSubtype subtype, TurnDirectionForFunctionalSkin dir);
};

}  // namespace Orvenic::Hollowmere::Avatar

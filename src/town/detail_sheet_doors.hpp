#pragma once
// DetailSheetDoors: the information sheet (the node CommonDetail) a feature opens over its panel:
// which sheet, its parameters (a sheet's own, e.g. the gacha id and the item of the rates) and what
// runs once it closes. The application implements it over the sheet's panel. Main thread.
#include <cstdint>
#include <functional>

#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

// The sheets the panel builds, one module each.
enum class DetailSheet : std::int32_t {
  Vip = 0,
  Popular = 1,
  CareerBonus = 2,
  CoupleLevel = 3,
  GachaRate = 4,
  RingBell = 5,
  Product = 6
};

class DetailSheetDoors {
 public:
  virtual ~DetailSheetDoors() = default;
  // Opens the sheet (additive, not clearing the navigator's stack); onClosed runs once it closes.
  virtual void OpenDetailSheet(DetailSheet sheet, OpenNodeParameters parameters, std::function<void()> onClosed) = 0;
};

}  // namespace Lumaville

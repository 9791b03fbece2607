/*
 * Supplies the names of the manual's topics, headings left out, as the data of the mail's manual
 * category, through a maker that HandTo registers.
 */
#include "dialog/manual/manual_badge.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialog/manual/manual_panel.hpp"
#include "dialog/manual_type.hpp"
#include "mail/noti_point_category.hpp"
#include "mail/noti_point_kinds.hpp"

namespace Lumaville {

namespace {

class ManualNotiPoint final : public BaseNotiPointCategory {
 public:
  bool IsCheckStatusByData() const override { return true; }
  bool HasNotiOnNullOrEmpty() const override { return true; }
  std::vector<std::string> GetDatas() override {
    if (availableManualCount < 0) availableManualCount = static_cast<std::int32_t>(ManualTypeNames.size());
    std::vector<std::string> names;
    for (std::int32_t value = 0; value < availableManualCount; ++value) {
      const auto& skip = ManualPanel::SkipOnClickManualTypes;
      // A heading's row in the panel has no click, so a heading listed here would have no way to
      // be read.
      if (std::find(skip.begin(), skip.end(), static_cast<ManualType>(value)) != skip.end()) continue;
      // The value doubles as the index into ManualTypeNames, so the enum and the table must keep
      // the same order.
      names.emplace_back(ManualTypeNames[static_cast<std::size_t>(value)]);
    }
    return names;
  }

 private:
  std::int32_t availableManualCount = -1;
};

}  // namespace

void ManualBadge::HandTo(NotiPointKinds& kinds) {
  kinds.Set(NotiCategory::manual, &NotiPointKinds::MakeOf<ManualNotiPoint>);
}

}  // namespace Lumaville

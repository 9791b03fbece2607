#include "ui/widgets/noti_point.hpp"

#include <map>
#include <utility>

namespace Lumaville {

namespace {

std::map<NotiCategory, NotiPoint::CategoryStatus>& Table() {
  static std::map<NotiCategory, NotiPoint::CategoryStatus> table;
  return table;
}

}  // namespace

lv::engine::GameObject* NotiPoint::Dot() const { return dot ? dot.Get() : gameObject(); }

void NotiPoint::SetNotiStatus(bool status) {
  bool shown = status;
  if (!status && categories.size() >= 2) {
    for (const NotiCategory category : categories) {
      if (HasNotification(category)) {
        shown = true;
        break;
      }
    }
  }
  if (lv::engine::GameObject* target = Dot(); target && target->activeSelf() != shown) target->SetActive(shown);
}

bool NotiPoint::IsShown() const {
  const lv::engine::GameObject* target = Dot();
  return target && target->activeSelf();
}

void NotiPoint::SetCategoryStatus(NotiCategory category, CategoryStatus status) {
  if (status) {
    Table()[category] = std::move(status);
  } else {
    Table().erase(category);
  }
}

bool NotiPoint::HasNotification(NotiCategory category) {
  const auto it = Table().find(category);
  if (it == Table().end()) return false;
  const auto status = it->second;
  return status();
}

bool NotiPoint::HasCategoryStatus(NotiCategory category) { return Table().count(category) != 0; }

void NotiPoint::ResetForTests() { Table().clear(); }

}  // namespace Lumaville

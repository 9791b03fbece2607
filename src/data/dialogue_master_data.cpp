#include "data/dialogue_master_data.hpp"

namespace Lumaville {

std::shared_ptr<DialogueMasterData> DialogueMasterData::Convert(const RawDialogData* raw, std::int32_t index) {
  if (raw == nullptr) return nullptr;
  auto line = std::make_shared<DialogueMasterData>();
  static_cast<RawDialogData&>(*line) = *raw;
  line->index = index;
  return line;
}

}  // namespace Lumaville

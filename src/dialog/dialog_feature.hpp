#pragma once
// DialogFeatureManager knows every feature an NPC's dialog offers (IDialogFeature,
// town/dialog_feature.hpp) by its id and builds an NPC's table from the ids its data names.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "town/dialog_feature.hpp"

namespace Lumaville {

// What CheckFeatureAvailable tells of one feature.
struct DialogFeatureCheck {
  bool available = false;
  std::string reason;
  lv::engine::Color color;
};

class DialogFeatureManager {
 public:
  // The features of the ids, in order; an id no feature answers to is logged and skipped.
  void Init(const std::vector<std::string>& features);
  // The ids of the released features that are available now.
  std::vector<std::string> GetAvailableFeature() const;
  // Unknown ids are not available, with an empty reason.
  DialogFeatureCheck CheckFeatureAvailable(std::string_view feature) const;
  // Whether the dialog closes before the feature runs (true for an unknown id).
  bool ClosesDialog(std::string_view feature) const;
  // Runs the feature; false for an unknown id.
  bool ProcessFeature(std::string_view feature, NpcDialog* npcDialog) const;

  // A new feature of the id (none for an id no feature answers to).
  static std::unique_ptr<IDialogFeature> MakeFeature(std::string_view featureId);

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::unique_ptr<IDialogFeature>, std::less<>> features_;
};

}  // namespace Lumaville

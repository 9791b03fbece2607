#pragma once
// IDialogFeature: one action an NPC's dialog offers as a labelled button (a shop, a screen, a
// travel). DialogFeatureManager knows every feature by its id and builds an NPC's table from the
// ids its data names.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace Lumaville {

class NpcDialog;

// Whether a feature is offered now and the label of its button.
struct DialogFeatureAvailability {
  bool available = false;
  std::string label;
};

class IDialogFeature {
 public:
  virtual ~IDialogFeature() = default;
  virtual std::string FeatureId() const = 0;
  // The dialog closes when the feature runs.
  virtual bool CloseDialog() const = 0;
  virtual lv::engine::Color LabelColor() const = 0;
  // The feature is released to players.
  virtual bool IsRelease() const = 0;
  virtual DialogFeatureAvailability CheckAvailable() = 0;
  virtual void Process(NpcDialog* npcDialog) = 0;
};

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

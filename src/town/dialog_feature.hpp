#pragma once
// IDialogFeature: one action an NPC's dialog offers as a labelled button (a shop, a screen, a
// travel). A feature below the dialogs writes its own; the dialogs' DialogFeatureManager
// (dialog/dialog_feature.hpp) knows each by its id.
#include <string>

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

}  // namespace Lumaville

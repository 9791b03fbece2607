#pragma once
// CoupleManager: what the couple bed asks of the couple's activities so far: the bed in use with
// the steps run when the activity plays and stops, the activity request to the spouse, and the
// bed's effect. The activity itself (the spouse's answer, the shared animation) is not built yet:
// a request is logged and nothing plays.
#include <functional>
#include <string>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "protocol/duel_codes.hpp"

namespace Lumaville {

class FurnitureInteraction;

enum class CoupleActivityType : std::int32_t { None = 0, CoupleBed = 1 };

struct CoupleBedParticle {
  std::string effectName;
  lv::engine::Vector3 offset;
  lv::engine::Vector3 scale;
};

class CoupleManager {
 public:
  static CoupleManager& Instance();

  // Remembers the bed and its steps (a null bed clears them).
  void SetEventOnCoupleBedActivity(FurnitureInteraction* bed, std::function<void()> onAction, std::function<void()> onStopped);
  FurnitureInteraction* CoupleBed() const { return bed_.Get(); }
  // Asks the spouse for the activity; false while the activity cannot be played.
  lv::engine::Task<bool> SendMessageRequestCoupleActivity(CoupleActivityType activityType, FeatureType featureType,
                                                          std::string message);
  int RequestCount() const { return requests_; }
  static CoupleBedParticle GetParticleCoupleBed() { return {"053_dancing_on_bed", {-1.65f, 2.8f, 0}, {6.26f, 6.26f, 6.26f}}; }
  // The couple's characters are shown again.
  void OnLeaveInteract();
  void ResetForTests();

 private:
  lv::engine::Ref<FurnitureInteraction> bed_;
  std::function<void()> onAction_;
  std::function<void()> onStopped_;
  int requests_ = 0;
};

}  // namespace Lumaville

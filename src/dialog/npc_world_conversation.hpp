#pragma once
// NpcWorldConversation: the conversation of an NPC of the world (world/npc_conversation.hpp) over
// the dialogs' feature table of the NPC's feature ids and a controller of the process's
// conversations' manager. The composition root hands its maker to the world. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "dialog/dialog_feature.hpp"
#include "dialog/npc_dialog_controller.hpp"
#include "world/npc_conversation.hpp"

namespace Lumaville {

class NpcWorldConversation final : public NpcConversation {
 public:
  void SetFeatures(const std::vector<std::string>& featureIds) override { features_.Init(featureIds); }
  std::vector<std::string> AvailableFeatures() const override { return features_.GetAvailableFeature(); }
  void Prepare(NpcCharacter& npc) override;
  bool IsRunning() const override { return controller_.IsRunning(); }
  void Show(NpcCharacter& npc, NavigationNode* panel) override;
  void Dispose() override { controller_.Dispose(); }

  DialogFeatureManager& Features() { return features_; }
  NpcDialogController& Controller() { return controller_; }

  // The conversation the NPC holds, none for an NPC made without this maker (or none).
  static NpcWorldConversation* Of(const NpcCharacter* npc);
  // The maker the world is handed.
  static std::unique_ptr<NpcConversation> Make();

 private:
  DialogFeatureManager features_;
  NpcDialogController controller_;
};

}  // namespace Lumaville

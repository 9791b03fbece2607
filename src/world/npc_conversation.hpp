#pragma once
// NpcConversation: the conversation an NPC of the world holds: the table of the dialog's features
// its feature ids name, and the controller of its lines. The dialogs make one for each NPC (the
// maker of world/world_kinds.hpp, which the composition root hands the world at registration); an NPC the
// world makes without it offers no feature and opens no conversation. Main thread.
#include <string>
#include <vector>

namespace Lumaville {

class NavigationNode;
class NpcCharacter;

class NpcConversation {
 public:
  virtual ~NpcConversation() = default;

  // Builds the feature table from the NPC's feature ids.
  virtual void SetFeatures(const std::vector<std::string>& featureIds) = 0;
  // The features the table offers now.
  virtual std::vector<std::string> AvailableFeatures() const = 0;
  // Reads the NPC's record, quests and offered features again.
  virtual void Prepare(NpcCharacter& npc) = 0;
  // Whether a conversation with the NPC is open.
  virtual bool IsRunning() const = 0;
  // Starts the conversation from its first state on the dialog panel the navigator opened (a node
  // other than the NPC dialog opens nothing).
  virtual void Show(NpcCharacter& npc, NavigationNode* panel) = 0;
  // Ends an open conversation.
  virtual void Dispose() = 0;
};

}  // namespace Lumaville

#pragma once
// ChatCameraController: moves the main scene's follow camera while the chat panel is open: nearer
// the player (the player's zoom offset), at the default lens size, and back to the player and the
// lens size it had when the panel closes; an external game keeps its lens. Owned by the HUD's chat
// panel. Main thread.
#include "engine/object.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class ChatCameraController {
 public:
  void SetOnOpenChatPanel();
  void SetOnCloseChatPanel();

 private:
  // The player the camera followed before the chat moved it.
  lv::engine::Ref<lv::engine::Transform> player_;
};

}  // namespace Lumaville

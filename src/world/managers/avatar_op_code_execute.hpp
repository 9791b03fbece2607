#pragma once
// AvatarOpCodeExecute: the match answers about looks. Response 2 is the local player's saved
// equipment: the new look becomes the player's and goes on the main character. Push 2 is another
// player's new look: it goes on that player's character, or waits in the character manager until
// the character exists.
namespace Lumaville {

struct ServerMessage;

class AvatarOpCodeExecute {
 public:
  // Response 2, at the dispatcher's next run; a refusal or an unreadable answer changes nothing.
  static void ExecuteApplyAvatarDataToMainPlayer(const ServerMessage& response);
  // Push 2: the whole text is the sender's record.
  static void ExcuteApplyAvatarDataToOtherPlayer(const ServerMessage& push);
};

}  // namespace Lumaville

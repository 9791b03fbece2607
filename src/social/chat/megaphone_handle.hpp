#pragma once
// MegaphoneHandle: the handler of the server notification ReceiveMegaphoneMessage (1005). It reads
// the JSON {SenderUsername, SenderUserId, Message} and calls the one registered receiver with
// (SenderUsername, Message, false). Content that does not read is dropped with a warning. Main
// thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Lumaville {

class MegaphoneHandle {
 public:
  using Receiver = std::function<void(std::string senderName, std::string message, bool isRichText)>;

  static constexpr std::int32_t ReceiveMegaphoneMessage = 1005;

  MegaphoneHandle() = delete;

  // Replaces the receiver (an empty function removes it).
  static void AddOnReceiveMegaphone(Receiver receiver);
  static bool HasReceiver();
  // Shows a line on the announcement display (chat's notices, with an empty sender name).
  static void OnReceiveMegaphone(std::string senderName, std::string message, bool isRichText);
  // One notification of the facade's relay; false when its code is not the megaphone's.
  static bool HandleNotification(std::int32_t code, std::string_view content);
  // Registers HandleNotification on the facade's notification relay.
  static void Install();

  static void ResetForTests();
};

}  // namespace Lumaville

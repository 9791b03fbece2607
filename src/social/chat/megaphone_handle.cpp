/*
 * Turns a server notification into one call of a single receiver shared by the whole process.
 * Install hooks HandleNotification to the network service's relay; a matching code has its JSON
 * parsed and goes on through OnReceiveMegaphone, while other codes are only logged. Chat must set
 * the receiver first, since a message without one is dropped.
 */
#include "social/chat/megaphone_handle.hpp"

#include <exception>
#include <utility>

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace {

struct MegaphoneNotification {
  std::string SenderUsername;
  std::string SenderUserId;
  std::string Message;
};
LV_JSON_STRUCT(MegaphoneNotification, (), (SenderUsername, SenderUserId, Message))

MegaphoneHandle::Receiver& CurrentReceiver() {
  // A function-local static is built on first use, so registering a receiver does not depend on
  // the initialisation order of other globals.
  static MegaphoneHandle::Receiver receiver;
  return receiver;
}

}  // namespace

void MegaphoneHandle::AddOnReceiveMegaphone(Receiver receiver) { CurrentReceiver() = std::move(receiver); }

bool MegaphoneHandle::HasReceiver() { return static_cast<bool>(CurrentReceiver()); }

void MegaphoneHandle::OnReceiveMegaphone(std::string senderName, std::string message, bool isRichText) {
  if (Receiver& receiver = CurrentReceiver()) receiver(std::move(senderName), std::move(message), isRichText);
}

bool MegaphoneHandle::HandleNotification(std::int32_t code, std::string_view content) {
  if (code != ReceiveMegaphoneMessage) return false;
  MegaphoneNotification notification;
  try {
    notification = lv::json::Parse<MegaphoneNotification>(content);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("[MegaphoneHandle] A megaphone notification that does not read: ") +
                                  e.what());
    // True although nothing was shown: the code did match, so Install must not log it as
    // unhandled.
    return true;
  }
  // SenderUserId is read but goes no further.
  OnReceiveMegaphone(std::move(notification.SenderUsername), std::move(notification.Message), false);
  return true;
}

void MegaphoneHandle::Install() {
  NetworkService::AddEventReceivedNotification([](std::int32_t code, std::string, std::string content) {
    if (!HandleNotification(code, content)) {
      lv::engine::Debug::Log("[MegaphoneHandle] A notification without a handler: " + std::to_string(code));
    }
  });
}

void MegaphoneHandle::ResetForTests() { CurrentReceiver() = nullptr; }

}  // namespace Lumaville

#pragma once
// The world's rule for what a chat message a client writes holds (LocalServer::SetChatContentRule).
// Its content is the client's MessageContent record; its line, "Message", is what every member of
// the channel reads: a typed line (50 characters not counting the Thai marks), a megaphone line
// (TextLimits::kMegaphoneLine) or a club's activity line as the client writes it. The world takes a
// line of at most TextLimits::kChatLine characters (UTF-16 units), room for all of them.
#include <string>

namespace Lumaville::Server {

// Empty when the content is accepted, else the refusal: "Content invalid: ...".
std::string ChatContentRefusal(const std::string& content);

}  // namespace Lumaville::Server

/*
 * Parses a chat message's content and checks its "Message" line for type and length, answering
 * with a refusal text or an empty one.
 */
#include "server/chat_content.hpp"

#include <boost/json.hpp>

#include "base/text.hpp"
#include "protocol/text_limits.hpp"

namespace Lumaville::Server {

std::string ChatContentRefusal(const std::string& content) {
  boost::system::error_code error;
  const boost::json::value value = boost::json::parse(content, error);
  if (error || !value.is_object()) return "Content invalid: not a JSON object";
  const boost::json::value* line = value.as_object().if_contains("Message");
  // Content without a line, or with a null one, is accepted.
  if (line == nullptr || line->is_null()) return {};
  if (!line->is_string()) return "Content invalid: the line is not a text";
  // A character outside the basic plane, such as an emoji, counts as two.
  if (lv::Utf16Length(std::string_view(line->as_string())) > TextLimits::kChatLine) {
    return "Content invalid: the line is longer than " + std::to_string(TextLimits::kChatLine) + " characters";
  }
  return {};
}

}  // namespace Lumaville::Server

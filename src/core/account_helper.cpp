/*
 * Tests length before characters, so a name breaking both rules reports only the length.
 */
#include "core/account_helper.hpp"

#include "base/text.hpp"

namespace Lumaville {
namespace {

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool AccountHelper::IsLegalUsername(std::string_view str, std::string& errorMessage) {
  errorMessage.clear();
  if (lv::Utf16Length(str) < 5) {
    errorMessage = "Name has to be longer than 4 letters";
    return false;
  }
  // Runs over bytes: "José1" has five UTF-16 units and passes the length test, then fails on é.
  for (char c : str) {
    if (!IsAsciiLetterOrDigit(c)) {
      errorMessage = "Name has to be a-z,0-9";
      return false;
    }
  }
  return true;
}

}  // namespace Lumaville

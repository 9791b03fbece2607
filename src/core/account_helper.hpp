#pragma once
// Checks of account input: the user-name rule of the sign-up and rename forms.
#include <string>
#include <string_view>

namespace Lumaville {

class AccountHelper {
 public:
  // A legal user name has at least 5 characters (counted as UTF-16 code units, as the forms count
  // them) and only ASCII letters and digits. errorMessage is emptied, then names the first rule
  // broken: "Name has to be longer than 4 letters" or "Name has to be a-z,0-9".
  static bool IsLegalUsername(std::string_view str, std::string& errorMessage);
};

}  // namespace Lumaville

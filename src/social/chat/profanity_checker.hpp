#pragma once
// ProfanityChecker: the chat's word filter. Censoring gives the text with the banned words of the
// loaded filters censored; with no filter loaded the text comes back unchanged.
#include <string>

namespace Lumaville {

class ProfanityChecker {
 public:
  ProfanityChecker() = delete;

  static std::string Censoring(std::string text);
};

}  // namespace Lumaville

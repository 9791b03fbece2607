#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

// No word list is loaded yet: an unloaded filter leaves every text as it is.
std::string ProfanityChecker::Censoring(std::string text) { return text; }

}  // namespace Lumaville

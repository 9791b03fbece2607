#include "core/type_full_name.hpp"

namespace Lumaville {

std::string SystemTypeName(std::string_view demangled) {
  constexpr std::string_view kTop = "Lumaville::";
  constexpr std::string_view kAnonymous = "(anonymous namespace)::";
  if (demangled.substr(0, kTop.size()) == kTop) demangled.remove_prefix(kTop.size());
  std::string out;
  out.reserve(demangled.size());
  for (std::size_t i = 0; i < demangled.size(); ++i) {
    if (demangled.substr(i, kAnonymous.size()) == kAnonymous) {
      i += kAnonymous.size() - 1;
    } else if (demangled[i] == ':' && i + 1 < demangled.size() && demangled[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += demangled[i];
    }
  }
  return out;
}

}  // namespace Lumaville

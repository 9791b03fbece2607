/*
 * Turns a std::any into text by trying a fixed list of types, and reads a boolean from that text.
 */
#include "ui/widgets/open_parameter.hpp"

#include <cstdint>
#include <sstream>
#include <string_view>

namespace Lumaville {

namespace {

template <class T>
bool Number(const std::any& parameter, std::string& text) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it matches
  // the exact type: a short is not read as an int.
  const T* value = std::any_cast<T>(&parameter);
  if (value == nullptr) return false;
  std::ostringstream out;
  // Default stream formatting keeps six significant digits for reals: 2.50 gives 2.5 and 1234567.0
  // gives 1.23457e+06.
  out << *value;
  text = out.str();
  return true;
}

}  // namespace

std::optional<std::string> OpenParameterText(const std::any& parameter) {
  if (const auto* text = std::any_cast<std::string>(&parameter)) return *text;
  if (const auto* chars = std::any_cast<const char*>(&parameter)) return *chars ? std::string(*chars) : std::string();
  if (const auto* view = std::any_cast<std::string_view>(&parameter)) return std::string(*view);
  if (const auto* flag = std::any_cast<bool>(&parameter)) return std::string(*flag ? "True" : "False");
  std::string text;
  if (Number<int>(parameter, text) || Number<std::int64_t>(parameter, text) || Number<unsigned>(parameter, text) ||
      Number<std::uint64_t>(parameter, text) || Number<float>(parameter, text) || Number<double>(parameter, text)) {
    return text;
  }
  return std::nullopt;
}

bool OpenParameterIsTrue(const std::any& parameter) {
  const std::optional<std::string> text = OpenParameterText(parameter);
  if (!text) return false;
  std::string trimmed;
  for (char c : *text) {
    // Spaces and tabs are dropped wherever they stand, so " Tr ue" counts as true, while the
    // number 1 gives "1" and counts as false.
    if (c != ' ' && c != '\t') trimmed.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return trimmed == "true";
}

}  // namespace Lumaville

#pragma once
// The text form of a navigator open parameter, as panels read their parameters: texts as they are,
// booleans as "True"/"False", whole and real numbers in their shortest form; none for any other
// value (or an empty one).
#include <any>
#include <optional>
#include <string>

namespace Lumaville {

std::optional<std::string> OpenParameterText(const std::any& parameter);
// Whether the text form parses as the boolean true (letter case ignored).
bool OpenParameterIsTrue(const std::any& parameter);

}  // namespace Lumaville

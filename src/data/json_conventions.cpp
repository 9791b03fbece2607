#include "data/json_conventions.hpp"

namespace Lumaville {

void InitializeJsonConverter() {
  lv::json::JsonSettings& settings = lv::json::DefaultSettings::Instance();
  // The record layer's date-time readers take the ISO forms with "Z", with an offset or with
  // neither, and give the UTC clock time of the first two, which is what the offset-less pattern
  // reads. On the write side the pattern is given to date-times without offset only: written into
  // date-times with offset it would put their clock time before a literal "Z", another instant,
  // while those keep their own offset.
  settings.read.dateTimeFormat = std::string(kJsonDateTimeFormat);
  settings.write.plainDateTimeFormat = std::string(kJsonDateTimeFormat);
}

std::string JsonConvertExtension::JoinObjects(const std::vector<std::string>& jsonTexts) {
  std::string joined;
  for (const std::string& text : jsonTexts) {
    joined += ',';
    joined += text;
  }
  const std::size_t first = joined.find_first_not_of(',');
  if (first == std::string::npos) return "[]";
  const std::size_t last = joined.find_last_not_of(',');
  return "[" + joined.substr(first, last - first + 1) + "]";
}

}  // namespace Lumaville

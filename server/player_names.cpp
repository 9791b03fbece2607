/*
 * Decides whether a text a player wants to set is accepted, and says why when it is not; an empty
 * string means accepted. NameRefusal judges one name and reads the prohibited words last, once the
 * name has passed the length and character tests. AccountUpdateRefusal first screens the other
 * texts of an update, then settles whether it renames anything and passes a new display name to
 * NameRefusal. Nothing is changed or kept between calls, so applying an accepted value is left to
 * the caller.
 */
#include "server/player_names.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "base/text.hpp"
#include "engine/file_io.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "services/gameserver/records.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// Latin letters, digits and the Thai block U+0E01 to U+0E5B, in well-formed UTF-8.
bool IsNameText(const std::string& name) {
  // Each pass consumes one whole character: one byte for a letter or digit, three for a Thai one.
  // E0 B8 81 gives 0, then 0x38 << 6 = 0xE00, then 1, together U+0E01, the lowest accepted point.
  for (std::size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      ++i;
      continue;
    }
    // The whole Thai block is encoded with the lead byte E0, so another lead byte is refused at
    // once, as is a sequence cut off by the end of the text.
    if (c != 0xE0 || i + 2 >= name.size()) return false;
    const unsigned char b1 = static_cast<unsigned char>(name[i + 1]);
    const unsigned char b2 = static_cast<unsigned char>(name[i + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
    const std::uint32_t point = ((c & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    // The range also refuses overlong forms: E0 with a second byte below A0 yields a point under
    // 0x800.
    if (point < 0x0E01 || point > 0x0E5B) return false;
    i += 3;
  }
  return true;
}

std::string Lower(std::string text) {
  // Only A to Z change; the bytes of Thai characters pass through as they are.
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The words of every list of "profanitys" in resources/Data/ProhibitedWords.json beside the master
// data's folder; none when the file is absent or unreadable.
std::vector<std::string> ProhibitedWords() {
  std::vector<std::string> words;
  const auto file = MasterdataBundle::SourceTreeFolder().parent_path() / "resources" / "Data" / "ProhibitedWords.json";
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return words;
  boost::system::error_code error;
  const json::value value = json::parse(lv::engine::File::ReadAllText(file), error);
  const json::value* lists = !error && value.is_object() ? value.as_object().if_contains("profanitys") : nullptr;
  if (lists == nullptr || !lists->is_object()) return words;
  for (const auto& language : lists->as_object()) {
    if (!language.value().is_array()) continue;
    for (const json::value& word : language.value().as_array()) {
      // An empty word would be found in every name and refuse them all, so it is skipped. The
      // words are lowered as NameRefusal lowers the name, since the search compares bytes.
      if (word.is_string() && !word.as_string().empty()) words.push_back(Lower(std::string(word.as_string())));
    }
  }
  return words;
}

// Whether the text holds a control character (C0, DEL, C1) or one that changes the direction of the
// text around it (the marks, embeddings, overrides and isolates), which would make a text shown to
// others look like another or spill over what follows it.
bool HasControlOrDirection(const std::string& text) {
  // Stepping byte by byte does not misfire inside a character: continuation bytes lie in 80 to BF,
  // apart from the controls and the lead bytes C2, D8 and E2 tested here.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c == 0xC2 && next >= 0x80 && next <= 0x9F) return true;  // U+0080-U+009F
    if (c == 0xD8 && next == 0x9C) return true;                   // U+061C
    if (c == 0xE2 && i + 2 < text.size()) {
      const unsigned char b1 = static_cast<unsigned char>(text[i + 1]);
      const unsigned char b2 = static_cast<unsigned char>(text[i + 2]);
      if (b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) return true;  // U+200E-F, U+202A-E
      if (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9) return true;                                  // U+2066-U+2069
    }
  }
  return false;
}

}  // namespace

std::string NameRefusal(const std::string& name) {
  // A Thai character is one unit though it takes three bytes, so three Thai letters are too short
  // at nine bytes.
  const std::size_t length = lv::Utf16Length(name);
  if (length <= 3) return "The name is too short";
  if (!IsNameText(name)) return "The name holds a character that is not allowed";
  if (length > kNameLimit) return "The name is too long";
  const std::string lower = Lower(name);
  for (const std::string& word : ProhibitedWords()) {
    // A word counts wherever it stands: a listed "abc" refuses "xABCd".
    if (lower.find(word) != std::string::npos) return "The name holds a prohibited word";
  }
  return {};
}

std::string AccountUpdateRefusal(const gs::User& account, const gs::AccountUpdate& update) {
  const std::pair<const char*, const std::optional<std::string>*> texts[] = {
      {"Avatar URL", &update.AvatarUrl}, {"Lang tag", &update.LangTag}, {"Location", &update.Location},
      {"Timezone", &update.Timezone}};
  for (const auto& [subject, text] : texts) {
    if (*text && HasControlOrDirection(**text)) {
      return std::string(subject) + " invalid: a control or text-direction character";
    }
  }
  const bool renamesUser = update.Username && *update.Username != account.Username;
  const bool renamesCharacter = update.DisplayName && *update.DisplayName != account.DisplayName;
  if (!renamesUser && !renamesCharacter) return {};
  // Once a display name is stored, a change of either name stops here, before the new name is
  // judged.
  if (!account.DisplayName.empty()) return "Display name invalid: a named character is renamed by the rename only";
  if (renamesCharacter) {
    const std::string refusal = NameRefusal(*update.DisplayName);
    if (!refusal.empty()) return "Display name invalid: " + refusal;
  }
  return {};
}

}  // namespace Lumaville::Server

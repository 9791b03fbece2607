/*
 * Keeps a reason and a list of path segments, and renews the complete message whenever a segment
 * is added, so what() only returns a stored string.
 */
#include "base/json/error.hpp"

#include <utility>

namespace lv::json {
namespace {

// ASCII only: "a1" passes, while "1a", "a-b" and the empty key are shown in brackets and quotes.
bool IsIdentifier(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

// The base class is initialized first and copies the reason, so moving it afterwards is fine.
JsonError::JsonError(std::string reason)
    : std::runtime_error(reason), reason_(std::move(reason)) {
  Rebuild();
}

std::string JsonError::Path() const {
  if (segments_.empty()) return "<root>";
  std::string path;
  // Segments are stored innermost first, so price, 3, items is walked backwards to give
  // items[3].price.
  for (auto it = segments_.rbegin(); it != segments_.rend(); ++it) {
    switch (it->kind) {
      case SegmentKind::Member:
        if (!path.empty()) path += '.';
        path += it->text;
        break;
      case SegmentKind::Index:
        path += '[';
        path += std::to_string(it->index);
        path += ']';
        break;
      case SegmentKind::Key:
        if (IsIdentifier(it->text)) {
          if (!path.empty()) path += '.';
          path += it->text;
        } else {
          path += '[';
          AppendQuoted(path, it->text);
          path += ']';
        }
        break;
    }
  }
  return path;
}

void JsonError::PrependMember(std::string_view name) {
  segments_.push_back({SegmentKind::Member, std::string(name)});
  Rebuild();
}

void JsonError::PrependIndex(std::size_t index) {
  segments_.push_back({SegmentKind::Index, {}, index});
  Rebuild();
}

void JsonError::PrependKey(std::string_view key) {
  segments_.push_back({SegmentKind::Key, std::string(key)});
  Rebuild();
}

// Has to run after every change to segments_. It replaces the text, so a pointer obtained earlier
// from what() must not be used afterwards.
void JsonError::Rebuild() { what_ = Path() + ": " + reason_; }

}  // namespace lv::json

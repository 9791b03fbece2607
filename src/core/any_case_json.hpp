#pragma once
// Member names matched without regard to letter case, for the records that opt in
// (LV_PLAYER_JSON_ANY_CASE): the player records and the master data whose server spells its
// members in either case.
#include <boost/json/value.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/json/json.hpp"

namespace Lumaville::PlayerJson {

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Reads a described record with its member names matched without regard to letter case: an object
// whose keys all match exactly goes straight to the record layer; otherwise a copy with the keys
// spelt as the record spells them is read. A key matching no member is left for the layer to
// ignore. Writes are the record layer's (exact names).
template <class T>
struct AnyCaseRecordConverter {
  static const T& Defaults() {
    static const T value{};
    return value;
  }

  static void Read(const boost::json::value& json, T& out, lv::json::ReadContext& ctx) {
    const boost::json::object* obj = json.if_object();
    if (!obj) {
      lv::json::RecordConverter<T>::Read(json, out, ctx);
      return;
    }
    static constexpr auto names = lv::json::detail::JsonNames<T>(lv::json::detail::MembersOf<T>{});
    bool needsCopy = false;
    for (const auto& kv : *obj) {
      const std::string_view key(kv.key().data(), kv.key().size());
      bool exact = false;
      for (const auto& name : names) {
        if (name == key) {
          exact = true;
          break;
        }
      }
      if (exact) continue;
      for (const auto& name : names) {
        if (EqualsIgnoreCase(name, key)) {
          needsCopy = true;
          break;
        }
      }
      if (needsCopy) break;
    }
    if (!needsCopy) {
      lv::json::RecordConverter<T>::Read(json, out, ctx);
      return;
    }
    boost::json::object renamed;
    renamed.reserve(obj->size());
    for (const auto& kv : *obj) {
      std::string_view key(kv.key().data(), kv.key().size());
      for (const auto& name : names) {
        if (EqualsIgnoreCase(name, key)) {
          key = name;
          break;
        }
      }
      // Of two keys differing only in letter case, the first wins.
      renamed.emplace(boost::json::string_view(key.data(), key.size()), kv.value());
    }
    lv::json::RecordConverter<T>::Read(boost::json::value(std::move(renamed)), out, ctx);
  }

  static void Write(const T& in, boost::json::value& out, lv::json::WriteContext& ctx) {
    lv::json::RecordConverter<T>::Write(in, out, ctx, ctx.Options().omitDefaults ? &Defaults() : nullptr);
  }
};

}  // namespace Lumaville::PlayerJson

// Global scope, after the record's description: its member names read without regard to case.
#define LV_PLAYER_JSON_ANY_CASE(T)                                                   \
  template <>                                                                        \
  struct lv::json::JsonConverter<T> : ::Lumaville::PlayerJson::AnyCaseRecordConverter<T> {};


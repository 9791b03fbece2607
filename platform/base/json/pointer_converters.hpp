#pragma once
// JSON conversion of values held through std::shared_ptr: null reads as no object and a null
// pointer writes null; a read always makes a fresh object, so other holders of the old one keep it.
#include <boost/json/value.hpp>

#include <memory>
#include <utility>

#include "base/json/convert.hpp"

namespace lv::json {

template <class T>
struct JsonConverter<std::shared_ptr<T>> {
  static constexpr bool readsNull = true;
  static void Read(const boost::json::value& json, std::shared_ptr<T>& out, ReadContext& ctx) {
    if (json.is_null()) {
      out.reset();
      return;
    }
    auto fresh = std::make_shared<T>();
    ReadValue(json, *fresh, ctx);
    out = std::move(fresh);
  }
  static void Write(const std::shared_ptr<T>& in, boost::json::value& out, WriteContext& ctx) {
    if (!in) {
      out = nullptr;
    } else {
      WriteValue(*in, out, ctx);
    }
  }
};

}  // namespace lv::json

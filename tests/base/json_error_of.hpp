#pragma once
// The message of the JSON error a read throws, or "(no error)".
#include <functional>
#include <string>

#include "base/json/error.hpp"

namespace lv::json {

inline std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const JsonError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace lv::json

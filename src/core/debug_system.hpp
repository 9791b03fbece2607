#pragma once
// DebugSystem<T>: the logger a class keeps for its own diagnostic messages. It knows its owner's
// full name and an enable flag, and drops every message: nothing is written, whatever enable says.
// A class that wants its messages seen logs through lv::engine::Debug instead.
#include <string>
#include <string_view>

#include "core/type_full_name.hpp"

namespace Lumaville {

template <class T>
class DebugSystem {
 public:
  explicit DebugSystem(bool enable) : className(FullTypeName<T>()), enable(enable) {}
  virtual ~DebugSystem() = default;

  virtual void Log(std::string_view message) { (void)message; }
  virtual void LogWarning(std::string_view message) { (void)message; }
  virtual void LogError(std::string_view message) { (void)message; }

  std::string className;
  bool enable;
};

}  // namespace Lumaville

#pragma once
// Readable names of C++ types, for log lines and object names: the demangled name as the compiler
// spells it ("lv::engine::Transform", "Lumaville::BoardGame::Spyfall::SpyfallAudioPlayer").
#include <string>
#include <typeinfo>

namespace lv::engine {

// The demangled name of a type_info ("std::" spellings as the compiler writes them).
std::string DemangledName(const std::type_info& type);

// The demangled name of T, computed once per type.
template <class T>
const std::string& TypeName() {
  static const std::string name = DemangledName(typeid(T));
  return name;
}

}  // namespace lv::engine

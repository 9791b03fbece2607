/*
 * Turns a compiler's mangled type name into readable text, or returns it unchanged on failure;
 * unique_ptr frees the demangler's malloc'd buffer.
 */
#include "engine/type_name.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace lv::engine {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) return demangled.get();
  return type.name();
}

}  // namespace lv::engine

#pragma once
// The full name of a class of the system, written as the system writes it in object names and log
// lines: namespaces joined by dots ("BoardGame.Spyfall.SpyfallAudioPlayer"). The system's own
// top namespace, Lumaville, is its global namespace and is left out, and so are anonymous
// namespaces (file-local classes are known by their plain names). A class whose full name is
// spelled differently declares it itself:
//   static constexpr std::string_view kTypeName = "Lumaville.Quest.QuestManager";
// (declared on that class; a derived class without its own kTypeName would show its base's).
#include <concepts>
#include <string>
#include <string_view>

#include "engine/type_name.hpp"

namespace Lumaville {

template <class T>
concept HasDeclaredTypeName = requires {
  { T::kTypeName } -> std::convertible_to<std::string_view>;
};

// "Lumaville::A::B" -> "A.B": the leading "Lumaville::" and every "(anonymous namespace)::" go,
// every other "::" becomes ".".
std::string SystemTypeName(std::string_view demangled);

template <class T>
const std::string& FullTypeName() {
  static const std::string name = [] {
    if constexpr (HasDeclaredTypeName<T>) {
      return std::string(std::string_view(T::kTypeName));
    } else {
      return SystemTypeName(lv::engine::TypeName<T>());
    }
  }();
  return name;
}

}  // namespace Lumaville

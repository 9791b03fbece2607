# lv_layer(NAME DIR ROOT DEPS...): one static library per layer or subsystem folder, made of every
# source file below DIR. ROOT is the include root its headers are reached from ("platform", "src", or
# "." for protocol/, whose headers read "protocol/...").
# A folder that has only headers so far becomes an interface library. DIR may be a group of
# folders, "first,second,...", that call each other freely and build as one library.
# The test build links the game's libraries as shared libraries: each of its many programs then
# holds its own tests only, not a copy of the whole game with its sanitizer checks.
if(LV_SHARED_LIBS)
  set(LV_LIBRARY_KIND SHARED)
else()
  set(LV_LIBRARY_KIND STATIC)
endif()

function(lv_layer name dir root)
  # EXCLUDE folder...: folders below DIR that are layers of their own (relative to this file's
  # folder), left out of this one; the arguments after them are the libraries it links.
  set(libs ${ARGN})
  set(excluded "")
  if(libs AND "${ARGV3}" STREQUAL "EXCLUDE")
    list(POP_FRONT libs)
    while(libs)
      list(GET libs 0 word)
      if(word MATCHES "^lv_" OR TARGET ${word} OR word MATCHES "::")
        break()
      endif()
      list(APPEND excluded ${word})
      list(POP_FRONT libs)
    endwhile()
  endif()
  # DIR may name a group of folders built as one library: "first,second,...".
  string(REPLACE "," ";" dirs "${dir}")
  set(srcs "")
  foreach(d IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(sub IN LISTS excluded)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(srcs)
    add_library(${name} ${LV_LIBRARY_KIND} ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/${root})
    target_link_libraries(${name} PUBLIC ${libs})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/${root})
    target_link_libraries(${name} INTERFACE ${libs})
  endif()
endfunction()

# lv_test_suite(NAME DIR DEPS...): one GoogleTest executable from every test source below DIR, linked
# to DEPS and the game's test support (lv_test_support_game). A platform suite names
# lv_test_support, the platform part, among its DEPS instead, and then links nothing of the game.
function(lv_test_suite name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set(support lv_test_support_game)
  if(lv_test_support IN_LIST ARGN)
    set(support "")
  endif()
  target_link_libraries(${name} PRIVATE ${support} ${ARGN} GTest::gmock)
  lv_test_precompiled_headers(${name} REUSE_FROM lv_test_support)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS ${name}
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

# lv_test_precompiled_headers(TARGET [REUSE_FROM OWNER]): GoogleTest, Boost's JSON headers and the
# standard library, parsed once for every test source (LV_TEST_PCH). The test support compiles the
# header; each suite reuses it, so all of them share one compile. Only outside headers go in: a
# project header left out of a test's includes still fails its build.
function(lv_test_precompiled_headers target)
  if(NOT LV_TEST_PCH)
    return()
  endif()
  if(ARGN)
    target_precompile_headers(${target} ${ARGN})
  else()
    target_precompile_headers(${target} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstring> <filesystem> <fstream>
      <functional> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string>
      <string_view> <thread> <tuple> <type_traits> <unordered_map> <utility> <variant> <vector>
      <coroutine>
      <boost/json.hpp> <boost/describe.hpp> <boost/mp11.hpp>)
  endif()
  # ccache hits on sources that use a precompiled header need the header given by -include (as
  # CMake does) or -fpch-preprocess, and the sloppiness set in Toolchain.cmake.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# Compiler launcher, linker and warning policy shared by every target.
find_program(LV_CCACHE ccache)
if(LV_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${LV_CCACHE})
endif()

find_program(LV_MOLD mold)
if(LV_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -Werror -Werror=unused-result -Wno-missing-field-initializers)

if(LV_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang++ (CMAKE_CXX_COMPILER=clang++)")
  endif()
  # Coverage for libFuzzer in every library; the targets link the fuzzer's main (fuzz/). clang 14
  # cannot emit the function-type check of coroutine frames together with coverage ("Cannot
  # represent a difference across sections"): that one check is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(LV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Boost.JSON is used header-only through its compiled library; keep Boost quiet about deprecated bits.
add_compile_definitions(BOOST_ALLOW_DEPRECATED_HEADERS BOOST_BIND_GLOBAL_PLACEHOLDERS)

# g++ 12's flow-based diagnostics (-Wrestrict, -Wmaybe-uninitialized, -Wdangling-pointer) report
# false positives inside the standard library at higher optimisation levels; they stay warnings.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-error=restrict -Wno-error=maybe-uninitialized -Wno-error=dangling-pointer)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Release flags" FORCE)

# clang leaves sized deallocation off by default; the frame allocator's sized delete needs it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fsized-deallocation)
endif()

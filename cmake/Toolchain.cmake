# Compiler launcher, linker and warning policy shared by every target.
# ccache serves the precompiled headers of the test suites only when it may ignore the macros and
# time stamps they hold; it is set here and in the scripts, not in a user's ccache.conf.
find_program(LV_CCACHE ccache)
if(LV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${LV_CCACHE})
endif()

# Libraries link with mold, which compresses their large debug lines on every core. Programs link
# with lld where it is installed: mold 1.10 can spin for ever on a program's frame-table index
# (.eh_frame_hdr; one test program of the game did so at each link, while GNU ld and lld linked
# the same objects in a second), and a test program holds little more than its own sources.
find_program(LV_MOLD mold)
find_program(LV_LLD ld.lld)
set(LV_PROGRAM_LINKER "")
if(LV_LLD)
  set(LV_PROGRAM_LINKER lld)
elseif(LV_MOLD)
  set(LV_PROGRAM_LINKER mold)
endif()
set(lv_is_program "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>")
if(LV_MOLD)
  add_link_options("$<$<NOT:${lv_is_program}>:-fuse-ld=mold>")
endif()
if(LV_PROGRAM_LINKER)
  add_link_options("$<${lv_is_program}:-fuse-ld=${LV_PROGRAM_LINKER}>")
  # The static initialisers (.text.startup) stay together, as GNU ld keeps them: mold and lld would
  # spread them over the whole code, and a start would fault in a page of code for each of them.
  add_link_options("$<${lv_is_program}:-Wl,-z,keep-text-section-prefix>")
endif()

add_compile_options(-Wall -Wextra -Werror=unused-result -Wno-missing-field-initializers)
# Warnings are errors in the test build (cmake/TestBuild.cmake, so in CI) and wherever LV_WERROR is
# on; a user's build with another compiler's new warnings still builds.
if(LV_WERROR)
  add_compile_options(-Werror)
endif()

# Each function in a section of its own, so that a link may place the functions in an order of its
# own (the client's, apps/lumaville); the sanitized and the fuzzing builds keep a section a source.
if(NOT LV_SANITIZE AND NOT LV_BUILD_FUZZ)
  add_compile_options(-ffunction-sections)
endif()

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

# The thread sanitizer finds data races between the threads of the world (the gateway's contexts,
# the content host's connections, the task pool, the store's writer); it cannot go with the
# address sanitizer, so it is a build of its own (scripts/test --tsan).
if(LV_SANITIZE_THREAD)
  if(LV_SANITIZE)
    message(FATAL_ERROR "LV_SANITIZE_THREAD and LV_SANITIZE exclude each other")
  endif()
  # Boost.Asio orders its handlers with fences (std_fenced_block), which the sanitizer does not
  # model; g++ warns of each. The code's own synchronisation uses no fence.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  add_link_options(-fsanitize=thread)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-var-tracking)
  endif()
endif()

if(LV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizers' check data holds millions of addresses: linked at a fixed address, a program
  # carries no relocation for each of them (a quarter of its size), and its line tables go in
  # compressed. Each test program links the whole game, so this is most of the build's disk.
  # Without RELRO: mold places a fixed-address program's read-only-after-relocation range from an
  # unaligned address, and on some layouts the loader's mprotect of it fails ("cannot apply
  # additional memory protection after relocation"); test programs do not need that hardening.
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie;-Wl,-z,norelro>"
                   -Wl,--compress-debug-sections=zlib)
  # clang 14 cannot emit the function-type check of coroutine frames in optimised code ("Cannot
  # represent a difference across sections"): that one check is left out under clang.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fno-sanitize=function)
  endif()
  # g++'s tracking of where each local lives through optimised code costs a fifth of the compile
  # time; the sanitizers' reports need only the line tables and the inlined frames, which stay.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-var-tracking)
  endif()
endif()

# Batches of sources compiled as one: the code that headers bring (tasks, records' conversions,
# the engine's references, the standard library's templates) is generated once a batch instead of
# once a source. A file's own anonymous namespace then shares its batch with other files', so the
# names in it must differ from theirs (a clash is a compile error, never a silent change); g++'s
# warning about types of an anonymous namespace used outside their main file does not apply.
set(LV_UNITY_BATCH 8 CACHE STRING "Sources compiled together in one batch (with LV_UNITY)")
if(LV_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${LV_UNITY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# Boost.JSON is used header-only through its compiled library; keep Boost quiet about deprecated bits.
add_compile_definitions(BOOST_ALLOW_DEPRECATED_HEADERS BOOST_BIND_GLOBAL_PLACEHOLDERS)

# clang keeps C++14's sized deallocation off unless asked; g++ has it on, and the frame allocator
# of the tasks uses it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fsized-deallocation)
endif()

# g++ 12's flow-based diagnostics (-Wrestrict, -Wmaybe-uninitialized, -Wdangling-pointer) report
# false positives inside the standard library at higher optimisation levels; they stay warnings.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-error=restrict -Wno-error=maybe-uninitialized -Wno-error=dangling-pointer)
endif()

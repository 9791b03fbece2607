# The configuration of the test build, shared by scripts/test and scripts/build-cost:
#   cmake -C cmake/TestBuild.cmake -S . -B build/test -G Ninja
# Address and undefined-behaviour sanitizers, warnings as errors, optimised code with line tables.
# -O1 rather than -O2: the optimiser still inlines, shares stack slots and keeps values in
# registers, which is what the sanitizers need to see faults that only optimised code shows,
# at about 70% of the compile time (docs/building.md has the figures). -g1: the line tables and
# inlined frames the sanitizers' reports name, without the locals' descriptions (configure with
# "-O0 -g" to step through a test in a debugger).
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type of the test build" FORCE)
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1" CACHE STRING "Flags of the test build" FORCE)
# The thread sanitizer's build (scripts/test --tsan, -DLV_SANITIZE_THREAD=ON before -C) takes it
# in their place.
if(LV_SANITIZE_THREAD)
  set(LV_SANITIZE OFF CACHE BOOL "Build with address and undefined-behaviour sanitizers" FORCE)
else()
  set(LV_SANITIZE ON CACHE BOOL "Build with address and undefined-behaviour sanitizers" FORCE)
endif()
set(LV_WERROR ON CACHE BOOL "Treat warnings as errors" FORCE)
set(LV_BUILD_TESTS ON CACHE BOOL "Build the test suites" FORCE)
# The benchmarks are built too (not run), so that a change that breaks one shows in the test build.
set(LV_BUILD_BENCH ON CACHE BOOL "Build the benchmarks" FORCE)
# They only have to link: their programs carry no debug info or symbols, so the build stays small on disk.
set(LV_BENCH_COMPILE_ONLY ON CACHE BOOL "Link the benchmarks without debug info" FORCE)
# Sources compiled in batches (see cmake/Toolchain.cmake); the clang build turns it off, so that a
# source that lacks an include still fails there.
set(LV_UNITY ON CACHE BOOL "Compile sources in batches" FORCE)
# The game's libraries shared: the many test programs then hold their own tests, not each a copy of
# the whole game (docs/building.md).
set(LV_SHARED_LIBS ON CACHE BOOL "Build the game's libraries as shared libraries" FORCE)

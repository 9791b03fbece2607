# Every dependency comes from Debian's archive (see scripts/setup).
#
# A program linked from the game's archives (the release and bench builds) takes the C libraries
# Debian also ships as archives (Boost.JSON, ICU, SQLite, PCRE2, Nettle, libpng) into itself: each shared
# library is a file the loader opens, maps and binds symbol by symbol at every start. Shared stay:
# libstdc++ (fmt and Box2D come only shared and are built on it, and a second copy of it in one
# process would not share their exceptions' and streams' state) and zlib; spdlog is compiled from
# its headers into the engine's log, its one user (platform/CMakeLists.txt). No program links
# OpenSSL: the digests and ciphers are Nettle's, and the certificate checks call the libcrypto that
# libcurl, opened at its first request, brings with its libssl (services/web/tls_functions.hpp),
# since they read libcurl's objects and both must be one copy; the suites that check against
# OpenSSL's own results link it. The test build's shared game libraries take the shared system
# ones.
# --as-needed leaves out of a program a library nothing in it uses.
if(NOT LV_SHARED_LIBS)
  set(LV_STATIC_SYSTEM_LIBS ON)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--as-needed>")
else()
  set(LV_STATIC_SYSTEM_LIBS OFF)
endif()
find_package(Threads REQUIRED)
find_package(Boost 1.81.0 REQUIRED COMPONENTS json)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(box2d 2.4 REQUIRED)
# The navigation's bake (Recast); Debian ships it shared only, and no CMake package (cmake/FindRecast.cmake).
list(APPEND CMAKE_MODULE_PATH "${PROJECT_SOURCE_DIR}/cmake")
find_package(Recast REQUIRED)
find_package(ZLIB REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(SQLite3 REQUIRED)
find_package(SQLiteCpp REQUIRED)
find_package(PkgConfig REQUIRED)
# The world process's PostgreSQL store (libpq-dev): shared in every build, as libpq brings its own
# TLS, Kerberos and LDAP libraries.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
# The world processes' link over NATS (libnats-dev).
pkg_check_modules(LIBNATS REQUIRED IMPORTED_TARGET libnats)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# AES (base/crypto): Nettle's ciphers need no set-up at their first use.
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
if(LV_STATIC_SYSTEM_LIBS)
  # TARGET links ARCHIVE (a file name) in place of the shared library it was found as, and what
  # the archive needs beside it (an archive names none of it). The declarations are the same for
  # both forms on this platform (no import or export attributes), so the sources compile as they did.
  function(lv_use_archive target archive)
    string(MAKE_C_IDENTIFIER "LV_ARCHIVE_${archive}" variable)
    find_library(${variable} NAMES ${archive} REQUIRED)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
      set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${${variable}} ${ARGN})
    else()
      set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${${variable}}
                            IMPORTED_LOCATION_RELEASE ${${variable}} IMPORTED_LOCATION_NONE ${${variable}})
      if(ARGN)
        set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
      endif()
    endif()
  endfunction()
  lv_use_archive(Boost::json libboost_json.a Boost::container)
  lv_use_archive(Boost::container libboost_container.a)
  lv_use_archive(ICU::data libicudata.a)
  lv_use_archive(ICU::uc libicuuc.a ICU::data ${CMAKE_DL_LIBS})
  lv_use_archive(ICU::i18n libicui18n.a ICU::uc)
  lv_use_archive(SQLite::SQLite3 libsqlite3.a m ${CMAKE_DL_LIBS} Threads::Threads)
  lv_use_archive(PkgConfig::PCRE2 libpcre2-8.a)
  lv_use_archive(PkgConfig::NETTLE libnettle.a)
endif()
if(LV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The tests' own HTTP servers (plain and TLS); nothing the game ships links it.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(LV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

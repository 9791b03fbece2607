# lv_layer(NAME DIR ROOT DEPS...): one static library per layer or subsystem folder, made of every
# source file below DIR. ROOT is the include root its headers are reached from ("platform" or "src").
# A folder that has only headers so far becomes an interface library.
function(lv_layer name dir root)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/${root})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/${root})
    target_link_libraries(${name} INTERFACE ${ARGN})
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

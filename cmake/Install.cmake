# What `cmake --install` puts in place: the client (lumaville and its view), the world
# (lumaville-world with its systemd unit), the shipped data in <prefix>/share/lumaville, where an
# installed program finds it (base/shipped_root.hpp), and the docs. `cpack` makes the world's
# Debian package from the "world" component.
include(GNUInstallDirs)
install(TARGETS lumaville lumaville-view RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)
install(TARGETS lumaville-world RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT world)
foreach(component client world)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/lumaville/assets COMPONENT ${component})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumaville-${component} COMPONENT ${component})
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumaville-client
        COMPONENT client PATTERN "*.png" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/docs/server.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumaville-world
        COMPONENT world)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumaville-world.service DESTINATION lib/systemd/system COMPONENT world)

set(CPACK_PACKAGE_NAME lumaville)
set(CPACK_PACKAGE_VENDOR "The Lumaville authors")
set(CPACK_PACKAGE_CONTACT "The Lumaville authors <lumaville@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lumaville's world server: the game server a town of players signs in to")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL world)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_WORLD_PACKAGE_NAME lumaville-world)
set(CPACK_DEBIAN_WORLD_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_WORLD_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/postinst ${PROJECT_SOURCE_DIR}/packaging/prerm ${PROJECT_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_WORLD_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# What `cmake --install` lays out (under /usr in the package): the two programs in bin/, the
# client's resources in share/drovik/, a desktop entry with hicolor icons, a man page and the
# licences. The installed game finds its resources at ../share/drovik beside its binary.
include(GNUInstallDirs)
# Installing (and packaging) takes the two programs as built; it does not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(DIRECTORY "${DROVIK_RESOURCE_DIR}/data" "${DROVIK_RESOURCE_DIR}/assets"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/drovik")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/drovik.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size 16 24 32 48 64 128 256)
  install(FILES "${DROVIK_RESOURCE_DIR}/assets/icons/drovik_${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME drovik.png)
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/packaging/drovik.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${CMAKE_SOURCE_DIR}/CREDITS.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_PACKAGE_NAME drovik)
set(CPACK_PACKAGE_VENDOR "the Drovik team")
set(CPACK_PACKAGE_CONTACT "the Drovik team <drovik@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korean flower-card game played with the hwatu deck")
set(CPACK_PACKAGE_DESCRIPTION
    "A portrait, pixel-art game of the three-player DROVIK 3P, the two-player Matgo and a practice
table against bots, with a light lobby economy, and drovik-server, the game server it talks to.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the two programs link, found by dpkg-shlibdeps from the built binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

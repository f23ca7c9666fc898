# The desktop package: `cmake --install` puts the program in bin/, its assets
# in share/logjam/assets, a desktop entry and an icon where desktops look for
# them; CPack makes a .deb that depends on the Debian packages it links.
include(GNUInstallDirs)

install(TARGETS logjam RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/logjam/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/logjam.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/logjam.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/web/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME logjam.png)

# The installed program finds its assets from where it runs: bin/ to share/logjam/assets.
file(RELATIVE_PATH installed_assets "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${CMAKE_INSTALL_DATADIR}/logjam/assets")
target_compile_definitions(logjam_app PRIVATE LOGJAM_INSTALLED_ASSETS="${installed_assets}")

set(CPACK_PACKAGE_NAME logjam)
set(CPACK_PACKAGE_VENDOR "Logjam")
set(CPACK_PACKAGE_CONTACT "Logjam developers <logjam@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual crowd-push game: two crowds push a heavy log along a track")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The Debian packages of the libraries it links (Bookworm's names), and the font it sets text in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= 2.26), libepoxy0 (>= 1.5), libgl1, libbullet3.24, libstb0, fonts-dejavu-core, libc6, libstdc++6, libgcc-s1")
include(CPack)

# Installing on Linux as a desktop program: the program in bin/, its menu entry, its icon in the
# hicolor theme and its AppStream metainfo; and a .deb of all that (cpack -G DEB).

include(GNUInstallDirs)

set(VORAROZ_APP_ID org.voraroz.VorarozPatcher)
set(linux_resources ${CMAKE_SOURCE_DIR}/resources/linux)

install(TARGETS voraroz-patcher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${linux_resources}/${VORAROZ_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${linux_resources}/${VORAROZ_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/generated/${VORAROZ_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/${VORAROZ_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16x16 32x32 48x48)
  install(FILES ${linux_resources}/icons/${size}/${VORAROZ_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${linux_resources}/icons/scalable/${VORAROZ_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voraroz-patcher)
set(CPACK_PACKAGE_VENDOR "Voraroz Patcher developers")
set(CPACK_PACKAGE_CONTACT "Voraroz Patcher developers <voraroz-patcher@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and patcher for the values of a game's program")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Voraroz Patcher edits the constants that the game keeps inside its Windows program\n"
    "RezozuvE.exe and patches them into it. Start it from the desktop menu, which asks\n"
    "for the game's folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The package's dependencies are read from the libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

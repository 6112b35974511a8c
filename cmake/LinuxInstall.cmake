# Installing on Linux as a desktop program: both programs in bin/, their manual pages, the command
# line's bash completion, the menu entry, the icon in the hicolor theme, the AppStream metainfo and
# the package's copyright and changelog; and a .deb of all that (cpack -G DEB).

include(GNUInstallDirs)

set(VORAROZ_APP_ID org.voraroz.voraroz_patcher)
set(VORAROZ_PACKAGE voraroz-patcher)
set(linux_resources ${CMAKE_SOURCE_DIR}/resources/linux)
set(generated ${CMAKE_BINARY_DIR}/generated)
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/${VORAROZ_PACKAGE})

install(TARGETS voraroz-patcher voraroz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${linux_resources}/${VORAROZ_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${linux_resources}/${VORAROZ_APP_ID}.metainfo.xml
               ${generated}/${VORAROZ_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${VORAROZ_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16x16 32x32 48x48)
  install(FILES ${linux_resources}/icons/${size}/${VORAROZ_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${linux_resources}/icons/scalable/${VORAROZ_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${linux_resources}/bash-completion/voraroz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Manual pages and the changelog are installed compressed, as Debian has them; gzip -n keeps no
# time stamp, so the same sources give the same package.
set(compressed_files)
function(voraroz_compressed source name)
  configure_file(${source} ${generated}/${name} @ONLY)
  add_custom_command(OUTPUT ${generated}/${name}.gz
                     COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${generated}/${name} ${generated}/${name}.gz
                     DEPENDS ${generated}/${name} VERBATIM)
  set(compressed_files ${compressed_files} ${generated}/${name}.gz PARENT_SCOPE)
endfunction()
voraroz_compressed(${linux_resources}/man/voraroz-patcher.1 voraroz-patcher.1)
voraroz_compressed(${linux_resources}/man/voraroz.1 voraroz.1)
voraroz_compressed(${linux_resources}/changelog.in changelog)
add_custom_target(voraroz_compressed_files ALL DEPENDS ${compressed_files})
install(FILES ${generated}/voraroz-patcher.1.gz ${generated}/voraroz.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${linux_resources}/copyright ${generated}/changelog.gz
              ${CMAKE_SOURCE_DIR}/THIRD-PARTY.md
        DESTINATION ${doc_folder})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VORAROZ_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Voraroz Patcher developers")
set(CPACK_PACKAGE_CONTACT "Voraroz Patcher developers <voraroz-patcher@users.noreply.invalid>")
# The first line is the summary; CPack indents the rest as Debian's extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "editor and patcher for the values of a game's program
Voraroz Patcher edits the constants that the game keeps inside its Windows
program RezozuvE.exe and patches them into it, with a backup. Start it from
the desktop menu, which asks for the game's folder. The command line voraroz
does the same from a terminal or a script.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# The package's dependencies are read from the libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# What the Debian package installs besides the two programs, and how CPack builds it.
# Only system places: the programs, the menu entry, the icon, the manual pages, the copyright,
# changelog and user guide.
# The package never touches an application folder: no maintainer scripts.

set(QUORVEL_DATA ${PROJECT_SOURCE_DIR}/data)

install(FILES ${QUORVEL_DATA}/quorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORVEL_DATA}/icons/quorvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS QUORVEL_ICON_SIZES)
  install(FILES ${QUORVEL_DATA}/icons/${size}x${size}/quorvel.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The changelog and the manual pages are compressed as Debian wants them: gzip -9, without name
# or time, so the same sources give the same package.
set(QUORVEL_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quorvel)
set(quorvel_compressed)
foreach(page IN ITEMS packaging/changelog man/quorvel.1 man/quorvel-cli.1)
  configure_file(${QUORVEL_DATA}/${page}.in ${CMAKE_BINARY_DIR}/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}.gz
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/${page} > ${CMAKE_BINARY_DIR}/${page}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/${page} VERBATIM)
  list(APPEND quorvel_compressed ${CMAKE_BINARY_DIR}/${page}.gz)
endforeach()
add_custom_target(quorvel_package_docs ALL DEPENDS ${quorvel_compressed})
install(FILES ${QUORVEL_DATA}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${QUORVEL_PACKAGE_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/man/quorvel.1.gz ${CMAKE_BINARY_DIR}/man/quorvel-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The user guide with its pictures, readable without the sources.
file(GLOB quorvel_guide_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide/*.png)
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION ${QUORVEL_PACKAGE_DOCDIR})
install(FILES ${quorvel_guide_pictures} DESTINATION ${QUORVEL_PACKAGE_DOCDIR}/guide)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvel developers")
set(CPACK_PACKAGE_CONTACT "Quorvel maintainers <maintainers@quorvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "valuation records of district-court auction properties")
set(CPACK_PACKAGE_DESCRIPTION
"Quorvel is a desktop application for real-estate appraisers in Japan who
value properties offered at district-court auctions (競売). An office keeps
in it every auction case it has valued - cases, sale groups, properties,
valuation details and sale results - and analyses that body of data in
lists, cross tables and charts when it prepares new valuations. Cases move
as CP932 CSV sets, and data folders are backed up as split LHA archives.
.
It holds the program quorvel, and quorvel-cli, which does the same work
without windows for scripts. Each user's data stays in their application
folder (~/.local/share/Quorvel unless chosen otherwise), which removing the
package leaves as it is.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# The libraries come from dpkg-shlibdeps; these the program loads or needs without linking them:
# the platform plugins, Qt's Japanese texts for its own buttons and dialogs, and fonts with
# Japanese glyphs, without which every screen shows empty boxes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic")
# The version dialog opens the maker's pages in the browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

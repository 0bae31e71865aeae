# What the Debian package installs besides the two programs, and how CPack builds it.
# Only system places: the programs, the menu entry, the icon, the copyright and changelog.
# The package never touches an application folder: no maintainer scripts.

set(QUORVEL_DATA ${PROJECT_SOURCE_DIR}/data)

install(FILES ${QUORVEL_DATA}/quorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORVEL_DATA}/icons/quorvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS QUORVEL_ICON_SIZES)
  install(FILES ${QUORVEL_DATA}/icons/${size}x${size}/quorvel.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The changelog is compressed as Debian wants it: gzip -9, without name or time, so the same
# sources give the same package.
configure_file(${QUORVEL_DATA}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(quorvel_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set(QUORVEL_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quorvel)
install(FILES ${QUORVEL_DATA}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${QUORVEL_PACKAGE_DOCDIR})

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

# Installing, and the Debian package built from the same installed tree.
#
#   bin/zenthoria-trails                      the program
#   bin/zenthoria-map                         its companion: pockets and courses
#   share/man/man1/zenthoria-trails.1         the manual pages
#   share/man/man1/zenthoria-map.1
#   share/doc/zenthoria-trails/               README.md, and each example map
#                                             with the answers typed in its
#                                             transcript, the transcript and
#                                             the picture of its pockets
include(GNUInstallDirs)

install(TARGETS zenthoria-trails zenthoria-map RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/zenthoria-trails.1 ${PROJECT_SOURCE_DIR}/man/zenthoria-map.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
file(GLOB zenthoria_examples CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/examples/*.dat
     ${PROJECT_SOURCE_DIR}/examples/*.answers
     ${PROJECT_SOURCE_DIR}/examples/*.transcript
     ${PROJECT_SOURCE_DIR}/examples/*.dot
     ${PROJECT_SOURCE_DIR}/examples/*.svg)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${zenthoria_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenthoria-trails)
set(CPACK_PACKAGE_VENDOR "zenthoria-trails")
set(CPACK_PACKAGE_CONTACT "zenthoria-trails maintainers <zenthoria-trails@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "finds the dead ends of a Zenthoria map and the back doors into their trails")
set(CPACK_PACKAGE_DESCRIPTION
    "zenthoria-trails loads a player's map of the Zenthoria universe, reports what it found, measures the corridor (trail) behind every dead end and shows which trails have a back door. Its companion zenthoria-map lists the pockets of the map behind their doors, draws them for Graphviz and finds the shortest course between two sectors.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, as this machine's packages name them; on a
# machine without dpkg-shlibdeps, the packages that hold them.
find_program(ZENTHORIA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZENTHORIA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)

# The Debian package (cpack -G DEB in the build folder): the files that
# `cmake --install` lays down, under /usr, with the library dependencies
# worked out by dpkg-shlibdeps and a maintainer script that grants the
# chat's port helper its capability.
set(MIRUNE_PACKAGE_PREFIX /usr)
set(MIRUNE_PACKAGE_HELPER
  ${MIRUNE_PACKAGE_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/mirune/mirune-bind-helper)
configure_file(${CMAKE_SOURCE_DIR}/data/debian/postinst.in ${CMAKE_BINARY_DIR}/debian/postinst
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Mirune developers <mirune@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for a Japanese bulletin board of eight rooms")
set(CPACK_PACKAGE_DESCRIPTION
  "Shows the board in two browser panes, remembers what was read, fills the reply form, lists a room's new threads, watches the rooms for new posts and offers a two-party chat.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${MIRUNE_PACKAGE_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# setcap, for the maintainer script.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcap2-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

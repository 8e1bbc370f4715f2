# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (cpack -G DEB in the build folder): the files that
# `cmake --install` lays down, under /usr, with the library dependencies
# worked out by dpkg-shlibdeps, and maintainer scripts that create the group
# "mirune", give the chat's port helper to it (0750) and grant the helper
# its capability.
set(MIRUNE_PACKAGE_PREFIX /usr)
set(MIRUNE_PACKAGE_HELPER
  ${MIRUNE_PACKAGE_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/mirune/mirune-bind-helper)
foreach(script postinst postrm)
  configure_file(${CMAKE_SOURCE_DIR}/data/debian/${script}.in ${CMAKE_BINARY_DIR}/debian/${script}
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
endforeach()

# The changelog's newest entry names the version being built.
file(STRINGS ${CMAKE_SOURCE_DIR}/data/debian/changelog MIRUNE_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT MIRUNE_CHANGELOG_TOP MATCHES "^mirune \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Mirune developers <mirune@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for a Japanese bulletin board of eight rooms")
# Lines of the extended description (CPack indents them).
set(CPACK_PACKAGE_DESCRIPTION "Mirune shows one Japanese web bulletin board of eight rooms in two
browser panes. It remembers up to which comment every thread was read,
fills the reply form with the poster's name and deletion password, lists
the threads of a room since the last visit, watches the rooms for new posts
and offers a small two-party chat over UDP and the board's radio corner.

The interface is in Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${MIRUNE_PACKAGE_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# addgroup and setcap, for the maintainer scripts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, libcap2-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_BINARY_DIR}/debian/postinst ${CMAKE_BINARY_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

# `cpack -G DEB` packs what `cmake --install` installs into a Debian
# package, its dependencies computed from the binaries by dpkg-shlibdeps.
# Configure with -DCMAKE_INSTALL_PREFIX=/usr (the window's default paths
# are made from it) and Debian's build flags; scripts/test-package.sh does.
set(ZEMRA_PACKAGE_MAINTAINER "ZEMRA Injection Utility developers <maintainers@users.noreply.c-seed-d1f6a11c.example>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME zemra)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build Game Boy Advance cartridge images of AGI games")
# The long description; cpack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The ZEMRA Injection Utility puts up to 16 Sierra AGI adventure games into
one cartridge image for the Game Boy Advance, with the console interpreter
that runs them. The command-line tool zemra builds, inspects and draws
images; zemra-inject is its desktop window; zemra-screens takes
screenshots of an image in the bundled preview program.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZEMRA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries do not show it: Qt's window needs its platform plugins,
# which libqt6gui6 only recommends.
if(TARGET zemra-inject)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

# What Debian asks of every package's documentation folder, added to the
# staged files before they are packed: the copyright file, the changelog
# and lintian's overrides.
string(TIMESTAMP ZEMRA_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${CMAKE_SOURCE_DIR}/packaging/debian/changelog.in" "${CMAKE_BINARY_DIR}/debian/changelog" @ONLY)
set(ZEMRA_DEBIAN_DIR "${CMAKE_SOURCE_DIR}/packaging/debian")
set(ZEMRA_DEBIAN_BINARY_DIR "${CMAKE_BINARY_DIR}/debian")
configure_file("${CMAKE_SOURCE_DIR}/packaging/debian/stage.cmake.in" "${CMAKE_BINARY_DIR}/debian/stage.cmake" @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_BINARY_DIR}/debian/stage.cmake")
include(CPack)

# The Debian package: `cpack -G DEB` in the build tree packs what `cmake --install` installs
# (vexa, vexa-config, vexa-config-demo, vexa.dat, the manual pages, and the package's copyright
# and changelog under share/doc/vexa) under /usr.

set(vexa_maintainer "The VEXA developers <vexa-developers@example.org>")

set(CPACK_PACKAGE_NAME vexa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The VEXA developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive signal-processing calculator")
# Debian shows the description in 80-column terminals: each line stays within them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "VEXA calculates with whole signals: three arrays of 256 complex points,\n"
       "built-in waveforms, the Fourier transform, convolution and correlation, each\n"
       "result drawn on a graphics screen in the terminal, in a window or into PNG,\n"
       "PDF and SVG files. vexa-config writes its device assignment file.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME vexa)
# The Debian revision 1: the package is made apart from the sources, so its changelog is
# changelog.Debian.gz, which is what Debian expects of a version with a revision.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${vexa_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link (libc6, cairo, SDL2, whatever the build uses) are found by
# dpkg-shlibdeps and added to these: the font the renderer opens by its path, and ncurses, which
# the terminal screen loads by its name when it starts (platform/screen/curses_library.h).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libncursesw6")
# The Jupyter kernel in share/jupyter/kernels/vexa runs on Debian's ipykernel.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-ipykernel")

# The changelog's newest entry names the package's version; a release that forgets it fails here.
set(vexa_debian ${PROJECT_SOURCE_DIR}/cmake/debian)
file(STRINGS ${vexa_debian}/changelog vexa_changelog_top LIMIT_COUNT 1)
set(vexa_deb_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
if(NOT vexa_changelog_top MATCHES "^vexa \\(${vexa_deb_version}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog: the newest entry is not for ${vexa_deb_version}: "
                      "${vexa_changelog_top}")
endif()

# Debian keeps the changelog gzipped; -n leaves out the name and time, so the bytes stay the same.
find_program(VEXA_GZIP gzip REQUIRED)
set(vexa_changelog_gz ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${vexa_changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND ${VEXA_GZIP} -9 -n -c ${vexa_debian}/changelog > ${vexa_changelog_gz}
  DEPENDS ${vexa_debian}/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(debian_changelog ALL DEPENDS ${vexa_changelog_gz})
install(FILES ${vexa_debian}/copyright ${vexa_changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)

# The package is built, unpacked and run by a test of its own, and lintian checks it: both build
# it with cpack, which installs through the same build tree, so they take turns.
if(VEXA_TESTS)
  add_test(NAME package.debian
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check_package.sh ${CMAKE_BINARY_DIR})
  add_test(NAME package.lintian
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check_lintian.sh ${CMAKE_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR}/tests/package/lintian-warnings.txt)
  set_tests_properties(package.debian package.lintian PROPERTIES TIMEOUT 300
                                                                 RESOURCE_LOCK vexa_package)
endif()

# The Debian package: `cpack -G DEB` in the build tree packs what `cmake --install` installs
# (vexa, vexa-config, vexa-config-demo, vexa.dat and the manual pages) under /usr.

set(CPACK_PACKAGE_NAME vexa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quenlow Software")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive signal-processing calculator")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "VEXA calculates with whole signals: three arrays of 256 complex points, built-in\n"
       "waveforms, the Fourier transform, convolution and correlation, each result drawn\n"
       "on a graphics screen in the terminal. CONFIG writes its device assignment file.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME vexa)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "VEXA developers <vexa@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends is computed from the libraries the programs link (libc6, libstdc++6, ncurses, cairo,
# SDL2, whatever the build uses) by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)

# The package is built, unpacked and run by a test of its own.
if(VEXA_TESTS)
  add_test(NAME package.debian
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check_package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package.debian PROPERTIES TIMEOUT 300)
endif()

# The Debian package (`cpack -G DEB` in the build folder): the program, its man page, the user
# guide, the bash completion and the core's development files (libraries, headers, CMake and
# pkg-config files), installed under /usr. Its run-time dependencies are worked out from the
# program's shared libraries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME heatbal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "heatbal")
set(CPACK_PACKAGE_CONTACT "heatbal developers <heatbal@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "heat balance of a steam power plant with regenerative feedwater heating")
set(CPACK_PACKAGE_DESCRIPTION
    "heatbal computes the heat balance of a steam power plant with regenerative feedwater\n\
heating, with an optimizer that searches the heater pressures for the lowest heat rate, real\n\
steam (IAPWS-IF97), heat balance diagrams, charts and studies. The package holds the program,\n\
its manual and guide, and the calculation core's libraries and headers for C++ projects.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)

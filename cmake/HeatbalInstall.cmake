# What `cmake --install` puts where:
#   the program, its man page, README and the user guide, the bash completion (front-ends);
#   the core's static libraries, its public headers, a CMake package (find_package(heatbal)
#   giving heatbal::core, with the components core, numerics, if97 and plant, the plant-file
#   reader) and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(HEATBAL_BUILD_FRONTENDS)
  install(TARGETS heatbal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES docs/heatbal.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES scripts/heatbal-completion.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME heatbal)
endif()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.md" PATTERN "*.svg" PATTERN "*.png" PATTERN "*.json")

# The core: the layers every front-end calculates with, none of which needs a third-party
# library. The headers of the drawing front-end (scenes, charts) are not installed.
set(HEATBAL_CORE_LIBRARIES heatbal_errors heatbal_steam heatbal_balance heatbal_optimizer
                           heatbal_checks heatbal_if97 heatbal_plant_cycle heatbal_if97_cycle
                           heatbal_document heatbal_console heatbal_files heatbal_form
                           heatbal_report)
set_target_properties(heatbal_core PROPERTIES EXPORT_NAME core)
set_target_properties(heatbal_numerics PROPERTIES EXPORT_NAME numerics)
set_target_properties(heatbal_if97 PROPERTIES EXPORT_NAME if97)
set_target_properties(heatbal_plant_file PROPERTIES EXPORT_NAME plant)
install(TARGETS ${HEATBAL_CORE_LIBRARIES} heatbal_plant_file heatbal_numerics heatbal_core
        EXPORT heatbalTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/heatbal DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        PATTERN chart EXCLUDE PATTERN drawing EXCLUDE)

set(HEATBAL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/heatbal)
install(EXPORT heatbalTargets NAMESPACE heatbal:: DESTINATION ${HEATBAL_CMAKE_DIR})
configure_package_config_file(cmake/package/heatbalConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/heatbalConfig.cmake
                              INSTALL_DESTINATION ${HEATBAL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/heatbalConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/heatbalConfig.cmake
              ${PROJECT_BINARY_DIR}/package/heatbalConfigVersion.cmake
        DESTINATION ${HEATBAL_CMAKE_DIR})

# pkg-config: the static libraries in link order, each before the layers it uses.
set(HEATBAL_PKGCONFIG_LIBS "")
foreach(library heatbal_report heatbal_form heatbal_files heatbal_console heatbal_if97_cycle
                heatbal_plant_cycle heatbal_checks heatbal_optimizer heatbal_balance
                heatbal_steam heatbal_if97 heatbal_errors)
  string(APPEND HEATBAL_PKGCONFIG_LIBS " -l${library}")
endforeach()
# The prefix is found from the file's own place, so a staged or relocated install works too.
file(RELATIVE_PATH HEATBAL_PKGCONFIG_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
configure_file(cmake/package/heatbal.pc.in ${PROJECT_BINARY_DIR}/package/heatbal.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/heatbal.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

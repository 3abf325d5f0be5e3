# Installs the build into a scratch prefix and checks that the program, its man page and README
# are where a Unix user looks for them.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(installed bin/heatbal share/man/man1/heatbal.1 share/doc/heatbal/README.md)
  if(NOT EXISTS ${PREFIX}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/heatbal --version OUTPUT_VARIABLE version
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version MATCHES "^heatbal [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "the installed program does not report its version: ${version}")
endif()
file(REMOVE_RECURSE ${PREFIX})

# The program's version, from project() in one place, and the git revision when built from a
# checkout; both reach the code through the generated header heatbal/version.hpp.
set(HEATBAL_GIT_REVISION "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} describe --always --dirty --abbrev=12
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE HEATBAL_GIT_REVISION
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.hpp.in
               ${PROJECT_BINARY_DIR}/generated/heatbal/version.hpp @ONLY)
add_library(heatbal_version INTERFACE)
target_include_directories(heatbal_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

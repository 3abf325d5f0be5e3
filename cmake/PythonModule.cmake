# HEATBAL_BUILD_PYTHON: the extension module of the Python package. Debian's interpreter is the
# one whose site packages hold numpy, pandas and pybind11, so it is preferred to any other on
# PATH unless Python3_EXECUTABLE is given.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()

set(heatbal_python_default OFF)
if(HEATBAL_BUILD_FRONTENDS AND NOT HEATBAL_SANITIZE AND NOT HEATBAL_BUILD_FUZZ)
  find_package(Python3 COMPONENTS Interpreter Development.Module QUIET)
  if(Python3_FOUND)
    execute_process(COMMAND ${Python3_EXECUTABLE} -m pybind11 --cmakedir
                    OUTPUT_VARIABLE heatbal_pybind11_dir OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    set(PYBIND11_FINDPYTHON ON)
    find_package(pybind11 CONFIG QUIET HINTS ${heatbal_pybind11_dir})
    if(pybind11_FOUND)
      set(heatbal_python_default ON)
    endif()
  endif()
endif()

option(HEATBAL_BUILD_PYTHON "Build the Python package's extension module (needs pybind11)"
       ${heatbal_python_default})

if(HEATBAL_BUILD_PYTHON AND NOT HEATBAL_BUILD_FRONTENDS)
  message(FATAL_ERROR "HEATBAL_BUILD_PYTHON needs the front-ends (HEATBAL_BUILD_FRONTENDS): the "
                      "package draws, reports and runs studies through them")
endif()
if(HEATBAL_BUILD_PYTHON)
  if(NOT pybind11_FOUND)
    message(FATAL_ERROR "HEATBAL_BUILD_PYTHON needs pybind11 (Debian: pybind11-dev, python3-pybind11)")
  endif()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  message(STATUS "heatbal: the Python module is built with ${Python3_EXECUTABLE}")
elseif(NOT HEATBAL_BUILD_FRONTENDS)
  message(STATUS "heatbal: no Python module without the front-ends")
elseif(HEATBAL_SANITIZE OR HEATBAL_BUILD_FUZZ)
  message(STATUS "heatbal: no Python module in a sanitizer or fuzz build")
else()
  message(STATUS "heatbal: no Python module (pybind11 or Python's development files not found)")
endif()

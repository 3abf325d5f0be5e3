# Installs the build into a scratch prefix, then builds and runs a small outside project against
# it twice: through find_package(heatbal) and through pkg-config.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DSOURCE_DIR=... -DCXX=... [-DCXX_FLAGS=...]
#         -P consumer_check.cmake
# CXX_FLAGS are the flags the core was built with that its users must share (the sanitizers).
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_report output how)
  if(NOT output MATCHES "^[0-9]+\\.[0-9] kW [0-9]+\\.[0-9] Btu/kWh 453\\.0[0-9]+ K\n$")
    message(FATAL_ERROR "the consumer built ${how} printed: '${output}'")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# find_package(heatbal COMPONENTS core if97)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/package/consumer -B ${WORK_DIR}/build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer ${SOURCE_DIR}/hb.scr)
expect_report("${run_output}" "with find_package")

# A component the package does not have is an error of find_package, not of the build.
file(MAKE_DIRECTORY ${WORK_DIR}/missing)
file(WRITE ${WORK_DIR}/missing/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.22)\nproject(m LANGUAGES CXX)\n"
     "find_package(heatbal REQUIRED COMPONENTS no_such_part)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/missing -B ${WORK_DIR}/missing/build
                        -DCMAKE_PREFIX_PATH=${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
  message(FATAL_ERROR "find_package accepted a component heatbal does not have")
endif()

# pkg-config --cflags --libs heatbal
file(GLOB_RECURSE pc_files ${prefix}/*/heatbal.pc)
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
run(pkg-config --cflags --libs heatbal)
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra_flags UNIX_COMMAND "${CXX_FLAGS}")
run(${CXX} ${extra_flags} ${SOURCE_DIR}/tests/package/consumer/consumer.cpp ${flags}
    -o ${WORK_DIR}/consumer_pc)
run(${WORK_DIR}/consumer_pc ${SOURCE_DIR}/hb.scr)
expect_report("${run_output}" "with pkg-config")

file(REMOVE_RECURSE ${WORK_DIR})

# Every public header compiles on its own, with only include/ on the include path: each is
# included alone by a generated source file of an object library that the tests build.
file(GLOB_RECURSE public_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/include
     ${PROJECT_SOURCE_DIR}/include/heatbal/*.hpp)
set(header_sources "")
foreach(header IN LISTS public_headers)
  string(MAKE_C_IDENTIFIER ${header} name)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/public_headers/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  list(APPEND header_sources ${source})
endforeach()
add_library(heatbal_public_headers OBJECT ${header_sources})
target_include_directories(heatbal_public_headers PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_compile_options(heatbal_public_headers PRIVATE ${HEATBAL_WARNINGS})
add_dependencies(heatbal_tests heatbal_public_headers)

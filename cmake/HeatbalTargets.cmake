# heatbal_layer(NAME LINKS...): a static library of the .cpp files of the calling folder, with
# the project's warnings, the public headers (include/, installed with the core, and seen by
# whatever links it) and the internal headers (src/, seen by this layer alone: a layer above
# reaches a layer's internals only through its own src/ path, never through a public header),
# linking the layers below it.
include(GNUInstallDirs)

function(heatbal_layer name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
           $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${HEATBAL_WARNINGS})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# The internal headers for the project's own programs that test or measure the layers from
# inside (tests, benchmarks, fuzz targets, checkers, the executable); never exported.
add_library(heatbal_internal_headers INTERFACE)
target_include_directories(heatbal_internal_headers INTERFACE ${PROJECT_SOURCE_DIR}/src)

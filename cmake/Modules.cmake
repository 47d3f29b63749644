# Each source folder becomes its own object library so that one folder can be built and
# tested on its own; the public static libraries are made from these pieces.
#
# morvane_module(NAME DIR [DEPS ...]) globs DIR/*.cpp (not recursive).
function(morvane_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} OBJECT ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC tessalune_flags ${M_DEPS})
endfunction()

# tessalune_tool(NAME SOURCES... LIBS ...) for programs under tools/.
function(tessalune_tool name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tessalune_flags ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

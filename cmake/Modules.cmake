# Each source folder becomes its own object library so that one folder can be built and
# tested on its own; the public static libraries are made from these pieces.
#
# morvane_module(NAME DIR [FLAT] [SUBDIRS sub ...] [DEPS target ...] [INCLUDES prefix ...])
#   globs DIR/*.cpp and DIR/<sub>/*.cpp (not deeper). INCLUDES lists the project folders the
#   module may include from ("engine/core", "game/puzzle", ...); "=folder" allows only the files
#   directly in that folder, not its sub-folders. Its own folders are always allowed; with FLAT
#   only DIR's own files are, for a folder whose sub-folders are modules of their own. Every build checks the module's files against that list, so an include that points
#   the wrong way (core including gui, say) fails the build instead of waiting for review.
function(morvane_module name dir)
  cmake_parse_arguments(M "FLAT" "" "SUBDIRS;DEPS;INCLUDES" ${ARGN})
  set(_dirs ${dir})
  foreach(_s ${M_SUBDIRS})
    list(APPEND _dirs ${dir}/${_s})
  endforeach()
  set(_src "")
  set(_all "")
  foreach(_d ${_dirs})
    file(GLOB _s CONFIGURE_DEPENDS ${_d}/*.cpp ${_d}/*.c)
    file(GLOB _h CONFIGURE_DEPENDS ${_d}/*.h)
    list(APPEND _src ${_s})
    list(APPEND _all ${_s} ${_h})
  endforeach()
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} OBJECT ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC tessalune_flags ${M_DEPS})

  file(RELATIVE_PATH _own ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(M_FLAT)
    set(_own "=${_own}")
  endif()
  set(_allowed ${_own} ${M_INCLUDES})
  string(REPLACE ";" "," _allowed_arg "${_allowed}")
  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes.stamp)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes.files)
  string(REPLACE ";" "\n" _files_text "${_all}")
  file(GENERATE OUTPUT ${_list} CONTENT "${_files_text}\n")
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -DMODULE=${name} -DALLOWED=${_allowed_arg} -DFILES=${_list}
            -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${_stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${_all} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the include direction of ${name}"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${_stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()

# tessalune_tool(NAME SOURCES... LIBS ...) for programs under tools/.
function(tessalune_tool name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tessalune_flags ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

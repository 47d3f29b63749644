# Art: the SVGs of content/art rendered with rsvg-convert and composed (button and check box
# strips, nine-patch pieces, animation strips) into Resources/data/share/image/gui, as listed
# in content/art/art.txt. One script run makes them all; it takes a few seconds.
set(_art_list ${CONTENT_DIR}/art/art.txt)
set(_art_script ${CONTENT_TOOLS}/compose_art.py)
set(_art_dir ${RESOURCES_DIR}/data/share/image/gui)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_art_list} ${_art_script})
execute_process(COMMAND ${CONTENT_PY} ${_art_script} --list ${_art_list}
  OUTPUT_VARIABLE _art_names RESULT_VARIABLE _art_rc ERROR_VARIABLE _art_err)
if(NOT _art_rc EQUAL 0)
  message(FATAL_ERROR "content: ${_art_err}")
endif()
string(STRIP "${_art_names}" _art_names)
string(REPLACE "\n" ";" _art_names "${_art_names}")
set(_art_out "")
foreach(_n ${_art_names})
  list(APPEND _art_out ${_art_dir}/${_n})
endforeach()
file(GLOB _art_svgs CONFIGURE_DEPENDS ${CONTENT_DIR}/art/*.svg)
add_custom_command(OUTPUT ${_art_out}
  COMMAND ${CONTENT_PY} ${_art_script} ${_art_list} ${CONTENT_DIR}/art ${_art_dir}
          --rsvg ${RSVG_CONVERT}
  DEPENDS ${_art_list} ${_art_script} ${_art_svgs}
  COMMENT "Art: rendering and composing ${CONTENT_DIR}/art" VERBATIM)
add_custom_target(content_art DEPENDS ${_art_out})
add_dependencies(resources content_art)

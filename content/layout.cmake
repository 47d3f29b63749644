# The fixed data files: content/root/ mirrors Resources/ (game.xml, data/data.xml,
# data/share/main/other/*.xml, ...). Files named in CONTENT_PACKED_FILES are stored
# kezlzo-compressed so the game's packed-file path is exercised by real data.
set(CONTENT_PACKED_FILES
  data/share/main/other/editions.xml
  data/share/main/other/sound.xml)

file(GLOB_RECURSE _layout_src RELATIVE ${CONTENT_DIR}/root CONFIGURE_DEPENDS ${CONTENT_DIR}/root/*)
set(_layout_out "")
foreach(_rel ${_layout_src})
  if(_rel IN_LIST CONTENT_PACKED_FILES)
    content_file(${CONTENT_DIR}/root/${_rel} ${_rel} _layout_out PACKED)
  else()
    content_file(${CONTENT_DIR}/root/${_rel} ${_rel} _layout_out)
  endif()
endforeach()

# Folders the game mounts even when nothing has been put in them yet.
set(_layout_dirs data/share/main/other data/share/font data/share/image/gui)
set(_layout_stamp ${CMAKE_CURRENT_BINARY_DIR}/layout.stamp)
set(_mkdirs "")
foreach(_d ${_layout_dirs})
  list(APPEND _mkdirs COMMAND ${CMAKE_COMMAND} -E make_directory ${RESOURCES_DIR}/${_d})
endforeach()
add_custom_command(OUTPUT ${_layout_stamp} ${_mkdirs}
  COMMAND ${CMAKE_COMMAND} -E touch ${_layout_stamp} VERBATIM)

add_custom_target(content_layout DEPENDS ${_layout_out} ${_layout_stamp})
add_dependencies(resources content_layout)

# Window gallery: every window of the game in every language, drawn by tessalune-gallery with
# the game's own window classes, one PNG each in build/<preset>/preview/gallery/<lang>/, for a
# person to look over the menus at once.
#
#   cmake --build --preset dev --target window_gallery
#
# Not part of the default build: it draws some sixty screens.
if(TARGET tessalune-gallery)
  set(_gallery_dir ${PROJECT_BINARY_DIR}/preview/gallery)
  set(_gallery_commands "")
  foreach(_lang en ru)
    list(APPEND _gallery_commands
      COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
              $<TARGET_FILE:tessalune-gallery> --resources ${RESOURCES_DIR}
              --strings ${CONTENT_DIR}/strings/${_lang}.tsv --out ${_gallery_dir}/${_lang})
  endforeach()
  add_custom_target(window_gallery ${_gallery_commands}
    COMMENT "Window gallery: drawing every window into ${_gallery_dir}" VERBATIM)
  add_dependencies(window_gallery resources tessalune-gallery)
else()
  message(STATUS "content: tessalune-gallery is not part of this tree; no window_gallery target")
endif()

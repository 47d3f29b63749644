# Sounds and music: content/sounds/NAME.sox (effects) and NAME.music (music) are synthesised
# with sox and encoded to Ogg Vorbis: effects to Resources/data/share/sound/NAME.ogg, music to
# Resources/data/share/music/NAME.ogg. sound.xml (content/root) names them in their groups.
set(_sound_script ${CONTENT_TOOLS}/make_sound.py)
file(GLOB _sound_src CONFIGURE_DEPENDS ${CONTENT_DIR}/sounds/*.sox ${CONTENT_DIR}/sounds/*.music)
set(_sound_out "")
foreach(_src ${_sound_src})
  get_filename_component(_name ${_src} NAME_WE)
  get_filename_component(_ext ${_src} LAST_EXT)
  if(_ext STREQUAL ".music")
    set(_dir ${RESOURCES_DIR}/data/share/music)
  else()
    set(_dir ${RESOURCES_DIR}/data/share/sound)
  endif()
  add_custom_command(OUTPUT ${_dir}/${_name}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND ${CONTENT_PY} ${_sound_script} ${_src} ${_dir}/${_name}.ogg
            --sox ${SOX} --oggenc ${OGGENC}
    DEPENDS ${_src} ${_sound_script}
    COMMENT "Sound ${_name}" VERBATIM)
  list(APPEND _sound_out ${_dir}/${_name}.ogg)
endforeach()
add_custom_target(content_sounds DEPENDS ${_sound_out})
add_dependencies(resources content_sounds)

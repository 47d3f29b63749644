# Packs: every folder content/levels/<pack>/ (pack01, pack02, ..., tutorial_*) becomes
# Resources/<pack>/ with
#   main/description.xml  the pack's list item (copied from the source folder)
#   main/pages.xml        one level button per picture (generated, so counts always match)
#   image/                a preview per picture and the pack icon (icon.svg or icon.art); for the packs in
#                         CONTENT_ZIPPED_IMAGE_PACKS a password-protected zip archive named
#                         "image" instead of a folder, which the game mounts the same way
#   tutorial/NN_name/     the step windows of a level's tutorial (copied as they are)
#   NN_name.xml           the level files, compiled and checked (unique answer, solvable line
#                         by line) by tessalune-levels from the text art NN_name.txt
# The packs in CONTENT_PACKED_PACKS store their XML files (description, pages and levels)
# kezlzo-compressed. Pictures up to 5, 10, 15, 20, 25 and 30 cells a side take their cell size and
# sprites from template_small, _medium, _large, _xl, _xxl and _huge.
# The previews show the solved pictures, so every pack ships them in the password zip.
# The packs in CONTENT_PROBING_PACKS (the hardest) may need probing: a cell tried one way and
# refuted by line logic. None may need a guess.
set(CONTENT_ZIPPED_IMAGE_PACKS pack01 pack02 pack03 pack04 pack05 pack06 pack07 pack08 tutorial_basics)
set(CONTENT_PACKED_PACKS pack02)
set(CONTENT_PROBING_PACKS pack07 pack08)

if(NOT COMMAND tessalune_levels)
  include(${PROJECT_SOURCE_DIR}/cmake/Levels.cmake OPTIONAL)
endif()
if(NOT COMMAND tessalune_levels OR NOT TARGET tessalune-levels)
  message(STATUS "content: tessalune-levels is not part of this tree; packs get no level files")
endif()

set(_pack_script ${CONTENT_TOOLS}/pack_files.py)
set(_pack_script_deps ${_pack_script} ${CONTENT_TOOLS}/level_previews.py ${CONTENT_TOOLS}/textart.py)
set(_stage ${CMAKE_CURRENT_BINARY_DIR}/packs)

file(GLOB _pack_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CONTENT_DIR}/levels/*)
set(_pack_out "")
set(_level_targets "")
foreach(_dir ${_pack_dirs})
  if(NOT IS_DIRECTORY ${_dir})
    continue()
  endif()
  get_filename_component(_pack ${_dir} NAME)
  file(GLOB _pictures CONFIGURE_DEPENDS ${_dir}/*.txt)
  list(SORT _pictures)
  if(NOT _pictures)
    continue()
  endif()

  # Generated pages.xml and images, staged in the build folder.
  set(_names "")
  foreach(_pic ${_pictures})
    get_filename_component(_n ${_pic} NAME_WE)
    list(APPEND _names ${_n})
  endforeach()
  set(_pack_stage ${_stage}/${_pack})
  set(_images ${_pack_stage}/image/icon.png)
  foreach(_n ${_names})
    list(APPEND _images ${_pack_stage}/image/${_n}.png)
  endforeach()
  # The pack card's art: icon.svg, or text art in icon.art.
  file(GLOB _icon_art CONFIGURE_DEPENDS ${_dir}/icon.svg)
  if(NOT _icon_art)
    file(GLOB _icon_art CONFIGURE_DEPENDS ${_dir}/icon.art)
  endif()
  set(_icon "")
  if(_icon_art)
    set(_icon --icon ${_icon_art} --rsvg ${RSVG_CONVERT})
  endif()
  # The step files too: a step removed from the sources is pruned from the built pack.
  file(GLOB_RECURSE _step_sources CONFIGURE_DEPENDS ${_dir}/tutorial/*)
  add_custom_command(OUTPUT ${_pack_stage}/main/pages.xml ${_images}
    COMMAND ${CONTENT_PY} ${_pack_script} ${_pack} ${_pack_stage} ${_pack_stage}/image ${_icon}
            --prune ${RESOURCES_DIR}/${_pack} --tutorial-source ${_dir}/tutorial ${_pictures}
    DEPENDS ${_pictures} ${_icon_art} ${_pack_script_deps} ${_step_sources}
    COMMENT "Pack ${_pack}: pages and previews" VERBATIM)

  set(_packed "")
  if(_pack IN_LIST CONTENT_PACKED_PACKS)
    set(_packed PACKED)
  endif()
  content_file(${_dir}/description.xml ${_pack}/main/description.xml _pack_out ${_packed})
  content_file(${_pack_stage}/main/pages.xml ${_pack}/main/pages.xml _pack_out ${_packed})

  if(_pack IN_LIST CONTENT_ZIPPED_IMAGE_PACKS)
    # zip always adds ".zip" to a name without one, so build the archive beside and rename.
    # -j keeps bare file names (the game looks entries up as "<pack>/image <file>"), -X
    # leaves out host-specific extra fields, -P encrypts with the game's zip password.
    set(_zip ${RESOURCES_DIR}/${_pack}/image)
    add_custom_command(OUTPUT ${_zip}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${RESOURCES_DIR}/${_pack}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${_pack_stage}/image.zip
      COMMAND ${ZIP_PROGRAM} -q -j -X -P ${TESSALUNE_ZIP_PASSWORD} ${_pack_stage}/image.zip ${_images}
      # A tree built before the pack was zipped has a plain image folder in the way.
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${_zip}
      COMMAND ${CMAKE_COMMAND} -E copy ${_pack_stage}/image.zip ${_zip}
      DEPENDS ${_images}
      COMMENT "Pack ${_pack}: image archive" VERBATIM)
    list(APPEND _pack_out ${_zip})
  else()
    foreach(_img ${_images})
      get_filename_component(_f ${_img} NAME)
      content_file(${_img} ${_pack}/image/${_f} _pack_out)
    endforeach()
  endif()

  file(GLOB_RECURSE _steps RELATIVE ${_dir} CONFIGURE_DEPENDS ${_dir}/tutorial/*)
  foreach(_step ${_steps})
    content_file(${_dir}/${_step} ${_pack}/${_step} _pack_out)
  endforeach()

  # Level files, grouped by the template their size needs.
  if(COMMAND tessalune_levels AND TARGET tessalune-levels)
    set(_small "")
    set(_medium "")
    set(_large "")
    set(_xl "")
    set(_xxl "")
    set(_huge "")
    foreach(_pic ${_pictures})
      file(STRINGS ${_pic} _rows REGEX "^[#.]+$")
      list(LENGTH _rows _h)
      list(GET _rows 0 _first)
      string(LENGTH "${_first}" _w)
      if(_w LESS_EQUAL 5 AND _h LESS_EQUAL 5)
        list(APPEND _small ${_pic})
      elseif(_w LESS_EQUAL 10 AND _h LESS_EQUAL 10)
        list(APPEND _medium ${_pic})
      elseif(_w LESS_EQUAL 15 AND _h LESS_EQUAL 15)
        list(APPEND _large ${_pic})
      elseif(_w LESS_EQUAL 20 AND _h LESS_EQUAL 20)
        list(APPEND _xl ${_pic})
      elseif(_w LESS_EQUAL 25 AND _h LESS_EQUAL 25)
        list(APPEND _xxl ${_pic})
      else()
        list(APPEND _huge ${_pic})
      endif()
    endforeach()
    set(_probing "")
    if(_pack IN_LIST CONTENT_PROBING_PACKS)
      set(_probing ALLOW_PROBING)
    endif()
    # Levels of a packed pack are compiled beside the build and stored kezlzo-compressed.
    set(_level_dir ${RESOURCES_DIR}/${_pack})
    if(_packed)
      set(_level_dir ${_pack_stage}/levels)
    endif()
    foreach(_size small medium large xl xxl huge)
      if(_${_size})
        set(_t content_levels_${_pack}_${_size})
        tessalune_levels(${_t} SOURCES ${_${_size}} OUTPUT_DIR ${_level_dir}
          TEMPLATE ${CONTENT_DIR}/levels/template_${_size}.xml ${_probing})
        list(APPEND _level_targets ${_t})
        if(_packed)
          foreach(_level ${${_t}_OUTPUTS})
            get_filename_component(_f ${_level} NAME)
            content_file(${_level} ${_pack}/${_f} _pack_out PACKED)
          endforeach()
        endif()
      endif()
    endforeach()
  endif()
endforeach()

# The grid templates also ship in the data root: the game lays out the player's own puzzles
# with them (game/puzzle/player_pack.cpp lists them by size).
foreach(_size small medium large xl xxl huge)
  content_file(${CONTENT_DIR}/levels/template_${_size}.xml data/share/main/other/level_template_${_size}.xml _pack_out)
endforeach()

add_custom_target(content_packs DEPENDS ${_pack_out})
add_dependencies(resources content_packs ${_level_targets})

# The difficulty curve: `tessalune-levels curve` scores every normal pack (each rises, small
# steps back allowed, and is harder on average than the one before); pack_curve.py refuses a
# puzzle that needs a guess in any pack (probing packs included) and leaves the table of sizes
# and scores in the build folder (packs_curve.md).
if(TARGET tessalune-levels)
  set(_curve_dirs "")
  set(_normal_dirs "")
  set(_curve_pictures "")
  foreach(_dir ${_pack_dirs})
    file(GLOB _pictures CONFIGURE_DEPENDS ${_dir}/*.txt)
    if(IS_DIRECTORY ${_dir} AND _pictures)
      list(APPEND _curve_dirs ${_dir})
      list(APPEND _curve_pictures ${_pictures})
      get_filename_component(_pack ${_dir} NAME)
      if(_pack MATCHES "^pack")
        list(APPEND _normal_dirs ${_dir})
      endif()
    endif()
  endforeach()
  set(_curve_table ${CMAKE_CURRENT_BINARY_DIR}/packs_curve.md)
  add_custom_command(OUTPUT ${_curve_table}
    COMMAND $<TARGET_FILE:tessalune-levels> curve ${_normal_dirs}
    COMMAND ${CONTENT_PY} ${CONTENT_TOOLS}/pack_curve.py $<TARGET_FILE:tessalune-levels>
            --table ${_curve_table} ${_curve_dirs}
    DEPENDS tessalune-levels ${_curve_pictures} ${CONTENT_TOOLS}/pack_curve.py
    COMMENT "Packs: difficulty curve" VERBATIM)
  add_custom_target(content_curve DEPENDS ${_curve_table})
  add_dependencies(resources content_curve)
endif()

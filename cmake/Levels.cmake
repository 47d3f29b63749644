# Checking and compiling nonogram levels with tessalune-levels.
#
# tessalune_levels(<target>
#     SOURCES <file>...        puzzles: text art (.txt), .non files or level files (.xml)
#     [OUTPUT_DIR <dir>]       also compile every .txt source to <dir>/<name>.xml
#     [TEMPLATE <file.xml>]    level file (or fragment) giving settings attributes and sprites
#                              that the text-art headers do not
#     [ALLOW_PROBING])         accept unique puzzles that line solving alone cannot finish
#
# Adds the custom target <target> to ALL. It runs `tessalune-levels check
# --require-line-solvable` over all SOURCES and fails the build when any puzzle has no unique
# answer or (without ALLOW_PROBING) cannot be solved line by line; the check lines it prints
# give each puzzle's difficulty. The compile step refuses such puzzles too. The compiled
# files are listed in <target>_OUTPUTS in the caller's scope, e.g. for installing or for
# add_dependencies(resources <target>).
#
# Example:
#   file(GLOB _pack01 CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/levels/pack01/*.txt)
#   tessalune_levels(levels_pack01 SOURCES ${_pack01}
#                    OUTPUT_DIR ${RESOURCES_DIR}/packs/pack01
#                    TEMPLATE ${CMAKE_CURRENT_SOURCE_DIR}/levels/template.xml)
function(tessalune_levels target)
  cmake_parse_arguments(L "ALLOW_PROBING" "OUTPUT_DIR;TEMPLATE" "SOURCES" ${ARGN})
  if(NOT L_SOURCES)
    message(FATAL_ERROR "tessalune_levels(${target}): no SOURCES given")
  endif()
  set(_rule "--require-line-solvable")
  if(L_ALLOW_PROBING)
    set(_rule "")
  endif()

  # The check builds each level as compile does, so it reads the same template.
  set(_template_args "")
  set(_template_deps "")
  if(L_TEMPLATE)
    set(_template_args --template ${L_TEMPLATE})
    set(_template_deps ${L_TEMPLATE})
  endif()

  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.checked)
  add_custom_command(
    OUTPUT ${_stamp}
    COMMAND tessalune-levels check ${_rule} ${_template_args} ${L_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS tessalune-levels ${L_SOURCES} ${_template_deps}
    COMMENT "Checking levels of ${target}"
    VERBATIM)

  set(_outputs "")
  if(L_OUTPUT_DIR)
    foreach(_src ${L_SOURCES})
      get_filename_component(_ext ${_src} LAST_EXT)
      string(TOLOWER "${_ext}" _ext)
      if(NOT _ext STREQUAL ".txt")
        continue()
      endif()
      get_filename_component(_name ${_src} NAME_WLE)
      set(_out ${L_OUTPUT_DIR}/${_name}.xml)
      add_custom_command(
        OUTPUT ${_out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${L_OUTPUT_DIR}
        COMMAND tessalune-levels compile ${_src} -o ${_out} ${_template_args} ${_rule}
        DEPENDS tessalune-levels ${_src} ${_template_deps}
        COMMENT "Compiling level ${_name}"
        VERBATIM)
      list(APPEND _outputs ${_out})
    endforeach()
  endif()

  add_custom_target(${target} ALL DEPENDS ${_stamp} ${_outputs})
  set(${target}_OUTPUTS ${_outputs} PARENT_SCOPE)
endfunction()

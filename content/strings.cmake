# String tables: content/strings/<lang>.tsv -> Resources/data/<lang>/strings.xml.
# en is the reference; every other language must hold exactly its keys.
set(_strings_ref ${CONTENT_DIR}/strings/en.tsv)
set(_strings_script ${CONTENT_TOOLS}/tsv_to_workbook.py)
file(GLOB _strings_src CONFIGURE_DEPENDS ${CONTENT_DIR}/strings/*.tsv)
set(_strings_out "")
foreach(_src ${_strings_src})
  get_filename_component(_lang ${_src} NAME_WE)
  set(_out ${RESOURCES_DIR}/data/${_lang}/strings.xml)
  set(_check "")
  if(NOT _src STREQUAL _strings_ref)
    set(_check --same-keys-as ${_strings_ref})
  endif()
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RESOURCES_DIR}/data/${_lang}
    COMMAND ${CONTENT_PY} ${_strings_script} ${_src} ${_out} ${_check}
    DEPENDS ${_src} ${_strings_ref} ${_strings_script}
    COMMENT "String table ${_lang}" VERBATIM)
  list(APPEND _strings_out ${_out})
endforeach()
add_custom_target(content_strings DEPENDS ${_strings_out})
add_dependencies(resources content_strings)

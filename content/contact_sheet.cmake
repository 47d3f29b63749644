# Contact sheet: every art piece of art.txt and every baked font drawn through morvane-preview
# and laid out on labelled sheets in build/<preset>/preview/ (contact_art_N.png,
# contact_fonts.png), for a person to look over the whole kit at once.
#
#   cmake --build --preset dev --target contact_sheet
#
# Not part of the default build: it starts the preview tool a few hundred times. A CTest entry
# draws a small subset (a button strip, a nine-patch, an animation strip, one font) so the path stays working.
set(CONTACT_SHEET_DIR ${PROJECT_BINARY_DIR}/preview)
set(_contact_script ${CONTENT_TOOLS}/contact_sheet.py)

if(TARGET morvane-preview)
  add_custom_target(contact_sheet
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CONTACT_SHEET_DIR}
    COMMAND ${CONTENT_PY} ${_contact_script} --preview $<TARGET_FILE:morvane-preview>
            --resources ${RESOURCES_DIR} --art-list ${CONTENT_DIR}/art/art.txt
            --out ${CONTACT_SHEET_DIR}
    DEPENDS ${_contact_script} ${CONTENT_TOOLS}/compose_art.py
    WORKING_DIRECTORY ${CONTENT_TOOLS}
    COMMENT "Contact sheet: drawing the art and fonts into ${CONTACT_SHEET_DIR}"
    VERBATIM)
  add_dependencies(contact_sheet resources morvane-preview)

  if(TESSALUNE_BUILD_TESTS)
    # This folder comes before the top level turns testing on; its tests need it on here.
    enable_testing()
    add_test(NAME content_contact_sheet_subset
      COMMAND ${CONTENT_PY} ${_contact_script} --preview $<TARGET_FILE:morvane-preview>
              --resources ${RESOURCES_DIR} --art-list ${CONTENT_DIR}/art/art.txt
              --out ${CMAKE_CURRENT_BINARY_DIR}/contact_sheet_test
              --only btn_play.png,frame9,spinner.png,small
      WORKING_DIRECTORY ${CONTENT_TOOLS})
    set_tests_properties(content_contact_sheet_subset PROPERTIES TIMEOUT 900
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  endif()
else()
  message(STATUS "content: morvane-preview is not part of this tree; no contact_sheet target")
endif()

# Fonts: bitmap fonts baked with morvane-fontbake into Resources/data/share/font/, plus the
# font list the game reads as "data/share/font fonts.xml". Titles and headings use the display
# face Comfortaa (fonts-comfortaa, SIL Open Font License); text, fine print and clue numbers
# the clear DejaVu Sans (fonts-dejavu-core). Both cover Latin and Cyrillic.
#
# Each font NAME gives NAME.xml (BMFont description) and NAME.png (atlas). GUI descriptions
# refer to them as "data/share/font NAME.xml" and "data/share/font NAME.png"; the font list
# registers the same pair under NAME.
set(FONT_OUTPUT_DIR ${RESOURCES_DIR}/data/share/font)
set(FONT_DEJAVU_DIR /usr/share/fonts/truetype/dejavu)
set(FONT_COMFORTAA_DIR /usr/share/fonts/truetype/comfortaa)
# Baked without kerning: the engine moves only the kerned glyph, not the pen, so every pair
# leaves its amount as a gap after it ("To wer", "Ye s" at 40 px); pairs of one pixel, the
# only ones that do not show the gap, make no visible difference either.
# Latin-1, Cyrillic and the typographic punctuation that translations use.
set(FONT_CHARSET latin1,cyrillic,punct)

set(_font_outputs "")
set(_font_entries "")

function(tessalune_bake_font name source pixels)
  set(_ttf ${source})
  if(NOT EXISTS ${_ttf})
    message(FATAL_ERROR "fonts: ${_ttf} is missing; run scripts/setup-deps (fonts-dejavu-core, fonts-comfortaa)")
  endif()
  set(_base ${FONT_OUTPUT_DIR}/${name})
  add_custom_command(
    OUTPUT ${_base}.xml ${_base}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FONT_OUTPUT_DIR}
    COMMAND morvane-fontbake --size ${pixels} --charset ${FONT_CHARSET} --padding 1 --spacing 1
            --kerning none ${_ttf} ${_base}
    DEPENDS morvane-fontbake ${_ttf} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Baking font ${name} (${source}, ${pixels} px)"
    VERBATIM)
  set(_font_outputs ${_font_outputs} ${_base}.xml ${_base}.png PARENT_SCOPE)
  string(APPEND _font_entries
    "  <font name=\"${name}\" texture=\"data/share/font ${name}.png\" xml=\"data/share/font ${name}.xml\" />\n")
  set(_font_entries "${_font_entries}" PARENT_SCOPE)
endfunction()

tessalune_bake_font(title   ${FONT_COMFORTAA_DIR}/Comfortaa-Bold.ttf 40)  # window titles
tessalune_bake_font(heading ${FONT_COMFORTAA_DIR}/Comfortaa-Bold.ttf 28)  # greetings, pack names, big counters
tessalune_bake_font(body    ${FONT_DEJAVU_DIR}/DejaVuSans.ttf      20)    # labels, buttons, help text
tessalune_bake_font(small   ${FONT_DEJAVU_DIR}/DejaVuSans.ttf      16)    # list rows, status bars, fine print
tessalune_bake_font(clue    ${FONT_DEJAVU_DIR}/DejaVuSans-Bold.ttf 18)    # clue numbers, selection counts
tessalune_bake_font(clue_small ${FONT_DEJAVU_DIR}/DejaVuSans-Bold.ttf 13)  # clue numbers and counts on small cells
# Column numbers of two digits that the faces above make wider than their column allows.
tessalune_bake_font(clue_narrow ${FONT_DEJAVU_DIR}/DejaVuSansCondensed-Bold.ttf 16)
tessalune_bake_font(clue_small_narrow ${FONT_DEJAVU_DIR}/DejaVuSansCondensed-Bold.ttf 12)

# The font list is written at configure time (only when its text changes) and copied in by
# the build, so a deleted Resources/ is rebuilt without re-running CMake.
set(_font_list_src ${CMAKE_CURRENT_BINARY_DIR}/fonts.xml)
file(CONFIGURE OUTPUT ${_font_list_src}
  CONTENT "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<fonts>\n${_font_entries}</fonts>\n")
content_file(${_font_list_src} data/share/font/fonts.xml _font_outputs)

add_custom_target(resources_fonts DEPENDS ${_font_outputs})
add_dependencies(resources resources_fonts)

# The desktop entry and its icon (the logo's crescent of cells), and what `cmake --install`
# puts where: the data root under share/tessalune/, the entry under share/applications/, the
# icon under share/icons/ (the binary itself: game/CMakeLists.txt).
set(_icon_svg ${CONTENT_DIR}/desktop/tessalune.svg)
set(_icon_png ${PROJECT_BINARY_DIR}/desktop/tessalune.png)
add_custom_command(OUTPUT ${_icon_png}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/desktop
  COMMAND ${RSVG_CONVERT} -w 256 -h 256 ${_icon_svg} -o ${_icon_png}
  DEPENDS ${_icon_svg}
  COMMENT "Rendering the desktop icon" VERBATIM)
add_custom_target(content_desktop DEPENDS ${_icon_png})
add_dependencies(resources content_desktop)

include(GNUInstallDirs)
install(DIRECTORY ${RESOURCES_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessalune)
install(FILES ${CONTENT_DIR}/desktop/tessalune.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# `cmake --install` puts the tools and the bundled vocabulary side by side,
# where the window's and the command line's default paths look for them.
include(GNUInstallDirs)
install(TARGETS zemra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${CMAKE_BINARY_DIR}/vocab.bin" DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zemra-preview)
  install(FILES "${ZEMRA_PREVIEW_BIN}" DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET zemra-inject)
  install(TARGETS zemra-inject RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES "${CMAKE_SOURCE_DIR}/data/zemra-inject.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The window's web address defaults to this copy of the README.
  install(FILES "${CMAKE_SOURCE_DIR}/README.md" DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

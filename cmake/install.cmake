# `cmake --install` lays the tools out as the Filesystem Hierarchy Standard
# asks: programs in bin/, their data in share/zemra/ (where the tools look
# for it from bin/, see src/datafiles), the README and the licence in the
# documentation folder, with or without the window.
include(GNUInstallDirs)
set(ZEMRA_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/zemra")
install(TARGETS zemra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${CMAKE_BINARY_DIR}/vocab.bin" DESTINATION ${ZEMRA_INSTALL_DATADIR})
if(TARGET zemra-preview)
  install(FILES "${ZEMRA_PREVIEW_BIN}" DESTINATION ${ZEMRA_INSTALL_DATADIR})
endif()
# The window's web address defaults to this copy of the README.
install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(TARGET zemra-inject)
  install(TARGETS zemra-inject RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES "${CMAKE_SOURCE_DIR}/data/zemra-inject.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

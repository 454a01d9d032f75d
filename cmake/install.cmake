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
if(TARGET zemra-screens)
  install(TARGETS zemra-screens RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The demo games, for trying the tool and for the examples of its manual.
install(DIRECTORY "${CMAKE_BINARY_DIR}/demo/demo2" "${CMAKE_BINARY_DIR}/demo/demo3"
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

if(NOT WIN32)
  # Shell completion, where each shell looks for a package's own.
  install(FILES "${CMAKE_SOURCE_DIR}/data/completion/zemra.bash" RENAME zemra
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES "${CMAKE_SOURCE_DIR}/data/completion/_zemra" DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
  install(FILES "${CMAKE_SOURCE_DIR}/data/completion/zemra.fish"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

  # The manual pages, written for scdoc, made at build time and gzipped
  # as man expects them installed.
  find_program(ZEMRA_SCDOC scdoc)
  find_program(ZEMRA_GZIP gzip)
  if(ZEMRA_SCDOC AND ZEMRA_GZIP)
    set(zemra_man_pages)
    foreach(page zemra zemra-inject zemra-screens)
      set(source "${CMAKE_SOURCE_DIR}/doc/man/${page}.1.scd")
      set(output "${CMAKE_BINARY_DIR}/man/${page}.1.gz")
      add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
        COMMAND sh -c "\"$0\" < \"$1\" | \"$2\" -9n > \"$3\"" "${ZEMRA_SCDOC}" "${source}" "${ZEMRA_GZIP}" "${output}"
        DEPENDS "${source}"
        COMMENT "Making the manual page ${page}(1)"
        VERBATIM)
      list(APPEND zemra_man_pages "${output}")
    endforeach()
    add_custom_target(man ALL DEPENDS ${zemra_man_pages})
    install(FILES ${zemra_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    message(STATUS "scdoc not found: the manual pages are not made (apt-get install scdoc)")
  endif()

  # The desktop entry's icon in the hicolor theme, and the application's
  # AppStream description for software centres.
  if(TARGET zemra-inject)
    install(FILES "${CMAKE_SOURCE_DIR}/data/icons/zemra-inject.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/icons/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
    install(FILES "${CMAKE_SOURCE_DIR}/data/org.zemra.inject.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  endif()
endif()

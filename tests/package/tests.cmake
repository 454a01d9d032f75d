# What the installed programs promise outside their own work: the window's
# program answers --help and --version on the terminal with no display at
# all (Qt would abort without one, so a window opened first fails the test).
# Under Wine the display belongs to the prefix's desktop, which every
# program of the test run shares: there the Windows program runs as it is.
set(zemra_no_display "DISPLAY=unset:;WAYLAND_DISPLAY=unset:;QT_QPA_PLATFORM=unset:")
if(WIN32)
  set(zemra_no_display "")
endif()
if(TARGET zemra-inject)
  foreach(option --version -V)
    add_test(NAME package_inject_${option} COMMAND zemra-inject ${option})
    set_tests_properties(package_inject_${option} PROPERTIES
      PASS_REGULAR_EXPRESSION "^zemra-inject ${PROJECT_VERSION}\n$"
      ENVIRONMENT_MODIFICATION "${zemra_no_display}" LABELS quick)
  endforeach()
  add_test(NAME package_inject_--help COMMAND zemra-inject --help)
  set_tests_properties(package_inject_--help PROPERTIES
    PASS_REGULAR_EXPRESSION "^Usage: zemra-inject "
    ENVIRONMENT_MODIFICATION "${zemra_no_display}" LABELS quick)
endif()

# The shell completion files offer what zemra takes.
if(NOT WIN32)
  add_test(NAME package_completion COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/package/completion.sh" "${CMAKE_SOURCE_DIR}")
endif()

# Installing into a temporary prefix: the programs, the desktop entry, the
# file type and the example models land where a desktop looks for them, and
# the installed tavok-batch runs the installed examples. Needs no display.
if(TARGET tavok-batch AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}"
   AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  if(TARGET tavok)
    set(install_with_window 1)
  else()
    set(install_with_window 0)
  endif()
  add_test(NAME install_prefix
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/install/check_install.sh
            ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/examples
            "${CMAKE_CURRENT_BINARY_DIR}/install work"
            ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR} ${install_with_window})
  set_tests_properties(install_prefix PROPERTIES TIMEOUT 120)
endif()

# Process-level checks of the real program and of the GUI test process.
# Each starts its own virtual display; the -n offsets keep xvfb-run -a of
# tests running at the same time from racing for one display number.
if(TAVOK_GUI AND TARGET tavok)
  add_test(NAME e2e_start_and_quit
    COMMAND xvfb-run -a -n 150 -s "-screen 0 1024x768x24 -noreset"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/start_and_quit.sh
            $<TARGET_FILE:tavok> ${CMAKE_CURRENT_BINARY_DIR}/e2e-screenshots)
  set_tests_properties(e2e_start_and_quit PROPERTIES
    TIMEOUT 60 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The GUI test process started under a decimal-comma locale: the process
# preparation must still leave numbers in the classic format.
if(TAVOK_GUI AND TARGET gui_tests)
  add_test(NAME gui_tests_comma_locale
    COMMAND xvfb-run -a -n 170 -s "-screen 0 1280x1024x24"
            $<TARGET_FILE:gui_tests> --gtest_filter=Startup.*:NumberEntry.*)
  set_tests_properties(gui_tests_comma_locale PROPERTIES
    ENVIRONMENT "LC_ALL=de_DE.UTF-8;ASAN_OPTIONS=detect_leaks=0")
endif()

# Choosing SMAA-III and walking through every page with "Continue ->"; the
# screenshots of the pages stay in the build folder for a look.
if(TAVOK_GUI AND TARGET tavok)
  add_test(NAME e2e_smaa_iii_walkthrough
    COMMAND xvfb-run -a -n 160 -s "-screen 0 1024x768x24 -noreset"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/smaa_iii_walkthrough.sh
            $<TARGET_FILE:tavok> ${CMAKE_CURRENT_BINARY_DIR}/e2e-walkthrough)
  set_tests_properties(e2e_smaa_iii_walkthrough PROPERTIES
    TIMEOUT 90 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# An SMAA-III model of five alternatives typed in, executed until "Done";
# execute-done.png in the folder below shows the result tables.
if(TAVOK_GUI AND TARGET tavok)
  add_test(NAME e2e_smaa_iii_execute
    COMMAND xvfb-run -a -n 190 -s "-screen 0 1024x768x24 -noreset"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/smaa_iii_execute.sh
            $<TARGET_FILE:tavok> ${CMAKE_CURRENT_BINARY_DIR}/e2e-execute)
  set_tests_properties(e2e_smaa_iii_execute PROPERTIES
    TIMEOUT 150 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# File, Open of an example model by typing its path, a run, File, Save As
# under a new name, opening that file again; screenshots stay for a look.
if(TAVOK_GUI AND TARGET tavok)
  add_test(NAME e2e_open_save_reopen
    COMMAND xvfb-run -a -n 200 -s "-screen 0 1024x768x24 -noreset"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/open_save_reopen.sh
            $<TARGET_FILE:tavok> ${PROJECT_SOURCE_DIR}/examples
            ${CMAKE_CURRENT_BINARY_DIR}/e2e-open-save)
  set_tests_properties(e2e_open_save_reopen PROPERTIES
    TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# ---- checks of a person's misuse and second thoughts: cancelling a long
# run, quitting with unsaved changes, opening a broken file. Each failure
# names its step and leaves failed-<step>.png in its folder below.
if(TAVOK_GUI AND TARGET tavok)
  find_package(X11 REQUIRED)
  # What a window manager sends when the title bar's close button is clicked.
  add_executable(e2e_close_request ${CMAKE_CURRENT_SOURCE_DIR}/e2e/close_request.cpp)
  target_link_libraries(e2e_close_request PRIVATE X11::X11)

  add_test(NAME e2e_quit_unsaved
    COMMAND xvfb-run -a -n 231 -s "-screen 0 1024x768x24 -noreset"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/quit_unsaved.sh
            $<TARGET_FILE:tavok> $<TARGET_FILE:e2e_close_request> ${PROJECT_SOURCE_DIR}/examples
            ${CMAKE_CURRENT_BINARY_DIR}/e2e-quit-unsaved)
  set_tests_properties(e2e_quit_unsaved PROPERTIES
    TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  add_test(NAME e2e_cancel_run
    COMMAND xvfb-run -a -n 230 -s "-screen 0 1024x768x24 -noreset"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/cancel_run.sh
            $<TARGET_FILE:tavok> ${CMAKE_CURRENT_SOURCE_DIR}/e2e/models/smaa-iii-50x20-long-run.tvk
            ${CMAKE_CURRENT_BINARY_DIR}/e2e-cancel-run)
  set_tests_properties(e2e_cancel_run PROPERTIES
    TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  add_test(NAME e2e_open_broken
    COMMAND xvfb-run -a -n 232 -s "-screen 0 1024x768x24 -noreset"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/open_broken.sh
            $<TARGET_FILE:tavok> ${PROJECT_SOURCE_DIR}/examples
            ${CMAKE_CURRENT_BINARY_DIR}/e2e-open-broken)
  set_tests_properties(e2e_open_broken PROPERTIES
    TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# An example model opened, executed to "Done", the result view switched to
# "Chart" (chart.png in the folder below, to look at) and copied to the
# clipboard.
if(TAVOK_GUI AND TARGET tavok)
  add_test(NAME e2e_chart_screenshot
    COMMAND xvfb-run -a -n 210 -s "-screen 0 1024x768x24 -noreset"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/chart_screenshot.sh
            $<TARGET_FILE:tavok> ${PROJECT_SOURCE_DIR}/examples
            ${CMAKE_CURRENT_BINARY_DIR}/e2e-chart)
  set_tests_properties(e2e_chart_screenshot PROPERTIES
    TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# A whole scripted analysis (a model typed in, executed to "Done", quit)
# with the program under valgrind's memcheck: any memory error fails it.
# Not in the sanitizer builds, whose instrumented program valgrind cannot run.
find_program(VALGRIND_PROGRAM valgrind)
if(TAVOK_GUI AND TARGET tavok AND NOT TAVOK_SANITIZE AND NOT TAVOK_TSAN)
  if(VALGRIND_PROGRAM)
    add_test(NAME e2e_memcheck_smaa_iii_execute
      COMMAND xvfb-run -a -n 233 -s "-screen 0 1024x768x24 -noreset"
              bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/smaa_iii_execute.sh
              ${CMAKE_CURRENT_SOURCE_DIR}/e2e/under_memcheck.sh ${CMAKE_CURRENT_BINARY_DIR}/e2e-memcheck)
    set_tests_properties(e2e_memcheck_smaa_iii_execute PROPERTIES
      TIMEOUT 300 LABELS no_sanitize ENVIRONMENT "TAVOK_PROGRAM=$<TARGET_FILE:tavok>")
  else()
    message(WARNING "valgrind not found: the memcheck end-to-end test is left out (scripts/deps.sh installs it)")
  endif()
endif()

# Whole analyses typed in through the window as a person does them, one per
# method: executed to "Done", saved with File, Save As, compared with
# tavok-batch on the saved file and opened again. Screenshots of every step
# (failure.png on a failure) stay in the folder given last. The program is
# started twice on one display: -noreset keeps the server from resetting
# (and refusing connections for a moment) when the first one quits.
if(TAVOK_GUI AND TARGET tavok AND TARGET tavok-batch)
  set(display 219)
  foreach(analysis smaa_iii smaa_3 smaa_tri)
    math(EXPR display "${display} + 1")
    add_test(NAME e2e_analysis_${analysis}
      COMMAND xvfb-run -a -n ${display} -s "-screen 0 1024x768x24 -noreset"
              bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh
              bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/analysis_${analysis}.sh
              $<TARGET_FILE:tavok> $<TARGET_FILE:tavok-batch>
              ${CMAKE_CURRENT_BINARY_DIR}/e2e-analysis-${analysis})
    set_tests_properties(e2e_analysis_${analysis} PROPERTIES
      TIMEOUT 900 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()

# Process-level checks of the real program and of the GUI test process.

# tavok_add_e2e(NAME SCRIPT TIMEOUT [ARGS args...] [LABELS labels...]
#               [ENVIRONMENT vars...])
# The end-to-end check NAME: bash tests/e2e/SCRIPT ARGS... on a virtual
# display of its own (1024 x 768; -noreset keeps it answering between two
# starts of the program), labelled e2e and LABELS. Each check gets its own
# first display number to try, 10 apart from 300 on, so that the xvfb-run -a
# of checks running at the same time do not race for one number. The
# scripts find the helpers below through the environment.
function(tavok_add_e2e name script timeout)
  cmake_parse_arguments(PARSE_ARGV 3 E2E "" "" "ARGS;LABELS;ENVIRONMENT")
  get_property(display GLOBAL PROPERTY TAVOK_E2E_DISPLAY)
  if(NOT display)
    set(display 300)
  endif()
  math(EXPR next "${display} + 10")
  set_property(GLOBAL PROPERTY TAVOK_E2E_DISPLAY ${next})
  add_test(NAME ${name}
    COMMAND xvfb-run -a -n ${display} -s "-screen 0 1024x768x24 -noreset"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wait_display.sh
            bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${script} ${E2E_ARGS})
  set(labels e2e ${E2E_LABELS})
  set(environment ASAN_OPTIONS=detect_leaks=0 TAVOK_WINDOW_LOOK=$<TARGET_FILE:e2e_window_look>
      ${E2E_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${timeout} LABELS "${labels}" ENVIRONMENT "${environment}")
endfunction()

if(TAVOK_GUI AND TARGET tavok)
  find_package(X11 REQUIRED)
  # What a window manager sends when the title bar's close button is clicked.
  add_executable(e2e_close_request ${CMAKE_CURRENT_SOURCE_DIR}/e2e/close_request.cpp)
  target_link_libraries(e2e_close_request PRIVATE X11::X11)
  # A quick look at a window's pixels, for the scripts' waits.
  add_executable(e2e_window_look ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window_look.cpp)
  target_link_libraries(e2e_window_look PRIVATE X11::X11)

  set(tavok $<TARGET_FILE:tavok>)
  set(examples ${PROJECT_SOURCE_DIR}/examples)
  set(shots ${CMAKE_CURRENT_BINARY_DIR})

  # Start, close the welcome box, Ctrl+Q.
  tavok_add_e2e(e2e_start_and_quit start_and_quit.sh 60
    ARGS ${tavok} ${shots}/e2e-screenshots)
  # Choosing SMAA-III and walking through every page with "Continue ->"; the
  # screenshots of the pages stay in the build folder for a look.
  tavok_add_e2e(e2e_smaa_iii_walkthrough smaa_iii_walkthrough.sh 90
    ARGS ${tavok} ${shots}/e2e-walkthrough)
  # An SMAA-III model of five alternatives typed in, executed until "Done";
  # execute-done.png in the folder below shows the result tables.
  tavok_add_e2e(e2e_smaa_iii_execute smaa_iii_execute.sh 150
    ARGS ${tavok} ${shots}/e2e-execute)
  # File, Open of an example model by typing its path, a run, File, Save As
  # under a new name, opening that file again; screenshots stay for a look.
  tavok_add_e2e(e2e_open_save_reopen open_save_reopen.sh 120
    ARGS ${tavok} ${examples} ${shots}/e2e-open-save)
  # An example model opened, executed to "Done", the result view switched to
  # "Chart" (chart.png in the folder below, to look at) and copied to the
  # clipboard.
  tavok_add_e2e(e2e_chart_screenshot chart_screenshot.sh 120
    ARGS ${tavok} ${examples} ${shots}/e2e-chart)

  # ---- checks of a person's misuse and second thoughts: cancelling a long
  # run, quitting with unsaved changes, opening a broken file. Each failure
  # names its step and leaves failure.png in its folder below.
  tavok_add_e2e(e2e_quit_unsaved quit_unsaved.sh 300
    ARGS ${tavok} $<TARGET_FILE:e2e_close_request> ${examples} ${shots}/e2e-quit-unsaved)
  tavok_add_e2e(e2e_cancel_run cancel_run.sh 300
    ARGS ${tavok} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/models/smaa-iii-50x20-long-run.tvk
         ${shots}/e2e-cancel-run)
  tavok_add_e2e(e2e_open_broken open_broken.sh 300
    ARGS ${tavok} ${examples} ${shots}/e2e-open-broken)

  # A whole scripted analysis (a model typed in, executed to "Done", quit)
  # with the program under valgrind's memcheck: any memory error fails it.
  # Not in the sanitizer builds, whose instrumented program valgrind cannot run.
  find_program(VALGRIND_PROGRAM valgrind)
  if(NOT TAVOK_SANITIZE AND NOT TAVOK_TSAN)
    if(VALGRIND_PROGRAM)
      tavok_add_e2e(e2e_memcheck_smaa_iii_execute smaa_iii_execute.sh 300
        ARGS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/under_memcheck.sh ${shots}/e2e-memcheck
        LABELS no_sanitize
        ENVIRONMENT "TAVOK_PROGRAM=${tavok}")
    else()
      message(WARNING "valgrind not found: the memcheck end-to-end test is left out (scripts/deps.sh installs it)")
    endif()
  endif()

  # Whole analyses typed in through the window as a person does them, one per
  # method: executed to "Done", saved with File, Save As, compared with
  # tavok-batch on the saved file and opened again. Screenshots of every step
  # (failure.png on a failure) stay in the folder given last.
  if(TARGET tavok-batch)
    foreach(analysis smaa_iii smaa_3 smaa_tri)
      tavok_add_e2e(e2e_analysis_${analysis} analysis_${analysis}.sh 900
        ARGS ${tavok} $<TARGET_FILE:tavok-batch> ${shots}/e2e-analysis-${analysis})
    endforeach()
  endif()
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

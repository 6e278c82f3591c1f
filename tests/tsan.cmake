# Thread harnesses without toolkit widgets: the worker/observer/cancel protocol
# of the simulation run. Run by the ThreadSanitizer build (label tsan) and by
# the normal builds as ordinary tests.
file(GLOB TSAN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tsan/*.cpp)
if(TSAN_TEST_SOURCES AND TARGET tavok_core)
  add_executable(tsan_tests ${TSAN_TEST_SOURCES})
  target_link_libraries(tsan_tests PRIVATE tavok_core GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME tsan_tests COMMAND tsan_tests)
  set_tests_properties(tsan_tests PROPERTIES LABELS tsan)
endif()

# The window's run protocol (gui/runcontrol.cpp) with a glib main loop and
# no toolkit widget; needs glibmm only, so it builds without the GUI too.
if(TARGET tavok_core)
  pkg_check_modules(TAVOK_GLIBMM QUIET IMPORTED_TARGET glibmm-2.4)
  if(TAVOK_GLIBMM_FOUND)
    add_executable(run_control_tests ${CMAKE_CURRENT_SOURCE_DIR}/tsan_glib/test_run_control.cpp
                                     ${PROJECT_SOURCE_DIR}/gui/runcontrol.cpp)
    target_include_directories(run_control_tests PRIVATE ${PROJECT_SOURCE_DIR}/gui)
    target_link_libraries(run_control_tests PRIVATE tavok_core PkgConfig::TAVOK_GLIBMM
                                                    GTest::gtest GTest::gtest_main Threads::Threads)
    add_test(NAME run_control_tests COMMAND run_control_tests)
    set_tests_properties(run_control_tests PROPERTIES LABELS tsan)
  endif()
endif()

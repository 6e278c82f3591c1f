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

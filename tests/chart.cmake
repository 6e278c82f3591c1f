# The acceptability chart drawn with Cairo onto image surfaces and into PNG
# and SVG files; no display needed.
file(GLOB CHART_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/chart/*.cpp)
if(CHART_TEST_SOURCES AND TARGET tavok_chart)
  add_executable(chart_tests ${CHART_TEST_SOURCES})
  target_link_libraries(chart_tests PRIVATE tavok_chart GTest::gtest GTest::gtest_main)
  add_test(NAME chart_tests COMMAND chart_tests)
  # Text drawn with Cairo: fontconfig's caches live until exit.
  set_tests_properties(chart_tests PROPERTIES
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp:print_suppressions=0")
endif()

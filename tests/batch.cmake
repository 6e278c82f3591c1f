# tavok-batch on the example models: results well formed, errors and usage
# with their messages and exit statuses.
if(TARGET tavok-batch)
  add_test(NAME batch_examples
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/batch/check.sh $<TARGET_FILE:tavok-batch>
            ${PROJECT_SOURCE_DIR}/examples ${CMAKE_CURRENT_BINARY_DIR}/batch-work)
  # --chart draws text with Cairo: fontconfig's caches live until exit.
  set_tests_properties(batch_examples PROPERTIES
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp:print_suppressions=0")
endif()

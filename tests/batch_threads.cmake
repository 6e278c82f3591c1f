# tavok-batch gives byte-identical --csv output on any number of threads.
if(TARGET tavok-batch)
  add_test(NAME batch_threads
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/batch/threads.sh $<TARGET_FILE:tavok-batch>
            ${PROJECT_SOURCE_DIR}/examples ${CMAKE_CURRENT_SOURCE_DIR}/batch/models
            ${CMAKE_CURRENT_BINARY_DIR}/batch-threads-work)
endif()

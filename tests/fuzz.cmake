# libFuzzer target of the model file reader, built with clang whatever the
# project's compiler, and run for a bounded time on the example models as
# seeds. Skipped when clang is missing and in the ThreadSanitizer build.
find_program(TAVOK_CLANGXX NAMES clang++ clang++-14)
if(TAVOK_CLANGXX AND NOT TAVOK_TSAN)
  set(fuzz_sources
    ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_model_reader.cpp
    ${PROJECT_SOURCE_DIR}/core/model.cpp
    ${PROJECT_SOURCE_DIR}/core/modelfile.cpp
    ${PROJECT_SOURCE_DIR}/core/file_replace.cpp
    ${PROJECT_SOURCE_DIR}/core/text_encoding.cpp)
  set(fuzz_binary ${CMAKE_CURRENT_BINARY_DIR}/fuzz_model_reader)
  add_custom_command(OUTPUT ${fuzz_binary}
    COMMAND ${TAVOK_CLANGXX} -std=c++17 -g -O1 -Wall -Wextra -ffp-contract=off
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${PROJECT_SOURCE_DIR}/core ${fuzz_sources} -o ${fuzz_binary}
    DEPENDS ${fuzz_sources} ${PROJECT_SOURCE_DIR}/core/model.h ${PROJECT_SOURCE_DIR}/core/modelfile.h
    COMMENT "Building the model reader fuzzer with clang"
    VERBATIM)
  add_custom_target(fuzz_model_reader ALL DEPENDS ${fuzz_binary})

  # New inputs go to the first corpus folder; the examples are only read.
  set(fuzz_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
  file(MAKE_DIRECTORY ${fuzz_corpus})
  add_test(NAME fuzz_model_reader
    COMMAND ${fuzz_binary} -max_total_time=20 -seed=1 -max_len=8192 -timeout=10
            -rss_limit_mb=1024 -print_final_stats=1 ${fuzz_corpus} ${PROJECT_SOURCE_DIR}/examples)
  set_tests_properties(fuzz_model_reader PROPERTIES TIMEOUT 120)
endif()

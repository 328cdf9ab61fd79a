# The WAVE reader's fuzz target, included from tests/fuzz/CMakeLists.txt
# when VQ_FUZZ is on (clang with libFuzzer; the libraries built with
# -fsanitize=fuzzer-no-link for coverage). Seeds: tests/fixtures/wave/.
add_executable(wave_fuzz ${CMAKE_CURRENT_LIST_DIR}/wave_fuzz.cpp)
target_include_directories(wave_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/Code)
target_compile_options(wave_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(wave_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(wave_fuzz PRIVATE win32)

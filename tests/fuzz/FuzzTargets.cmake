# The libFuzzer targets: one per tests/fuzz/*_fuzz.cpp, named after its
# file. The seeds of <name>_fuzz are tests/fixtures/<name>/; scripts/fuzz
# starts from them and the replay tests (tests/CMakeLists.txt) run them.
file(GLOB VQ_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_fuzz.cpp)

# The layer a target reads through, which it links and is labelled with:
# win32 unless named here.
set(VQ_FUZZ_LAYER_level_fuzz calvost)
set(VQ_FUZZ_LAYER_container_fuzz common)

function(vq_fuzz_layer target out)
  if(DEFINED VQ_FUZZ_LAYER_${target})
    set(${out} ${VQ_FUZZ_LAYER_${target}} PARENT_SCOPE)
  else()
    set(${out} win32 PARENT_SCOPE)
  endif()
endfunction()

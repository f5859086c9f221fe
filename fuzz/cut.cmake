# Cut sequences against the reference step (cut_sequence.h). The libraries'
# sources are compiled into the target, so that they carry the coverage
# instrumentation and the sanitizers.
set(fuzz_cut_sources ${CMAKE_CURRENT_LIST_DIR}/cut.cpp
  ${PROJECT_SOURCE_DIR}/tests/network/ReferenceStep.cpp)
foreach(library gelvora_numerics gelvora_network)
  get_target_property(library_dir ${library} SOURCE_DIR)
  get_target_property(library_sources ${library} SOURCES)
  foreach(source ${library_sources})
    if(IS_ABSOLUTE ${source})
      list(APPEND fuzz_cut_sources ${source})
    else()
      list(APPEND fuzz_cut_sources ${library_dir}/${source})
    endif()
  endforeach()
endforeach()
add_executable(fuzz_cut ${fuzz_cut_sources})
target_include_directories(fuzz_cut PRIVATE ${PROJECT_SOURCE_DIR})
find_package(Threads REQUIRED)
target_link_libraries(fuzz_cut PRIVATE Threads::Threads)
target_compile_options(fuzz_cut PRIVATE
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(fuzz_cut PRIVATE -fsanitize=fuzzer,address,undefined)
gelvora_target_defaults(fuzz_cut)

# State-file reader fuzzer; seeds in fuzz/corpus/state_reader. The sources of
# the libraries it reads through are compiled into the target, so that they
# all carry the coverage instrumentation and the sanitizers.
set(fuzz_state_reader_sources ${CMAKE_CURRENT_LIST_DIR}/state_reader.cpp)
foreach(library gelvora_numerics gelvora_network gelvora_bmp gelvora_meshfile gelvora_state)
  if(TARGET ${library})
    get_target_property(library_dir ${library} SOURCE_DIR)
    get_target_property(library_sources ${library} SOURCES)
    foreach(source ${library_sources})
      if(IS_ABSOLUTE ${source})
        list(APPEND fuzz_state_reader_sources ${source})
      else()
        list(APPEND fuzz_state_reader_sources ${library_dir}/${source})
      endif()
    endforeach()
  endif()
endforeach()
add_executable(fuzz_state_reader ${fuzz_state_reader_sources})
target_include_directories(fuzz_state_reader PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_state_reader PRIVATE
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(fuzz_state_reader PRIVATE -fsanitize=fuzzer,address,undefined)
gelvora_target_defaults(fuzz_state_reader)

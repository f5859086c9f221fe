# State-file reader fuzzer; seeds in fuzz/corpus/state_reader.
gelvora_add_fuzzer(fuzz_state_reader
  FILES ${CMAKE_CURRENT_LIST_DIR}/state_reader.cpp
  LIBRARIES gelvora_numerics gelvora_budget gelvora_network gelvora_bmp gelvora_replacefile gelvora_meshfile gelvora_state)

# Cut sequences against the reference step (cut_sequence.h).
gelvora_add_fuzzer(fuzz_cut
  FILES ${CMAKE_CURRENT_LIST_DIR}/cut.cpp ${PROJECT_SOURCE_DIR}/tests/network/ReferenceStep.cpp
  LIBRARIES gelvora_numerics gelvora_budget gelvora_network)

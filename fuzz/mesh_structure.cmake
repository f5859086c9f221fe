# The mesh reader fuzzed through a structure-aware mutator (mesh_mutator.cpp)
# beside the byte-level fuzz_mesh_reader; seeds in fuzz/corpus/mesh_structure.
gelvora_add_fuzzer(fuzz_mesh_structure
  FILES ${CMAKE_CURRENT_LIST_DIR}/mesh_reader.cpp ${CMAKE_CURRENT_LIST_DIR}/mesh_mutator.cpp
  LIBRARIES gelvora_numerics gelvora_budget gelvora_network gelvora_bmp gelvora_meshfile)

# Mesh-definition reader fuzzer; seeds in fuzz/corpus/mesh_reader.
gelvora_add_fuzzer(fuzz_mesh_reader
  FILES ${CMAKE_CURRENT_LIST_DIR}/mesh_reader.cpp
  LIBRARIES gelvora_numerics gelvora_budget gelvora_network gelvora_bmp gelvora_meshfile)

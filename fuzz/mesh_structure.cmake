# The mesh reader fuzzed through a structure-aware mutator (mesh_mutator.cpp)
# beside the byte-level fuzz_mesh_reader: same target, same sources, seeds in
# fuzz/corpus/mesh_structure.
add_executable(fuzz_mesh_structure ${CMAKE_CURRENT_LIST_DIR}/mesh_mutator.cpp
  ${fuzz_mesh_reader_sources})
target_include_directories(fuzz_mesh_structure PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_mesh_structure PRIVATE
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(fuzz_mesh_structure PRIVATE -fsanitize=fuzzer,address,undefined)
gelvora_target_defaults(fuzz_mesh_structure)

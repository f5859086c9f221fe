# Import fuzzers: volume meshes (Gmsh, VTK, TetGen) and surfaces (Assimp),
# seeds in fuzz/corpus/import_volume and fuzz/corpus/import_surface; Assimp
# runs in the import helper gelvora-mesher, one process per input.
foreach(target import_volume import_surface)
  gelvora_add_fuzzer(fuzz_${target}
    FILES ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp
    LIBRARIES gelvora_numerics gelvora_budget gelvora_network gelvora_bmp gelvora_mesherpipe gelvora_import)
  target_compile_definitions(fuzz_${target} PRIVATE
    $<TARGET_PROPERTY:gelvora_import,COMPILE_DEFINITIONS>)
  add_dependencies(fuzz_${target} gelvora-mesher)
endforeach()

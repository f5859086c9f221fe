# gelvora-sim with the elastic material, in-process: the default lattice on
# the floor, the box of fixed nodes, and the cantilever imported from the
# mesh tools/make_beam.py writes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(beam_stem ${CMAKE_CURRENT_BINARY_DIR}/beam)
add_custom_command(OUTPUT ${beam_stem}.node ${beam_stem}.ele
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/make_beam.py ${beam_stem}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_beam.py
  COMMENT "Writing the cantilever's tetrahedral mesh")
add_custom_target(gelvora_beam_mesh DEPENDS ${beam_stem}.node ${beam_stem}.ele)
add_executable(gelvora_sim_elastic_tests ${CMAKE_CURRENT_LIST_DIR}/SimElasticTest.cpp)
add_dependencies(gelvora_sim_elastic_tests gelvora_beam_mesh)
target_link_libraries(gelvora_sim_elastic_tests PRIVATE gelvora_simrunner GTest::gtest_main)
gelvora_target_defaults(gelvora_sim_elastic_tests)
target_compile_definitions(gelvora_sim_elastic_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
          GELVORA_BEAM_MESH="${beam_stem}.node")
# The cantilever steps 6561 nodes to rest: label "accuracy", as tests/network/fem.cmake says.
gtest_discover_tests(gelvora_sim_elastic_tests PROPERTIES LABELS accuracy TIMEOUT 300)

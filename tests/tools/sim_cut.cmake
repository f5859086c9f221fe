# gelvora-sim's --cut and --tear-strain, in-process.
add_executable(gelvora_sim_cut_tests ${CMAKE_CURRENT_LIST_DIR}/SimCutTest.cpp)
target_link_libraries(gelvora_sim_cut_tests PRIVATE gelvora_simrunner GTest::gtest_main)
gelvora_target_defaults(gelvora_sim_cut_tests)
target_compile_definitions(gelvora_sim_cut_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
gtest_discover_tests(gelvora_sim_cut_tests)

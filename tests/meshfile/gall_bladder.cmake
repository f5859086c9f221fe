# The shipped gall-bladder meshes read and behave under the demonstration's forces.
add_executable(gelvora_gall_bladder_tests ${CMAKE_CURRENT_LIST_DIR}/gall_bladder_test.cpp)
target_link_libraries(gelvora_gall_bladder_tests PRIVATE gelvora_meshfile GTest::gtest_main)
target_compile_definitions(gelvora_gall_bladder_tests PRIVATE
  GELVORA_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
gelvora_target_defaults(gelvora_gall_bladder_tests)
gtest_discover_tests(gelvora_gall_bladder_tests)

add_executable(gelvora_numerics_tests
  ${CMAKE_CURRENT_LIST_DIR}/VectorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatrixTest.cpp)
target_link_libraries(gelvora_numerics_tests PRIVATE gelvora_numerics GTest::gtest_main)
gelvora_target_defaults(gelvora_numerics_tests)
gtest_discover_tests(gelvora_numerics_tests)

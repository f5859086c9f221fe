# The mesh-definition reader: codes, line counting, bodies of revolution, values.
add_executable(gelvora_reader_tests
  ${CMAKE_CURRENT_LIST_DIR}/ReaderTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshErrorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader_errors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader_lines_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader_revolution_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader_values_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_scanner_test.cpp)
target_include_directories(gelvora_reader_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(gelvora_reader_tests PRIVATE gelvora_meshfile GTest::gtest_main)
gelvora_target_defaults(gelvora_reader_tests)
gtest_discover_tests(gelvora_reader_tests)

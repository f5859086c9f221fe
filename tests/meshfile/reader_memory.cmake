# Allocation failures and the memory estimate: the program replaces the global
# operator new to count and fail allocations, so it runs on its own.
add_executable(gelvora_reader_memory_tests
  ${CMAKE_CURRENT_LIST_DIR}/AllocationProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReaderTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader_memory_test.cpp)
target_include_directories(gelvora_reader_memory_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(gelvora_reader_memory_tests PRIVATE gelvora_meshfile GTest::gtest_main)
gelvora_target_defaults(gelvora_reader_memory_tests)
gtest_discover_tests(gelvora_reader_memory_tests)

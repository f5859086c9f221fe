# Building a mesh while allocations fail one by one: a program of its own,
# since it replaces the global operator new.
add_executable(gelvora_allocation_failure_tests
  ${CMAKE_CURRENT_LIST_DIR}/AllocationFailureTest.cpp)
target_link_libraries(gelvora_allocation_failure_tests PRIVATE gelvora_network GTest::gtest_main)
gelvora_target_defaults(gelvora_allocation_failure_tests)
gtest_discover_tests(gelvora_allocation_failure_tests PROPERTIES TIMEOUT 120)

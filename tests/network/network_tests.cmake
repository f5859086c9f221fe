add_executable(gelvora_network_tests
  ${CMAKE_CURRENT_LIST_DIR}/SpringTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnergyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SteppingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshMemoryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReferenceStep.cpp)
target_link_libraries(gelvora_network_tests PRIVATE gelvora_network gelvora_budget GTest::gtest_main)
gelvora_target_defaults(gelvora_network_tests)
# A release that turns quadratic shows up as a timeout.
gtest_discover_tests(gelvora_network_tests PROPERTIES TIMEOUT 60)

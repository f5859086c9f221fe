# The fast step against the reference step at several thread counts; also
# run under TSan.
add_executable(gelvora_step_equivalence_tests
  ${CMAKE_CURRENT_LIST_DIR}/ReferenceStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StepEquivalenceTest.cpp)
target_link_libraries(gelvora_step_equivalence_tests PRIVATE gelvora_network GTest::gtest_main)
gelvora_target_defaults(gelvora_step_equivalence_tests)
gtest_discover_tests(gelvora_step_equivalence_tests PROPERTIES LABELS thread TIMEOUT 300)

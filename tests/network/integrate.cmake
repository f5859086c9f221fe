# The integrators beside the explicit step, the stability estimate, and the
# integrators' thread-count equivalence (also run under TSan).
find_package(Eigen3 3.3 REQUIRED NO_MODULE)
add_executable(gelvora_integrate_tests
  ${CMAKE_CURRENT_LIST_DIR}/integrate/ImplicitSystemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrate/IntegratorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrate/ProjectiveSystemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrate/SpringJacobianTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrate/StagesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrate/StabilityEstimateTest.cpp)
target_link_libraries(gelvora_integrate_tests PRIVATE gelvora_network Eigen3::Eigen GTest::gtest_main)
gelvora_target_defaults(gelvora_integrate_tests)
gtest_discover_tests(gelvora_integrate_tests PROPERTIES TIMEOUT 120)

add_executable(gelvora_integrate_thread_tests
  ${CMAKE_CURRENT_LIST_DIR}/integrate/ThreadEquivalenceTest.cpp)
target_link_libraries(gelvora_integrate_thread_tests PRIVATE gelvora_network GTest::gtest_main)
gelvora_target_defaults(gelvora_integrate_thread_tests)
gtest_discover_tests(gelvora_integrate_thread_tests PROPERTIES LABELS thread TIMEOUT 300)

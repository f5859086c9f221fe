# The finite-element material: its elements, the cantilever and the stretch
# against their formulas, and the same bits at every thread count (also run
# under TSan). The formulas' runs step a few thousand nodes to rest: label
# "accuracy", left out of the sanitizer runs, whose element tests cover the
# same code.
add_executable(gelvora_fem_tests ${CMAKE_CURRENT_LIST_DIR}/fem/ElementTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fem/ProjectiveElementTest.cpp)
target_link_libraries(gelvora_fem_tests PRIVATE gelvora_network GTest::gtest_main)
gelvora_target_defaults(gelvora_fem_tests)
gtest_discover_tests(gelvora_fem_tests PROPERTIES TIMEOUT 120)

add_executable(gelvora_fem_figure_tests ${CMAKE_CURRENT_LIST_DIR}/fem/BeamTest.cpp)
target_link_libraries(gelvora_fem_figure_tests PRIVATE gelvora_network GTest::gtest_main)
gelvora_target_defaults(gelvora_fem_figure_tests)
gtest_discover_tests(gelvora_fem_figure_tests PROPERTIES LABELS accuracy TIMEOUT 300)

add_executable(gelvora_fem_thread_tests ${CMAKE_CURRENT_LIST_DIR}/fem/FemThreadTest.cpp)
target_link_libraries(gelvora_fem_thread_tests PRIVATE gelvora_network GTest::gtest_main)
gelvora_target_defaults(gelvora_fem_thread_tests)
gtest_discover_tests(gelvora_fem_thread_tests PROPERTIES LABELS thread TIMEOUT 300)

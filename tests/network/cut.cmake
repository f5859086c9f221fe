# Removing springs: cuts, tearing, connected parts (tests in cut/).
add_executable(gelvora_cut_tests
  ${CMAKE_CURRENT_LIST_DIR}/ReferenceStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cut/CrossingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cut/CutSequenceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cut/PartsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cut/RemovalTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cut/SurfaceFacesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cut/TearTest.cpp)
target_link_libraries(gelvora_cut_tests PRIVATE gelvora_network GTest::gtest_main)
gelvora_target_defaults(gelvora_cut_tests)
gtest_discover_tests(gelvora_cut_tests PROPERTIES TIMEOUT 60)
# Cuts from a second thread between the passes of the stepping thread; run under TSan.
add_executable(gelvora_cut_thread_tests
  ${CMAKE_CURRENT_LIST_DIR}/ReferenceStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cut/CutWhileSteppingTest.cpp)
target_link_libraries(gelvora_cut_thread_tests PRIVATE gelvora_network GTest::gtest_main)
gelvora_target_defaults(gelvora_cut_thread_tests)
gtest_discover_tests(gelvora_cut_thread_tests PROPERTIES LABELS thread TIMEOUT 300)

# The session, and the worker's life cycle and pacing, without a window (plain threads; also run under TSan).
add_executable(gelvora_propagation_tests
  ${CMAKE_CURRENT_LIST_DIR}/PropagationControlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PacerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnergyHistoryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshHandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshMutexTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandJournalTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LessonTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComparisonTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScalpelTest.cpp)
target_link_libraries(gelvora_propagation_tests PRIVATE gelvora_session GTest::gtest_main)
gelvora_target_defaults(gelvora_propagation_tests)
gtest_discover_tests(gelvora_propagation_tests PROPERTIES LABELS thread TIMEOUT 60)

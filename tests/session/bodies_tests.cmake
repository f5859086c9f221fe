# The bodies of a world: the body table, appending and placing bodies, scene files.
add_executable(gelvora_bodies_tests
  ${CMAKE_CURRENT_LIST_DIR}/bodies/AppendBodyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bodies/ReplayedBodyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bodies/WorldSurfaceTest.cpp)
target_link_libraries(gelvora_bodies_tests PRIVATE gelvora_session GTest::gtest_main)
gelvora_target_defaults(gelvora_bodies_tests)
target_compile_definitions(gelvora_bodies_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
gtest_discover_tests(gelvora_bodies_tests)

# The demonstrations' host without a window or worker, for the scene and runner tests.
add_library(gelvora_headless_host STATIC ${CMAKE_CURRENT_LIST_DIR}/HeadlessDemoHost.cpp)
target_link_libraries(gelvora_headless_host PUBLIC gelvora_session)
gelvora_target_defaults(gelvora_headless_host)

# Demonstration scenes on the headless host, and the data-file lookup.
add_executable(gelvora_scenes_tests
  ${CMAKE_CURRENT_LIST_DIR}/DemonstrationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GallBladderDemoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFilesTest.cpp)
target_link_libraries(gelvora_scenes_tests PRIVATE gelvora_headless_host GTest::gtest_main)
gelvora_target_defaults(gelvora_scenes_tests)
target_compile_definitions(gelvora_scenes_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
gtest_discover_tests(gelvora_scenes_tests)
# Again on the SSE2 spring evaluation, which gives the bits AVX2 gives.
gtest_discover_tests(gelvora_scenes_tests TEST_SUFFIX .Sse2
  PROPERTIES ENVIRONMENT GELVORA_INSTRUCTIONS=sse2)

# Contact between the bodies of a world gives the same bits at every thread
# count (also run under TSan).
add_executable(gelvora_contact_thread_tests
  ${CMAKE_CURRENT_LIST_DIR}/bodies/ContactThreadsTest.cpp)
target_link_libraries(gelvora_contact_thread_tests PRIVATE gelvora_session GTest::gtest_main)
gelvora_target_defaults(gelvora_contact_thread_tests)
gtest_discover_tests(gelvora_contact_thread_tests PROPERTIES LABELS thread TIMEOUT 300)

# The contact demonstrations come to rest without a surface crossing another.
add_executable(gelvora_contact_scene_tests ${CMAKE_CURRENT_LIST_DIR}/bodies/ContactScenesTest.cpp)
target_link_libraries(gelvora_contact_scene_tests PRIVATE gelvora_session GTest::gtest_main)
gelvora_target_defaults(gelvora_contact_scene_tests)
target_compile_definitions(gelvora_contact_scene_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
gtest_discover_tests(gelvora_contact_scene_tests PROPERTIES TIMEOUT 300)

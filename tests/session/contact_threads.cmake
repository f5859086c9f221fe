# Contact between the bodies of a world gives the same bits at every thread
# count (also run under TSan).
add_executable(gelvora_contact_thread_tests
  ${CMAKE_CURRENT_LIST_DIR}/bodies/ContactThreadsTest.cpp)
target_link_libraries(gelvora_contact_thread_tests PRIVATE gelvora_session GTest::gtest_main)
gelvora_target_defaults(gelvora_contact_thread_tests)
gtest_discover_tests(gelvora_contact_thread_tests PROPERTIES LABELS thread TIMEOUT 300)

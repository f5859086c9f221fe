# Contact between surfaces and with the floor: the cases, resting, friction.
add_executable(gelvora_contact_tests
  ${CMAKE_CURRENT_LIST_DIR}/contact/ContactCasesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/contact/RestingTest.cpp)
target_link_libraries(gelvora_contact_tests PRIVATE gelvora_network GTest::gtest_main)
gelvora_target_defaults(gelvora_contact_tests)
gtest_discover_tests(gelvora_contact_tests PROPERTIES TIMEOUT 120)

# The dialogs' number reading and formatting, and the parameter check: plain
# computation, no Qt.
add_executable(gelvora_dialog_numbers_tests
  ${PROJECT_SOURCE_DIR}/app/dialogs/DialogNumbers.cpp
  ${PROJECT_SOURCE_DIR}/app/dialogs/ParameterCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogNumbersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterCheckTest.cpp)
target_link_libraries(gelvora_dialog_numbers_tests PRIVATE gelvora_network GTest::gtest_main)
gelvora_target_defaults(gelvora_dialog_numbers_tests)
gtest_discover_tests(gelvora_dialog_numbers_tests)

# The dialogs' number reading and formatting, and the parameter check: plain
# computation, no window (the check's messages are looked up through Qt Core).
add_executable(gelvora_dialog_numbers_tests
  ${PROJECT_SOURCE_DIR}/app/dialogs/DialogNumbers.cpp
  ${PROJECT_SOURCE_DIR}/app/dialogs/ParameterCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogNumbersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterCheckTest.cpp)
find_package(Qt6 REQUIRED COMPONENTS Core)
target_link_libraries(gelvora_dialog_numbers_tests PRIVATE gelvora_network Qt6::Core
                      GTest::gtest_main)
gelvora_target_defaults(gelvora_dialog_numbers_tests)
gtest_discover_tests(gelvora_dialog_numbers_tests)

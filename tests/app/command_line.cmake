# The window's command line: parsing (no display), then the executable's
# timed run and its refusal of bad values (a display: xvfb-run).
add_executable(gelvora_command_line_tests ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp)
target_link_libraries(gelvora_command_line_tests PRIVATE gelvora_app GTest::gtest_main)
gelvora_target_defaults(gelvora_command_line_tests)
gtest_discover_tests(gelvora_command_line_tests)

add_test(NAME gelvora_timed_run
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/timed_run_test.sh $<TARGET_FILE:gelvora>)
set_tests_properties(gelvora_timed_run PROPERTIES TIMEOUT 120 LABELS window
  RESOURCE_LOCK window_activation) # its window would take the activation of another test's

add_test(NAME gelvora_lesson_run
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/lesson_run_test.sh $<TARGET_FILE:gelvora> $<TARGET_FILE:gelvora-sim>)
set_tests_properties(gelvora_lesson_run PROPERTIES TIMEOUT 120 LABELS window
  RESOURCE_LOCK window_activation)

# A recording that fails fails the run; an interrupted one is finished.
add_test(NAME gelvora_recorded_run
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/recorded_run_test.sh $<TARGET_FILE:gelvora>)
set_tests_properties(gelvora_recorded_run PROPERTIES TIMEOUT 120 LABELS window
  RESOURCE_LOCK window_activation)

# The reasons of the Qt-free code for a file it could not read, in both languages.
add_executable(gelvora_reason_text_tests ${CMAKE_CURRENT_LIST_DIR}/ReasonTextTest.cpp)
target_link_libraries(gelvora_reason_text_tests PRIVATE gelvora_app GTest::gtest)
gelvora_target_defaults(gelvora_reason_text_tests)
gtest_discover_tests(gelvora_reason_text_tests ENVIRONMENT "LC_ALL=C.UTF-8")

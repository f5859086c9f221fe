# The executable itself: --screenshot writes a PNG; a missing file ends it with status 1.
add_test(NAME gelvora_screenshot
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/screenshot_test.sh $<TARGET_FILE:gelvora> ${PROJECT_SOURCE_DIR}/data)
set_tests_properties(gelvora_screenshot PROPERTIES TIMEOUT 120 LABELS window
  RESOURCE_LOCK window_activation) # its window would take the activation of another test's
# Under ThreadSanitizer the program must start and end without reports by itself,
# with no options set by hand.
if(GELVORA_TSAN)
  set_tests_properties(gelvora_screenshot PROPERTIES LABELS "window;thread"
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
endif()

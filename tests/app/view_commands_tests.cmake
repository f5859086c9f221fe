# The parameter, force-vector and demonstration commands through the view
# (Qt Test; needs an X server: runs under a private Xvfb when there is none).
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(gelvora_view_commands_tests
  ${CMAKE_CURRENT_LIST_DIR}/DialogTestSupport.h
  ${CMAKE_CURRENT_LIST_DIR}/ViewCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewCommandsTest.h)
set_target_properties(gelvora_view_commands_tests PROPERTIES AUTOMOC ON)
target_link_libraries(gelvora_view_commands_tests PRIVATE gelvora_app Qt6::Test)
target_compile_definitions(gelvora_view_commands_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
gelvora_target_defaults(gelvora_view_commands_tests)
add_test(NAME gelvora_view_commands_tests
  COMMAND ${PROJECT_SOURCE_DIR}/tests/render/run_with_display.sh
          $<TARGET_FILE:gelvora_view_commands_tests>)
set_tests_properties(gelvora_view_commands_tests PROPERTIES
  RESOURCE_LOCK window_activation # shares the display with the window tests
  LABELS "gui"
  ENVIRONMENT "QT_QPA_PLATFORM=xcb"
  TIMEOUT 300)

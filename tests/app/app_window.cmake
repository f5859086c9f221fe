# Window tests of the application (Qt Test; need an X display, e.g. xvfb-run).
find_package(Qt6 REQUIRED COMPONENTS Test)

# gelvora_app_window_test(<name> <source> [labels...])
function(gelvora_app_window_test name source)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${source})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(${name} PRIVATE gelvora_app Qt6::Test)
  gelvora_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS "window;${ARGN}")
endfunction()

gelvora_app_window_test(gelvora_frame_tests FrameTest.cpp)
gelvora_app_window_test(gelvora_worker_window_tests WorkerWindowTest.cpp thread)

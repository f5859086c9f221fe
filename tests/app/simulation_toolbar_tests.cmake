# The main frame's second toolbar (Qt Test, offscreen).
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(gelvora_simulation_toolbar_tests
  ${CMAKE_CURRENT_LIST_DIR}/SimulationToolBarTest.cpp)
set_target_properties(gelvora_simulation_toolbar_tests PROPERTIES AUTOMOC ON)
target_link_libraries(gelvora_simulation_toolbar_tests PRIVATE gelvora_app Qt6::Test)
gelvora_target_defaults(gelvora_simulation_toolbar_tests)
add_test(NAME gelvora_simulation_toolbar_tests COMMAND gelvora_simulation_toolbar_tests)
set_tests_properties(gelvora_simulation_toolbar_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

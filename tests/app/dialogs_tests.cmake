# The parameter and force vector dialogs as widgets, and every dialog's texts in both
# languages (Qt Test, offscreen).
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(gelvora_dialog_tests
  ${CMAKE_CURRENT_LIST_DIR}/DialogTestSupport.h
  ${CMAKE_CURRENT_LIST_DIR}/DialogFitTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogFitTest.h
  ${CMAKE_CURRENT_LIST_DIR}/DialogTestsMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ForceVectorDlgTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ForceVectorDlgTest.h
  ${CMAKE_CURRENT_LIST_DIR}/ParameterDlgTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterDlgTest.h)
set_target_properties(gelvora_dialog_tests PROPERTIES AUTOMOC ON)
target_link_libraries(gelvora_dialog_tests PRIVATE gelvora_app Qt6::Test)
gelvora_target_defaults(gelvora_dialog_tests)
add_test(NAME gelvora_dialog_tests COMMAND gelvora_dialog_tests)
set_tests_properties(gelvora_dialog_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

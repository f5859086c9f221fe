# The translation files hold every text of the window translated, and nothing else.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
add_test(NAME gelvora_translations_test
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/translations_test.py
          $<TARGET_FILE:Qt6::lupdate> ${PROJECT_SOURCE_DIR} ${GELVORA_TS_FILES})

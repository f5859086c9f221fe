# Lesson reader fuzzer; seeds in fuzz/corpus/lesson_reader.
find_package(nlohmann_json 3 REQUIRED)
gelvora_add_fuzzer(fuzz_lesson_reader
  FILES ${CMAKE_CURRENT_LIST_DIR}/lesson_reader.cpp ${PROJECT_SOURCE_DIR}/session/history/LessonFile.cpp
  LIBRARIES gelvora_numerics gelvora_budget gelvora_network gelvora_bmp gelvora_replacefile
    gelvora_meshfile gelvora_state)
target_link_libraries(fuzz_lesson_reader PRIVATE nlohmann_json::nlohmann_json)

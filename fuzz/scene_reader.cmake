# Scene-file reader fuzzer; seeds in fuzz/corpus/scene_reader.
find_package(nlohmann_json 3 REQUIRED)
gelvora_add_fuzzer(fuzz_scene_reader
  FILES ${CMAKE_CURRENT_LIST_DIR}/scene_reader.cpp ${PROJECT_SOURCE_DIR}/session/bodies/SceneFile.cpp
    ${PROJECT_SOURCE_DIR}/session/bodies/BodySource.cpp ${PROJECT_SOURCE_DIR}/session/bodies/World.cpp
    ${PROJECT_SOURCE_DIR}/session/bodies/AppendBody.cpp ${PROJECT_SOURCE_DIR}/session/bodies/Placement.cpp
  LIBRARIES gelvora_numerics gelvora_budget gelvora_network gelvora_bmp gelvora_replacefile
    gelvora_meshfile gelvora_state gelvora_mesherpipe gelvora_import)
target_link_libraries(fuzz_scene_reader PRIVATE nlohmann_json::nlohmann_json)
target_compile_definitions(fuzz_scene_reader PRIVATE
  $<TARGET_PROPERTY:gelvora_import,COMPILE_DEFINITIONS>)

# The view in a real window under X (Xvfb when there is no display): frames
# are read back from the frame buffer.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(gelvora_scene_view_tests
  ${CMAKE_CURRENT_LIST_DIR}/FrameProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneViewTest.cpp)
set_target_properties(gelvora_scene_view_tests PROPERTIES AUTOMOC ON)
target_link_libraries(gelvora_scene_view_tests PRIVATE gelvora_render Qt6::Test)
gelvora_target_defaults(gelvora_scene_view_tests)
add_test(NAME gelvora_scene_view_tests
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_with_display.sh $<TARGET_FILE:gelvora_scene_view_tests>)
set_tests_properties(gelvora_scene_view_tests PROPERTIES
  LABELS "gui"
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp"
  TIMEOUT 120)

# The same view where the platform offers no OpenGL at all.
add_executable(gelvora_scene_view_nogl_tests ${CMAKE_CURRENT_LIST_DIR}/SceneViewNoGlTest.cpp)
set_target_properties(gelvora_scene_view_nogl_tests PROPERTIES AUTOMOC ON)
target_link_libraries(gelvora_scene_view_nogl_tests PRIVATE gelvora_render Qt6::Test)
gelvora_target_defaults(gelvora_scene_view_nogl_tests)
add_test(NAME gelvora_scene_view_nogl_tests
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_with_display.sh $<TARGET_FILE:gelvora_scene_view_nogl_tests>)
set_tests_properties(gelvora_scene_view_nogl_tests PROPERTIES
  LABELS "gui"
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_XCB_GL_INTEGRATION=none;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp"
  TIMEOUT 120)

# The mesh picture against the immediate-mode drawing it replaced, pixel for pixel.
add_executable(gelvora_frame_identity_tests
  ${CMAKE_CURRENT_LIST_DIR}/ImmediateModeReference.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameIdentityTest.cpp)
set_target_properties(gelvora_frame_identity_tests PROPERTIES AUTOMOC ON)
target_link_libraries(gelvora_frame_identity_tests PRIVATE gelvora_render Qt6::Test)
target_compile_definitions(gelvora_frame_identity_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
gelvora_target_defaults(gelvora_frame_identity_tests)
add_test(NAME gelvora_frame_identity_tests
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_with_display.sh $<TARGET_FILE:gelvora_frame_identity_tests>)
set_tests_properties(gelvora_frame_identity_tests PROPERTIES
  LABELS "gui"
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp"
  TIMEOUT 120)

# The view in a real window under X (Xvfb when there is no display): frames
# are read back from the frame buffer.
find_package(Qt6 REQUIRED COMPONENTS Test)

set(gelvora_scene_view_dir ${CMAKE_CURRENT_LIST_DIR})

# gelvora_scene_view_test(<name> SOURCES <files...> [ENVIRONMENT <VAR=value...>])
function(gelvora_scene_view_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;ENVIRONMENT" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${gelvora_scene_view_dir}/)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE gelvora_render Qt6::Test)
  gelvora_target_defaults(${name})
  add_test(NAME ${name}
    COMMAND ${gelvora_scene_view_dir}/run_with_display.sh $<TARGET_FILE:${name}>)
  set(environment QT_QPA_PLATFORM=xcb ${ARG_ENVIRONMENT}
    LSAN_OPTIONS=suppressions=${gelvora_scene_view_dir}/lsan.supp)
  set_tests_properties(${name} PROPERTIES
    RESOURCE_LOCK window_activation # shares the display with the window tests
    LABELS "gui"
    ENVIRONMENT "${environment}"
    TIMEOUT 120)
endfunction()

gelvora_scene_view_test(gelvora_scene_view_tests SOURCES FrameProbe.cpp SceneViewTest.cpp)

# The same view where the platform offers no OpenGL at all.
gelvora_scene_view_test(gelvora_scene_view_nogl_tests SOURCES SceneViewNoGlTest.cpp
  ENVIRONMENT QT_XCB_GL_INTEGRATION=none)

# The mesh picture against the immediate-mode drawing it replaced, pixel for pixel.
gelvora_scene_view_test(gelvora_frame_identity_tests
  SOURCES ImmediateModeReference.cpp FrameIdentityTest.cpp)
target_compile_definitions(gelvora_frame_identity_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

# The lit surface modes and the wheel.
gelvora_scene_view_test(gelvora_surface_mode_tests SOURCES FrameProbe.cpp SurfaceModeTest.cpp)
target_link_libraries(gelvora_surface_mode_tests PRIVATE gelvora_import)
target_compile_definitions(gelvora_surface_mode_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

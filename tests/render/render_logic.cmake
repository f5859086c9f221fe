# The view's plain computation: palette, camera mapping, frame throttle,
# overlay text and the requested pixel format. Needs no display.
add_executable(gelvora_render_logic_tests
  ${CMAKE_CURRENT_LIST_DIR}/PaletteTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraControlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NodePickingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameThrottleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OverlayTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceFormatTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshPictureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceFollowsCutsTest.cpp)
target_link_libraries(gelvora_render_logic_tests PRIVATE gelvora_render GTest::gtest_main)
gelvora_target_defaults(gelvora_render_logic_tests)
gtest_discover_tests(gelvora_render_logic_tests)

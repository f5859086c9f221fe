# Frames taken and drawn from while the worker steps; run under TSan.
add_executable(gelvora_frame_hand_out_tests ${CMAKE_CURRENT_LIST_DIR}/FrameHandOutTest.cpp)
target_link_libraries(gelvora_frame_hand_out_tests PRIVATE gelvora_render GTest::gtest_main)
gelvora_target_defaults(gelvora_frame_hand_out_tests)
gtest_discover_tests(gelvora_frame_hand_out_tests PROPERTIES LABELS thread TIMEOUT 300)

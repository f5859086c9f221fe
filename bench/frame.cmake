# The frame the session hands out to drawing (no display needed).
add_executable(gelvora_frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
target_link_libraries(gelvora_frame_bench PRIVATE gelvora_session benchmark::benchmark)
gelvora_target_defaults(gelvora_frame_bench)

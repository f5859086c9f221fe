# The history's cost: going back k passes against simulating them, its memory
# per simulated minute on 32^3, dragging the timeline, taking a keyframe, and a
# pass with the history kept but idle.
add_executable(gelvora_history_bench ${CMAKE_CURRENT_LIST_DIR}/history_bench.cpp)
target_link_libraries(gelvora_history_bench PRIVATE gelvora_session benchmark::benchmark)
gelvora_target_defaults(gelvora_history_bench)

# The session's worker pace with a stand-in window thread (no display needed).
add_executable(gelvora_worker_bench ${CMAKE_CURRENT_LIST_DIR}/worker_bench.cpp)
target_link_libraries(gelvora_worker_bench PRIVATE gelvora_session benchmark::benchmark)
gelvora_target_defaults(gelvora_worker_bench)

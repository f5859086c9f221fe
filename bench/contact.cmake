# Per-pass time with contact on against off, the same bodies, 1 and 8 threads.
add_executable(gelvora_contact_bench ${CMAKE_CURRENT_LIST_DIR}/contact_bench.cpp)
target_link_libraries(gelvora_contact_bench PRIVATE gelvora_session benchmark::benchmark)
gelvora_target_defaults(gelvora_contact_bench)

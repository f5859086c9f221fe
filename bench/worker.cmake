# Worker pace in a shown view (needs an X display: xvfb-run build/bench/gelvora_worker_bench).
if(TARGET gelvora_app)
  add_executable(gelvora_worker_bench ${CMAKE_CURRENT_LIST_DIR}/worker_bench.cpp)
  target_link_libraries(gelvora_worker_bench PRIVATE gelvora_app benchmark::benchmark)
  gelvora_target_defaults(gelvora_worker_bench)
endif()

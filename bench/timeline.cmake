# Dragging the Zeitleiste in the window over a 32^3 run; needs an X display
# (xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/gelvora_timeline_bench).
if(TARGET gelvora_app)
  add_executable(gelvora_timeline_bench ${CMAKE_CURRENT_LIST_DIR}/timeline_bench.cpp)
  target_link_libraries(gelvora_timeline_bench PRIVATE gelvora_app benchmark::benchmark)
  gelvora_target_defaults(gelvora_timeline_bench)
endif()

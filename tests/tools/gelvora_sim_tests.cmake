# gelvora-sim: in-process tests of the runner library, plus runs of the real
# program that check its exit status.
add_executable(gelvora_sim_tests
  ${CMAKE_CURRENT_LIST_DIR}/SimDemoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimEnergyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimIntegratorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimOptionsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimOutputTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimPullTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimReplayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimSafeOutputTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimSceneTest.cpp)
target_link_libraries(gelvora_sim_tests PRIVATE gelvora_simrunner gelvora_headless_host GTest::gtest_main)
gelvora_target_defaults(gelvora_sim_tests)
# The demonstrations find their meshes here, as the program finds them beside itself.
target_compile_definitions(gelvora_sim_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
gtest_discover_tests(gelvora_sim_tests)
# Again on the SSE2 spring evaluation, which gives the bits AVX2 gives.
gtest_discover_tests(gelvora_sim_tests TEST_SUFFIX .Sse2
  PROPERTIES ENVIRONMENT GELVORA_INSTRUCTIONS=sse2)

# name, expected exit status, arguments
function(gelvora_sim_status_test name status)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:gelvora-sim> -DEXPECTED=${status}
            "-DARGS=${ARGN}" -P ${CMAKE_CURRENT_LIST_DIR}/scripts/ExpectExitStatus.cmake)
endfunction()
gelvora_sim_status_test(gelvora_sim_runs 0 --lattice 3 3 3 --force 0 0 -0.1 0 --steps 5 --every 2)
gelvora_sim_status_test(gelvora_sim_bad_option 2 --lattice 3 3 --steps 5)
gelvora_sim_status_test(gelvora_sim_unstable 3 --lattice 1 1 1 --force 0 3e38 0 0 --steps 5)
gelvora_sim_status_test(gelvora_sim_checks_shipped_meshes 0 --check
  "${PROJECT_SOURCE_DIR}/data/gall bladder (full).dat"
  "${PROJECT_SOURCE_DIR}/data/gall bladder (empty).dat")

# A failed write of standard output is a failure, not a success.
function(gelvora_sim_full_output_test name)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:gelvora-sim> -DEXPECTED=1 -DOUTPUT=/dev/full
            "-DARGS=${ARGN}" -P ${CMAKE_CURRENT_LIST_DIR}/scripts/ExpectExitStatus.cmake)
endfunction()
if(EXISTS /dev/full)
  gelvora_sim_full_output_test(gelvora_sim_help_to_full_disk --help)
  gelvora_sim_full_output_test(gelvora_sim_check_to_full_disk --check
    "${PROJECT_SOURCE_DIR}/data/gall bladder (full).dat")
endif()

# A closed pipe ends the runner by SIGPIPE, without a message.
add_test(NAME gelvora_sim_closed_pipe
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/scripts/closed_pipe_test.sh $<TARGET_FILE:gelvora-sim>)

# SIGINT, SIGTERM and SIGHUP end a run without leaving its files, and stop a check's fill.
add_test(NAME gelvora_sim_interrupted
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/scripts/interrupted_run_test.sh $<TARGET_FILE:gelvora-sim>
          ${PROJECT_SOURCE_DIR}/data/import/cube.stl)

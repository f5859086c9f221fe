# Window tests of the application (Qt Test; need an X display, e.g. xvfb-run).
find_package(Qt6 REQUIRED COMPONENTS Test)

# gelvora_app_window_test(<name> <source> [labels...])
function(gelvora_app_window_test name source)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${source})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(${name} PRIVATE gelvora_app Qt6::Test)
  if(GELVORA_TSAN)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/app/TsanDefaults.cpp)
  endif()
  gelvora_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  # One X display serves the whole run, and only one window can be active on
  # it: tests that wait for their window's activation take turns.
  # The window speaks the locale's language: the tests expect the German texts whatever the
  # desktop of the one who runs them speaks.
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS "window;${ARGN}"
                       RESOURCE_LOCK window_activation ENVIRONMENT "LC_ALL=C.UTF-8")
endfunction()

gelvora_app_window_test(gelvora_frame_tests FrameTest.cpp)
gelvora_app_window_test(gelvora_worker_window_tests WorkerWindowTest.cpp thread)
gelvora_app_window_test(gelvora_hands_window_tests HandsWindowTest.cpp thread)
gelvora_app_window_test(gelvora_energy_panel_tests EnergyPanelTest.cpp thread)
gelvora_app_window_test(gelvora_compare_window_tests CompareWindowTest.cpp thread)
gelvora_app_window_test(gelvora_rotation_playback_tests RotationPlaybackTest.cpp)
target_link_libraries(gelvora_rotation_playback_tests PRIVATE gelvora_headless_host)

# The "Zustand" commands; decodes recordings with FFmpeg's libraries and
# compares bodies with the state tests' comparison.
if(TARGET gelvora_recording)
  gelvora_app_window_test(gelvora_state_window_tests StateWindowTest.cpp thread)
  target_sources(gelvora_state_window_tests PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/recording/DecodeSupport.cpp
    ${PROJECT_SOURCE_DIR}/tests/meshfile/state/StateCompare.cpp)
  target_include_directories(gelvora_state_window_tests PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/recording ${PROJECT_SOURCE_DIR}/tests/meshfile/state)
  target_link_libraries(gelvora_state_window_tests PRIVATE gelvora_headless_host
    PkgConfig::GELVORA_FFMPEG)
  target_compile_definitions(gelvora_state_window_tests
    PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
            GELVORA_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()

# Volume and surface meshes opened through the window. Not under TSan: filling a
# surface there takes minutes.
gelvora_app_window_test(gelvora_import_window_tests ImportWindowTest.cpp)
target_compile_definitions(gelvora_import_window_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

# Scene files, bodies added from the "Welt" menu, a world saved and loaded.
gelvora_app_window_test(gelvora_world_window_tests WorldWindowTest.cpp)
target_compile_definitions(gelvora_world_window_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

# The language of the window's texts and the help window.
gelvora_app_window_test(gelvora_language_window_tests LanguageWindowTest.cpp)
target_compile_definitions(gelvora_language_window_tests
  PRIVATE GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

# The history in the window: the Zeitleiste and the lesson player.
gelvora_app_window_test(gelvora_history_window_tests HistoryWindowTest.cpp)
target_compile_definitions(gelvora_history_window_tests PRIVATE
  GELVORA_SIM="$<TARGET_FILE:gelvora-sim>")
add_dependencies(gelvora_history_window_tests gelvora-sim)

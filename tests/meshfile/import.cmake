# Imported bodies have their tests in import/, beside the source folder's mirror.
include(${CMAKE_CURRENT_LIST_DIR}/import/import_tests.cmake)

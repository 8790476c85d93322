# layer_tests.exe: the platform suites that use only Win32 calls, and the program's suites that
# work its windows (start-up, control panel, menus, viewer, main loop, run control), built
# against the real API, so that the Wine stage can run them against a second implementation.
# GoogleTest is built from Debian's source package (googletest), since no Windows build of it
# is packaged.
set(PELORIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree, built for the target")
if(NOT EXISTS ${PELORIX_GTEST_SOURCE}/CMakeLists.txt)
    message(STATUS "No GoogleTest source in ${PELORIX_GTEST_SOURCE}: layer_tests.exe is not built")
    return()
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${PELORIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(LAYER_TEST_DIR ${CMAKE_SOURCE_DIR}/tests/platform)
add_executable(layer_tests
    ${LAYER_TEST_DIR}/guitestwindows.cpp
    ${CMAKE_SOURCE_DIR}/tests/wine/testdesk_win32.cpp
    ${CMAKE_SOURCE_DIR}/tests/wine/livecount_win32.cpp
    ${CMAKE_SOURCE_DIR}/resources/pelorix.rc
    ${LAYER_TEST_DIR}/controls_button_test.cpp
    ${LAYER_TEST_DIR}/controls_classes_test.cpp
    ${LAYER_TEST_DIR}/controls_combobox_test.cpp
    ${LAYER_TEST_DIR}/controls_listbox_test.cpp
    ${LAYER_TEST_DIR}/controls_progressbar_test.cpp
    ${LAYER_TEST_DIR}/gdi_bitmaps_test.cpp
    ${LAYER_TEST_DIR}/gdi_blit_test.cpp
    ${LAYER_TEST_DIR}/gdi_draw_test.cpp
    ${LAYER_TEST_DIR}/kernel_files_test.cpp
    ${LAYER_TEST_DIR}/kernel_memory_test.cpp
    ${LAYER_TEST_DIR}/kernel_memstatus_test.cpp
    ${LAYER_TEST_DIR}/kernel_system_test.cpp
    ${LAYER_TEST_DIR}/testdesk_test.cpp
    ${LAYER_TEST_DIR}/user_dialogs_test.cpp
    ${LAYER_TEST_DIR}/user_input_test.cpp
    ${LAYER_TEST_DIR}/user_keys_test.cpp
    ${LAYER_TEST_DIR}/user_msgbox_test.cpp
    ${LAYER_TEST_DIR}/user_queue_test.cpp
    ${LAYER_TEST_DIR}/user_windows_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/app_startup_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/controlpanel_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/engine_runphase_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/engine_startrun_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/imageops_escape_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/mainloop_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/progress_panels_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/runcontrol_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/viewer_logfixture.cpp
    ${CMAKE_SOURCE_DIR}/tests/viewer_panels_test.cpp)
# windres finds the generated pictures as the program's build does, through an include folder.
target_include_directories(layer_tests PRIVATE $<$<COMPILE_LANGUAGE:RC>:${GENERATED_RESOURCES}>)
add_dependencies(layer_tests pelorix_images)
set_target_properties(layer_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(layer_tests PRIVATE pelorix_core gtest gtest_main user32 gdi32 comctl32 comdlg32 kernel32)
target_link_options(layer_tests PRIVATE -static -static-libgcc -static-libstdc++)

# Pelrx.exe on the real Win32 API: resources compiled by windres, the six dialog procedures
# exported by name, the runtime linked statically so the program runs on a bare Windows.
enable_language(RC)

# The built-in pictures and the icon are made by our generator, which must run on the build
# machine: taken from a native build's tool folder when one is named, otherwise built here by
# a nested configure of this source for the build machine itself.
set(PELORIX_HOST_TOOLS_DIR "" CACHE PATH "Folder holding a native build's pelorix-imagegen; empty: build it")
if(PELORIX_HOST_TOOLS_DIR)
    find_program(PELORIX_IMAGEGEN pelorix-imagegen HINTS ${PELORIX_HOST_TOOLS_DIR} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
else()
    include(ExternalProject)
    set(HOST_TOOLS_BUILD ${CMAKE_BINARY_DIR}/host-tools)
    set(PELORIX_IMAGEGEN ${HOST_TOOLS_BUILD}/tools/pelorix-imagegen)
    ExternalProject_Add(pelorix_host_tools
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${HOST_TOOLS_BUILD}
        CMAKE_ARGS -DPELORIX_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DPELORIX_WERROR=${PELORIX_WERROR}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${PELORIX_IMAGEGEN})
endif()
set(GENERATED_RESOURCES ${CMAKE_BINARY_DIR}/generated)
set(GENERATED_IMAGES ${GENERATED_RESOURCES}/builtin204.bmp ${GENERATED_RESOURCES}/builtin288.bmp ${GENERATED_RESOURCES}/pelorix.ico)
add_custom_command(OUTPUT ${GENERATED_IMAGES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GENERATED_RESOURCES}
    COMMAND ${PELORIX_IMAGEGEN} ${GENERATED_RESOURCES}
    DEPENDS ${PELORIX_IMAGEGEN}
    COMMENT "Generating the built-in pictures and the icon")
add_custom_target(pelorix_images DEPENDS ${GENERATED_IMAGES})
if(TARGET pelorix_host_tools)
    add_dependencies(pelorix_images pelorix_host_tools)
endif()

add_executable(Pelrx WIN32 app/winmain.cpp resources/pelorix.rc)
# windres finds the generated pictures through an include folder of the target, which CMake
# quotes: the build's path may hold a space.
target_include_directories(Pelrx PRIVATE $<$<COMPILE_LANGUAGE:RC>:${GENERATED_RESOURCES}>)
add_dependencies(Pelrx pelorix_images)
target_link_libraries(Pelrx PRIVATE pelorix_core user32 gdi32 comctl32 comdlg32 kernel32)
# CMake hands a .def file to the linker only for libraries; for the executable it is given to
# the GNU linker directly, which then writes the export directory.
set(PELORIX_EXPORTS ${CMAKE_SOURCE_DIR}/app/exports.def)
target_link_options(Pelrx PRIVATE -static -static-libgcc -static-libstdc++ ${PELORIX_EXPORTS})
set_property(TARGET Pelrx APPEND PROPERTY LINK_DEPENDS ${PELORIX_EXPORTS})

# vesa.exe, the display-report program, beside Pelrx.exe.
add_executable(vesa tools/vesa/vesamain.cpp tools/vesa/vesa_win.cpp)
set_target_properties(vesa PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(vesa PRIVATE user32)
target_link_options(vesa PRIVATE -static -static-libgcc -static-libstdc++)

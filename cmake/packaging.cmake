# Install rules and packages: the Linux programs, their manual pages and the display report
# as a .deb; the Windows programs and a read-me as a .zip.
set(CPACK_PACKAGE_NAME pelorix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pelorix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Benchmark of BMP image work as the images outgrow memory")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # Flat in the archive's folder: the program finds vesa.exe in the folder it starts in.
    install(TARGETS Pelrx vesa RUNTIME DESTINATION .)
    file(READ ${CMAKE_SOURCE_DIR}/doc/windows-readme.txt README_INTRO)
    file(READ ${CMAKE_SOURCE_DIR}/doc/pelrx.txt README_USAGE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${CMAKE_SOURCE_DIR}/doc/windows-readme.txt ${CMAKE_SOURCE_DIR}/doc/pelrx.txt)
    # CR LF, so that every Windows editor shows its lines.
    string(REPLACE "\n" "\r\n" README_TEXT "${README_INTRO}${README_USAGE}")
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/README.txt CONTENT "@README_TEXT@" @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x64)
else()
    include(GNUInstallDirs)
    # vesa.exe beside pelrx: the program looks in its own folder after the current one and PATH.
    install(TARGETS pelrx pelrx-chart vesa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_BINARY_DIR}/man/pelrx.1 ${CMAKE_BINARY_DIR}/man/pelrx-chart.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Pelorix developers")
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

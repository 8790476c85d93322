# Install rules and packages: the Linux programs, their helper, manual pages, licence and
# changelog as a .deb; the Windows programs, a read-me and the licence as a .zip.
set(CPACK_PACKAGE_NAME pelorix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pelorix authors")
set(CPACK_PACKAGE_CONTACT "The Pelorix authors <dev@pelorix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Benchmark of BMP image work as the images outgrow memory")
# Lines of at most 79 characters, as a Debian control file wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "Pelorix measures how fast a computer creates, enlarges with blur, displays,
saves, loads, scrolls and rotates 24-bit BMP images of growing size, from
0.5 MB up to 512 MB, and so shows where the speed falls off once the images
outgrow physical memory and the system starts paging.

Every run appends its timings per image size and a description of the system
to a text log. pelrx runs in its own window on an X display, or unattended
without one; pelrx-chart draws the entries of logs as charts or writes them
as JSON.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # Flat in the archive's folder: the program finds vesa.exe in the folder it starts in.
    install(TARGETS Pelrx vesa RUNTIME DESTINATION .)
    file(READ ${CMAKE_SOURCE_DIR}/doc/windows-readme.txt README_INTRO)
    file(READ ${CMAKE_SOURCE_DIR}/doc/pelrx.txt README_USAGE)
    file(READ ${CMAKE_SOURCE_DIR}/doc/pelrx-manual.txt README_MANUAL)
    file(READ ${CMAKE_SOURCE_DIR}/LICENSE LICENSE_TEXT)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/windows-readme.txt
                 ${CMAKE_SOURCE_DIR}/doc/pelrx.txt ${CMAKE_SOURCE_DIR}/doc/pelrx-manual.txt ${CMAKE_SOURCE_DIR}/LICENSE)
    # CR LF, so that every Windows editor shows their lines.
    string(REPLACE "\n" "\r\n" README_TEXT "${README_INTRO}${README_USAGE}\n${README_MANUAL}")
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/README.txt CONTENT "@README_TEXT@" @ONLY)
    string(REPLACE "\n" "\r\n" LICENSE_TEXT "${LICENSE_TEXT}")
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/LICENSE.txt CONTENT "@LICENSE_TEXT@" @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x64)
else()
    include(GNUInstallDirs)
    # The display report is a helper, not a command: it goes where helpers go, and the program
    # is told that folder, which it searches after its own places.
    set(PELORIX_HELPER_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/pelorix)
    target_compile_definitions(pelorix_core PRIVATE PELORIX_HELPER_DIR="${CMAKE_INSTALL_FULL_LIBEXECDIR}/pelorix")
    install(TARGETS pelrx pelrx-chart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(TARGETS vesa RUNTIME DESTINATION ${PELORIX_HELPER_INSTALL_DIR})
    install(FILES ${CMAKE_BINARY_DIR}/man/pelrx.1.gz ${CMAKE_BINARY_DIR}/man/pelrx-chart.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

    # The licence as Debian's machine-readable copyright file, made from LICENSE so that the
    # two cannot differ: its notice line, then its text as the Expat (MIT) licence's paragraph.
    file(READ ${CMAKE_SOURCE_DIR}/LICENSE LICENSE_TEXT)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
    string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" LICENSE_NOTICE "${LICENSE_TEXT}")
    set(LICENSE_HOLDERS ${CMAKE_MATCH_1})
    string(FIND "${LICENSE_TEXT}" "Permission is hereby granted" LICENSE_START)
    string(SUBSTRING "${LICENSE_TEXT}" ${LICENSE_START} -1 LICENSE_BODY)
    string(STRIP "${LICENSE_BODY}" LICENSE_BODY)
    string(REPLACE "\n\n" "\n.\n" LICENSE_BODY "${LICENSE_BODY}")
    string(REPLACE "\n" "\n " LICENSE_BODY " ${LICENSE_BODY}")
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Pelorix
Upstream-Contact: @CPACK_PACKAGE_CONTACT@

Files: *
Copyright: @LICENSE_HOLDERS@
License: Expat
@LICENSE_BODY@
")
    install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/pelorix)

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    # The package puts its files where the programs in it were built to look for them: a .deb
    # is made from a build configured for /usr (the release preset, the test command's build).
    set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # pelrx-chart --png hands its SVG to one of these.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "librsvg2-bin | imagemagick")
endif()
include(CPack)

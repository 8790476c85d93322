# Release builds of the native programs are hardened as a distribution builds its packages:
# checked string and memory calls, a stack protector, relocations made read-only and bound at
# start, position-independent executables. The flags are ELF and glibc ones, so the Windows
# program keeps the PE linker's own defaults (ASLR, DEP).
if(WIN32)
    return()
endif()
set(release $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
# _FORTIFY_SOURCE needs the optimiser, so debug builds go without. The sanitizer build goes
# without too: its checked copies would bypass AddressSanitizer's own, which check more.
if(NOT PELORIX_SANITIZE)
    add_compile_options($<${release}:-U_FORTIFY_SOURCE> $<${release}:-D_FORTIFY_SOURCE=2>)
endif()
add_compile_options($<${release}:-fstack-protector-strong>)
add_link_options($<${release}:LINKER:-z,relro,-z,now>)
# -fPIE rather than CMake's POSITION_INDEPENDENT_CODE, which compiles the static libraries with
# -fPIC: every one of them ends in an executable, and -fPIC would stop the compiler from
# inlining their global functions into each other (the timed loops among them).
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    add_compile_options($<${release}:-fPIE>)
    add_link_options($<${release}:-pie>)
endif()
unset(release)

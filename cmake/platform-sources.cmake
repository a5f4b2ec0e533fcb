# Sets out_var to the given sources less those this platform does not build.
function(orvedit_platform_sources out_var)
    # A file named *_posix.cpp builds only where POSIX is, one named *_win32.cpp only on Windows;
    # everything else builds everywhere.
    set(sources ${ARGN})
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
    endif()
    set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

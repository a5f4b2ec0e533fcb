# Sets out_var to the given sources less those this platform does not build.
function(orvedit_platform_sources out_var)
    # The codec's file access goes through POSIX calls for now, so a Windows build leaves out the
    # reader and writer and the tests that open files through them: the one list to shorten once
    # they have a Win32 side. Beyond it, a file named *_posix.cpp builds only where POSIX is, one
    # named *_win32.cpp only on Windows.
    set(posix_only
        savestatefile.h savestatefile.cpp
        savestatefile_test.cpp roundtrip_test.cpp
    )
    set(sources ${ARGN})
    if(WIN32)
        list(REMOVE_ITEM sources ${posix_only})
        list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
    endif()
    set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# 64-bit Windows with Debian's MinGW-w64, posix thread model (g++-mingw-w64-x86-64-posix).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVEDIT_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVEDIT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVEDIT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVEDIT_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVEDIT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthread linked in: the programs then run without MinGW's DLLs
# beside them, under Wine as on Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# The hardening Debian builds its packages with (dpkg-buildflags, hardening=+all, bookworm; trixie
# adds stack clash protection by default), and control-flow protection (x86's
# -fcf-protection, arm64's -mbranch-protection) where the target has it; the Windows build takes what of it MinGW-w64
# has. _FORTIFY_SOURCE is at level 3: at level 2 the compiler proves each of the editor's
# checkable calls safe and drops its check, so nothing shows that the build was fortified; level 3
# keeps the checks whose sizes are known only at run time (MinGW-w64's headers go up to 2, and
# take 3 as 2). It needs the optimiser, so a Debug tree leaves it out rather than warn in every
# file.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
check_cxx_compiler_flag(-fcf-protection ORVEDIT_HAVE_CF_PROTECTION)
if(ORVEDIT_HAVE_CF_PROTECTION)
    add_compile_options(-fcf-protection)
endif()
check_cxx_compiler_flag(-mbranch-protection=standard ORVEDIT_HAVE_BRANCH_PROTECTION)
if(ORVEDIT_HAVE_BRANCH_PROTECTION)
    add_compile_options(-mbranch-protection=standard)
endif()
# A stack that grows past its guard page into other memory is caught. Windows probes its stack
# pages by itself (MinGW-w64's gcc accepts the flag there only to ignore it).
if(NOT WIN32)
    check_cxx_compiler_flag(-fstack-clash-protection ORVEDIT_HAVE_STACK_CLASH_PROTECTION)
    if(ORVEDIT_HAVE_STACK_CLASH_PROTECTION)
        add_compile_options(-fstack-clash-protection)
    endif()
endif()
# A -D_FORTIFY_SOURCE already in CXXFLAGS (debhelper adds dpkg-buildflags' CPPFLAGS there),
# perhaps at another level, is left alone.
if(NOT "${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=3>)
endif()
if(WIN32)
    # PE has no RELRO; its counterparts are address randomisation (64-bit, relocatable) and a
    # stack and heap that never run code. Recent binutils set them unasked; named, they stay.
    add_link_options(-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
    # MinGW-w64's C library has no stack protector and no fortified calls: they are in libssp,
    # which the compiler links only when the link step is given the flag too.
    add_link_options(-fstack-protector-strong)
elseif(NOT APPLE)
    # ELF: the relocations resolved at start and then read-only. Apple's linker has no such
    # options.
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

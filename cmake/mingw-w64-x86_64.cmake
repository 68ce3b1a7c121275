# Cross build for 64-bit Windows with Debian's MinGW-w64 toolchain (the posix
# thread model, which std::thread needs): cmake -DCMAKE_TOOLCHAIN_FILE=this.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KINETRA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KINETRA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KINETRA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KINETRA_MINGW_TRIPLE}-windres)
# KINETRA_WINDOWS_DEPS: the prefix the libraries built for Windows went into.
set(CMAKE_FIND_ROOT_PATH /usr/${KINETRA_MINGW_TRIPLE} ${KINETRA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C and C++ runtimes and the thread library linked in, so that the
# programs need no DLL but SDL2.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

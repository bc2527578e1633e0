# Cross-compiling for 64-bit ARM with Debian's aarch64 toolchain (g++-aarch64-linux-gnu) against the
# multiarch :arm64 libraries (dpkg --add-architecture arm64), which live in /usr/lib/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Programs built here run under user-mode emulation: test discovery, and whatever runs them.
find_program(DRIFTBLOCK_QEMU_AARCH64 qemu-aarch64-static)
if(DRIFTBLOCK_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DRIFTBLOCK_QEMU_AARCH64})
endif()
# Libraries, headers and CMake packages of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config (fontconfig) reads the target's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

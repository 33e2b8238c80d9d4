# How vexa is linked so that it starts fast. Most of a start is the dynamic loader's work: each
# shared library is opened, mapped and relocated before main runs, and the C++ runtime is the
# biggest of them. So the C++ runtime (libstdc++, libgcc) goes into the program itself, which
# then loads only libm and the C library (ncurses comes with the terminal screen, and cairo and
# SDL2 with the native part, when a run needs them). The position-independent executable, the
# read-only relocations and the binding at start (-z relro, -z now) stay, as Debian's hardening
# expects them: measured, neither lazy binding nor a fixed-address program starts faster once
# the C++ runtime's symbols are bound by the static linker.
#
# The native part keeps the shared C++ runtime: it is a library of its own, nothing passes an
# exception across its entry points, and the objects that do pass (strings, the picture, the
# screen back end it makes) are laid out alike by both copies of one compiler's runtime.
#
# The sanitizers bring run-time libraries of their own that expect the shared C++ runtime, and
# the fuzz build is clang's: both keep the shared libraries (VEXA_STATIC_RUNTIME=OFF).

if(VEXA_SANITIZE OR VEXA_FUZZ OR EMSCRIPTEN OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(vexa_static_runtime_default OFF)
else()
  set(vexa_static_runtime_default ON)
endif()
option(VEXA_STATIC_RUNTIME "Link the C++ runtime into vexa, for a fast start"
       ${vexa_static_runtime_default})

# vexa_fast_start(target): the link of a program whose start is timed.
function(vexa_fast_start target)
  if(EMSCRIPTEN)
    return()
  endif()
  target_link_options(${target} PRIVATE "LINKER:-O1,--as-needed,--hash-style=gnu"
                      "LINKER:-z,relro,-z,now")
  if(VEXA_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# How the programs are linked so that they start fast. A start of vexa is mostly the loader's
# work: each shared library is opened, mapped and relocated before main runs, and the C++
# runtime is the biggest of them. So the C++ runtime (libstdc++, libgcc) goes into the program
# itself, which then loads only ncurses and the C library. (ncurses stays shared: Debian refuses
# a package that embeds it.) The position-independent
# executable, read-only relocations and binding at start (-z relro, -z now) stay, as Debian's
# hardening expects them; binding at start costs nothing measurable once the C++ runtime's
# symbols are bound by the static linker.
#
# The sanitizers bring run-time libraries of their own that expect the shared C++ runtime, and
# the fuzz build is clang's: both keep the shared libraries (VEXA_STATIC_RUNTIME=OFF).

if(VEXA_SANITIZE OR VEXA_FUZZ OR EMSCRIPTEN OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(vexa_static_runtime_default OFF)
else()
  set(vexa_static_runtime_default ON)
endif()
option(VEXA_STATIC_RUNTIME "Link the C++ runtime into the programs, for a fast start"
       ${vexa_static_runtime_default})

# vexa_fast_start(target): the link of a program that users start.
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

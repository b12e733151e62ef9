# Sanitizer and fuzzing builds. Included before any target, so that every library, test
# and executable is compiled and linked the same way.
#   GLYPHDOT_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer, every report fatal.
#   GLYPHDOT_FUZZ: the same, with the coverage libFuzzer needs (clang only); the fuzz
#   targets themselves add -fsanitize=fuzzer when they link.
option(GLYPHDOT_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(GLYPHDOT_SANITIZE OR GLYPHDOT_FUZZ)
  if(MSVC)
    message(FATAL_ERROR "GLYPHDOT_SANITIZE and GLYPHDOT_FUZZ need gcc or clang")
  endif()
  set(glyphdot_sanitizer_flags
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # clang's undefined set has float-cast-overflow already; gcc's needs it named.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND glyphdot_sanitizer_flags -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${glyphdot_sanitizer_flags})
  add_link_options(${glyphdot_sanitizer_flags})
endif()

if(GLYPHDOT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "GLYPHDOT_FUZZ needs clang (libFuzzer); configure with CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

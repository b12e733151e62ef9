# glyphdot_warnings(target): the project's warning set, errors when GLYPHDOT_WERROR is on.
function(glyphdot_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
    if(GLYPHDOT_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual)
    if(GLYPHDOT_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
      # GCC 12 at -O3 reports overlapping copies inside std::string that cannot happen
      # (its bug 105329); keep the warning, but do not fail on it.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-error=restrict)
      endif()
    endif()
  endif()
endfunction()

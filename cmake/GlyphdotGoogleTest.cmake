# GoogleTest for the tests: the system's package, or when cross-compiling (where the host's
# libraries are of no use) built from Debian's sources with the same toolchain.
if(CMAKE_CROSSCOMPILING)
  set(GLYPHDOT_GTEST_SOURCES /usr/src/googletest CACHE PATH
      "GoogleTest sources to build with the cross toolchain (Debian's libgtest-dev)")
  if(NOT EXISTS ${GLYPHDOT_GTEST_SOURCES}/CMakeLists.txt)
    message(FATAL_ERROR "no GoogleTest sources in ${GLYPHDOT_GTEST_SOURCES}: install libgtest-dev")
  endif()
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  # Windows' own locks rather than winpthreads'.
  set(gtest_disable_pthreads ON)
  add_subdirectory(${GLYPHDOT_GTEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)  # makes GTest::gtest_main
  # List the cases when CTest runs, not after each link: the build itself never starts the
  # emulator.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
else()
  find_package(GTest REQUIRED)
endif()

# Compiler settings and small helpers shared by every folder.

# Determinism of the war simulation: no fused multiply-add contraction, no
# fast-math, SSE2 floating point (the x86-64 default). Applied to all code so
# that helpers the war calls (geometry, percentages) round the same way.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

if(MARCHFOLD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(GTest REQUIRED)
include(GoogleTest)
find_package(Threads REQUIRED)
if(MARCHFOLD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Adds every subfolder of DIR that has a CMakeLists.txt.
function(mf_add_subfolders dir)
  file(GLOB children RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# mf_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [LABELS l...])
# One GoogleTest executable registered with CTest, tests discovered one by one.
function(mf_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}"
    ENVIRONMENT "MARCHFOLD_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# mf_add_bench(NAME SOURCES a.cpp LIBS lib...): a Google Benchmark executable.
function(mf_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# mf_add_fuzz(NAME SOURCES a.cpp LIBS lib...): a libFuzzer target.
function(mf_add_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()

# The fuzz build instruments every library for coverage, with ASan and UBSan;
# undefined behaviour stops the run with the input that caused it, as in the
# sanitizer build, instead of a line in the log of a run that goes on.
if(MARCHFOLD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

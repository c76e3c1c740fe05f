# One way to declare a module, a program and a module's tests.
#
#   tuffle_module(platform_core DEPS fmt::fmt)
#       static library tuffle_platform_core from every .cpp in the calling folder
#   tuffle_program(tuffle SOURCES main.cpp DEPS tuffle_app)
#   tuffle_fuzz_target(fuzz_json_Fill SOURCES FuzzFill.cpp DEPS fuzz_json_code)
#       a libFuzzer program in <build>/fuzz (clang; the fuzz folders build their own
#       instrumented copy of the code they fuzz as the DEPS library)
#   tuffle_module_test(platform_core DEPS tuffle_platform_core)
#       test binary test_platform_core from every .cpp in the calling folder, registered with
#       CTest test by test, each with a time-out

set(TUFFLE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow)

function(tuffle_apply_flags target)
  target_compile_options(${target} PRIVATE ${TUFFLE_WARNINGS})
  if(TUFFLE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(TUFFLE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(TUFFLE_TSAN)
  if(TUFFLE_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

function(tuffle_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT M_SOURCES)
    # A module of headers only.
    add_library(tuffle_${name} INTERFACE)
    target_include_directories(tuffle_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tuffle_${name} INTERFACE ${M_DEPS} ${M_PRIVATE_DEPS})
    return()
  endif()
  add_library(tuffle_${name} STATIC ${M_SOURCES})
  target_include_directories(tuffle_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tuffle_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  tuffle_apply_flags(tuffle_${name})
endfunction()

function(tuffle_program name)
  cmake_parse_arguments(P "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${P_DEPS})
  tuffle_apply_flags(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

set(TUFFLE_FUZZ_SANITIZERS -fsanitize=fuzzer,address,undefined)
# Instrumentation for the libraries the fuzzers link (coverage without libFuzzer's main).
set(TUFFLE_FUZZ_CODE_SANITIZERS -fsanitize=fuzzer-no-link,address,undefined)

function(tuffle_fuzz_target name)
  cmake_parse_arguments(F "NO_FUZZER_MAIN" "" "DEPS;SOURCES" ${ARGN})
  set(flags ${TUFFLE_FUZZ_SANITIZERS})
  if(F_NO_FUZZER_MAIN)
    set(flags -fsanitize=address,undefined)  # a helper program of the fuzzers (seed makers)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${F_DEPS})
  target_compile_options(${name} PRIVATE ${flags})
  target_link_options(${name} PRIVATE ${flags})
  tuffle_apply_flags(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()

function(tuffle_module_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "DEPS;SOURCES" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(test_${name} ${T_SOURCES})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    TUFFLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TUFFLE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  tuffle_apply_flags(test_${name})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  # One environment value only: CMake's test discovery splits list values of properties.
  # Tests find the source and build folders through the compile definitions above.
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS ${name} ENVIRONMENT SDL_AUDIODRIVER=dummy)
endfunction()

# Adds every direct sub-folder of the calling folder that has a CMakeLists.txt, in name order,
# so a new module folder needs no edit of its parent.
function(tuffle_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

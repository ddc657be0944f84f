# Every folder is a module whose sources are picked up by glob, so adding a
# file never means editing this tree. A folder with no sources yet is an
# interface library, so modules above it still configure.
#
# The layering is the build's: a module's include root holds only its own
# folder (a link into the source tree), and it sees the roots of the modules
# it depends on, so `#include "engine/harness/..."` from engine/platform, or
# of app/ from game/, does not compile.
function(sr_link_root root dir)
  if(NOT IS_SYMLINK ${root}/${dir})
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endif()
endfunction()

# A target outside the module tree (tests, tools) that reaches one more
# source folder by its path from the top.
function(sr_include_root target dir)
  string(REPLACE "/" "_" key ${dir})
  set(root ${PROJECT_BINARY_DIR}/include/_${key})
  sr_link_root(${root} ${dir})
  target_include_directories(${target} PRIVATE ${root})
endfunction()

function(sr_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  sr_link_root(${root} ${dir})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One test executable per test folder; each test case runs as its own ctest
# entry, headless and silent.
function(sr_tests dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname ${dir})
  add_executable(${tname} ${srcs})
  sr_link_whole(${tname} ${T_DEPS})
  # Tests share helpers across folders ("tests/sdk/SdkFixture.h").
  sr_include_root(${tname} tests)
  # GoogleTest's EXPECT macros are an if/else inside: `if (c) EXPECT_EQ(...);`
  # is sound, and the warning would fail every such line.
  target_compile_options(${tname} PRIVATE -Wno-dangling-else)
  if(SR_SANITIZE OR SR_TSAN)
    # GCC 12 at -O1 with the sanitizers sees <regex>'s own std::function
    # members as maybe uninitialised; the library is fine.
    target_compile_options(${tname} PRIVATE -Wno-maybe-uninitialized)
  endif()
  target_link_libraries(${tname} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${tname} PRIVATE SR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${tname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  gtest_discover_tests(${tname}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TZ=UTC;LC_ALL=C"
               TIMEOUT 120)
endfunction()

# Component types register themselves from static initialisers, so modules
# are linked whole: an unreferenced registrar would otherwise be dropped.
function(sr_link_whole target)
  foreach(lib ${ARGN})
    get_target_property(kind ${lib} TYPE)
    target_link_libraries(${target} PRIVATE ${lib})
    if(kind STREQUAL "STATIC_LIBRARY")
      # Listed whole before the normal link line; the normal entry then adds nothing twice.
      # SHELL: keeps CMake from folding the repeated flags of several libraries into one.
      target_link_options(${target} PRIVATE "SHELL:LINKER:--whole-archive $<TARGET_FILE:${lib}> LINKER:--no-whole-archive")
    endif()
  endforeach()
endfunction()

# A CTest case that runs sticker-rooms headless on the shipped content in a
# data dir of its own, emptied first by a setup case.
function(sr_binary_test name)
  set(data ${PROJECT_BINARY_DIR}/test-data/${name})
  add_test(NAME ${name}.clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${data})
  set_tests_properties(${name}.clean PROPERTIES FIXTURES_SETUP ${name}_data)
  add_test(NAME ${name}
           COMMAND sticker-rooms --headless --content ${PROJECT_SOURCE_DIR}/content --data-dir ${data} ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${name}_data
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TZ=UTC;LC_ALL=C" TIMEOUT 120)
endfunction()

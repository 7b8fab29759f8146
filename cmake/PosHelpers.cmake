# How the GoogleTest programs are handed to CTest. By default each program is one test,
# run whole, all its cases in one process, as a user runs the program: a case that leans on
# what an earlier one left, or a leak that only a second case makes, fails there. A long
# program is cut into SHARDS processes (GoogleTest's GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX), each a test of its own named name/1 ... name/N, so that on two
# processors no single one holds the run up. With POS_TEST_EACH_CASE every case is a test
# of its own instead (a process a case, listed at build time), which shows a case that
# passes only after the ones before it; `--gtest_filter` runs one case of a whole program.
option(POS_TEST_EACH_CASE "Register each GoogleTest case with CTest as a process of its own" OFF)

# pos_register_gtest(target [SUFFIX s] [SHARDS n] [ARGS ...] [PROPERTIES ...]): a GoogleTest
# program of the project's, made with add_executable, handed to CTest.
function(pos_register_gtest target)
  cmake_parse_arguments(R "" "SUFFIX;SHARDS" "ARGS;PROPERTIES" ${ARGN})
  if(POS_TEST_EACH_CASE)
    gtest_discover_tests(${target}
      TEST_SUFFIX "${R_SUFFIX}"
      EXTRA_ARGS ${R_ARGS}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${R_PROPERTIES})
    return()
  endif()
  if(NOT R_SHARDS)
    set(R_SHARDS 1)
  endif()
  math(EXPR last "${R_SHARDS} - 1")
  foreach(i RANGE ${last})
    set(name ${target}${R_SUFFIX})
    set(environment "QT_QPA_PLATFORM=offscreen")
    # A program whole may take minutes on a busy two-processor machine; the longest
    # first, so that none of them is left running alone at the end.
    set(cost 10)
    if(R_SHARDS GREATER 1)
      math(EXPR n "${i} + 1")
      string(APPEND name "/${n}")
      list(APPEND environment "GTEST_TOTAL_SHARDS=${R_SHARDS}" "GTEST_SHARD_INDEX=${i}")
      set(cost 100)
    endif()
    add_test(NAME ${name} COMMAND ${target} ${R_ARGS})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${environment}" TIMEOUT 1500 COST ${cost} ${R_PROPERTIES})
  endforeach()
endfunction()

# pos_add_test(NAME name [SERIAL] [SHARDS n] SOURCES ... LIBS ...)
# A GoogleTest executable with the shared test main (offscreen QApplication) and the
# shared test plumbing (testsupport, testsupport_db), registered with CTest as above.
function(pos_add_test)
  cmake_parse_arguments(T "SERIAL" "NAME;SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE testsupport testsupport_db ${T_LIBS})
  # SERIAL: the executable's cases look at the processes of the machine, so two of
  # them must not run at once.
  set(_pos_lock "")
  if(T_SERIAL)
    set(_pos_lock RESOURCE_LOCK ${T_NAME})
  endif()
  pos_register_gtest(${T_NAME} SHARDS "${T_SHARDS}" PROPERTIES ${_pos_lock})
endfunction()

# pos_add_screen_test(NAME name SCREENS 800x600 1024x768 [SHARDS n] SOURCES ... LIBS ...)
# A GoogleTest executable whose offscreen screen has the size given at run time; it is
# registered once per screen size, named with the size as suffix.
function(pos_add_screen_test)
  cmake_parse_arguments(T "" "NAME;SHARDS" "SCREENS;SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/testsupport/screen_test_main.cpp)
  target_link_libraries(${T_NAME} PRIVATE testsupport testsupport_db ${T_LIBS})
  foreach(screen ${T_SCREENS})
    pos_register_gtest(${T_NAME} SUFFIX ".${screen}" SHARDS "${T_SHARDS}"
      ARGS --screen=${screen})
  endforeach()
endfunction()

# pos_add_test_library(NAME name SOURCES ... LIBS ...)
# Test plumbing that the tests of several executables share (a fixture, its seed rows):
# a static library over the shared test plumbing (an interface library when it is
# headers only), its folder (the first source's folder, normally tests/) on the
# include path. Only test executables and other test libraries may link it
# (cmake/PosLinkCheck.cmake).
function(pos_add_test_library)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  list(GET T_SOURCES 0 _pos_first)
  get_filename_component(_pos_dir ${_pos_first} DIRECTORY)
  set(_pos_compiled ${T_SOURCES})
  list(FILTER _pos_compiled INCLUDE REGEX "\\.cpp$")
  if(_pos_compiled)
    add_library(${T_NAME} STATIC ${T_SOURCES})
    set(_pos_scope PUBLIC)
  else()
    add_library(${T_NAME} INTERFACE ${T_SOURCES})
    set(_pos_scope INTERFACE)
  endif()
  target_include_directories(${T_NAME} ${_pos_scope} ${CMAKE_CURRENT_SOURCE_DIR}/${_pos_dir})
  target_link_libraries(${T_NAME} ${_pos_scope} testsupport testsupport_db ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES POS_TEST_LIBRARY TRUE)
endfunction()

# pos_add_subdirectories(): adds every immediate subfolder that has a CMakeLists.txt.
macro(pos_add_subdirectories)
  file(GLOB _pos_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _pos_children)
  foreach(_child ${_pos_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

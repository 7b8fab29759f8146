# pos_add_test(NAME name SOURCES ... LIBS ...)
# A GoogleTest executable with the shared test main (offscreen QApplication) and the
# shared test plumbing (testsupport, testsupport_db),
# registered with CTest test by test.
function(pos_add_test)
  cmake_parse_arguments(T "SERIAL" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE testsupport testsupport_db ${T_LIBS})
  # SERIAL: the executable's cases look at the processes of the machine, so two of
  # them must not run at once.
  set(_pos_lock "")
  if(T_SERIAL)
    set(_pos_lock RESOURCE_LOCK ${T_NAME})
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${_pos_lock})
endfunction()

# pos_add_screen_test(NAME name SCREENS 800x600 1024x768 SOURCES ... LIBS ...)
# A GoogleTest executable whose offscreen screen has the size given at run time; its
# tests are registered once per screen size, named with the size as suffix.
function(pos_add_screen_test)
  cmake_parse_arguments(T "" "NAME" "SCREENS;SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/testsupport/screen_test_main.cpp)
  target_link_libraries(${T_NAME} PRIVATE testsupport testsupport_db ${T_LIBS})
  foreach(screen ${T_SCREENS})
    gtest_discover_tests(${T_NAME}
      TEST_SUFFIX ".${screen}"
      EXTRA_ARGS --screen=${screen}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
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

# Unity compilation for the test build (scripts/test): the sources of each target are
# compiled up to sixteen at a time as one unit, so the headers they share are parsed and
# the inline code they use is generated and instrumented once per unit rather than once
# per source. With lld it took the build on two cores with a cold cache from 30 to 22 min
# (eight at a time, GCC); sixteen take a tenth less processor time than eight.
# The optimised build of the programs (scripts/build) compiles each source on its own.
#
# A source whose file-local names clash with another source of its target is compiled
# on its own: cmake/PosUnitySkip.cmake lists them.
option(POS_UNITY "Compile each target's sources a few at a time as one unit" OFF)
set(POS_UNITY_BATCH 16 CACHE STRING "How many sources POS_UNITY compiles as one unit")
if(POS_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${POS_UNITY_BATCH})
  # A class of one source with a member whose type is in that source's anonymous
  # namespace is reported as soon as the source is not the unit's main file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

function(pos_unity_exclusions)
  if(NOT POS_UNITY)
    return()
  endif()
  include(${PROJECT_SOURCE_DIR}/cmake/PosUnitySkip.cmake)
  set(skip "")
  foreach(f ${POS_UNITY_SKIP})
    list(APPEND skip ${PROJECT_SOURCE_DIR}/${f})
  endforeach()
  _pos_project_targets(targets)
  foreach(t ${targets})
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    foreach(s ${sources})
      get_filename_component(abs "${s}" ABSOLUTE BASE_DIR "${dir}")
      if(abs IN_LIST skip)
        set_source_files_properties("${abs}" DIRECTORY "${dir}"
          PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

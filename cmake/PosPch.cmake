# Precompiled Qt headers, built three times for the whole tree: once for the targets that
# link Qt Widgets, once for the others, and once with GoogleTest's header for the tests and
# their plumbing (the targets that link GoogleTest and Qt Widgets). Every compiled target of
# the project reuses one of them (PRECOMPILE_HEADERS_REUSE_FROM), so those headers are
# parsed three times per build instead of once per source. The compile options are the same
# everywhere, and the definitions that differ between targets (QT_*_LIB, the tests' folders)
# do not appear in these headers, so the compiler accepts the reused header (-Winvalid-pch
# with -Werror fails the build when it does not).
option(POS_PCH "Precompile the Qt headers once for all targets" ON)

function(pos_precompile_qt_headers)
  if(NOT POS_PCH)
    return()
  endif()
  set(dir ${PROJECT_SOURCE_DIR}/cmake/pch)
  # The hosts see Qt's headers without linking Qt: its QT_*_LIB definitions would have
  # to be defined in every target that reuses the header.
  foreach(kind core widgets tests)
    add_library(pos_pch_${kind} STATIC ${dir}/pch_host.cpp)
    set_target_properties(pos_pch_${kind} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
    # The one definition of Qt's that its headers read, as Qt6::Core gives it.
    target_compile_definitions(pos_pch_${kind} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  endforeach()
  foreach(qt Core Sql)
    target_include_directories(pos_pch_core SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${qt},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  foreach(kind widgets tests)
    foreach(qt Core Gui Widgets Sql)
      target_include_directories(pos_pch_${kind} SYSTEM PRIVATE
        $<TARGET_PROPERTY:Qt6::${qt},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
  endforeach()
  # GoogleTest's header reads its own definitions (GTEST_HAS_PTHREAD, which GTest::gtest
  # gives as a compile option): the same as the tests get.
  target_include_directories(pos_pch_tests SYSTEM PRIVATE
    $<TARGET_PROPERTY:GTest::gtest,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(pos_pch_tests PRIVATE
    $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>)
  target_precompile_headers(pos_pch_core PRIVATE ${dir}/PosPchCore.h)
  target_precompile_headers(pos_pch_widgets PRIVATE ${dir}/PosPchWidgets.h)
  target_precompile_headers(pos_pch_tests PRIVATE ${dir}/PosPchTests.h)

  _pos_project_targets(targets)
  foreach(t ${targets})
    if(t MATCHES "^pos_pch_")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    pos_widgets_link_path(${t} path)
    _pos_links_gtest(${t} gtest)
    if(path AND gtest)
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM pos_pch_tests)
    elseif(path)
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM pos_pch_widgets)
    else()
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM pos_pch_core)
    endif()
  endforeach()
endfunction()

# _pos_links_gtest(<target> <out>): whether the target links GoogleTest, directly or
# through the libraries it links.
function(_pos_links_gtest start out)
  set(queue ${start})
  set(seen ${start})
  while(queue)
    list(POP_FRONT queue t)
    _pos_target_links(${t} links)
    foreach(l ${links})
      if(l MATCHES "^GTest::(gtest|GTest|gmock|gtest_main)$")
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
      if(NOT l IN_LIST seen)
        list(APPEND seen ${l})
        get_target_property(imported ${l} IMPORTED)
        if(NOT imported)
          list(APPEND queue ${l})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

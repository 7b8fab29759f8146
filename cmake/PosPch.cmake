# Precompiled Qt headers, built twice for the whole tree: once for the targets that link
# Qt Widgets, once for the others. Every compiled target of the project reuses one of
# the two (PRECOMPILE_HEADERS_REUSE_FROM), so the Qt headers are parsed twice per build
# instead of once per source. The compile options are the same everywhere, and the
# definitions that differ between targets (QT_*_LIB, the tests' folders) do not appear
# in these headers, so GCC accepts the reused header (-Winvalid-pch with -Werror fails
# the build when it does not).
option(POS_PCH "Precompile the Qt headers once for all targets" ON)

function(pos_precompile_qt_headers)
  if(NOT POS_PCH)
    return()
  endif()
  set(dir ${PROJECT_SOURCE_DIR}/cmake/pch)
  # The hosts see Qt's headers without linking Qt: its QT_*_LIB definitions would have
  # to be defined in every target that reuses the header.
  foreach(kind core widgets)
    add_library(pos_pch_${kind} STATIC ${dir}/pch_host.cpp)
    set_target_properties(pos_pch_${kind} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
    # The one definition of Qt's that its headers read, as Qt6::Core gives it.
    target_compile_definitions(pos_pch_${kind} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  endforeach()
  foreach(qt Core Sql)
    target_include_directories(pos_pch_core SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${qt},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  foreach(qt Core Gui Widgets Sql)
    target_include_directories(pos_pch_widgets SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${qt},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_precompile_headers(pos_pch_core PRIVATE ${dir}/PosPchCore.h)
  target_precompile_headers(pos_pch_widgets PRIVATE ${dir}/PosPchWidgets.h)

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
    if(path)
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM pos_pch_widgets)
    else()
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM pos_pch_core)
    endif()
  endforeach()
endfunction()

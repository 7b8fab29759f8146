# The link rules between folders, checked on the whole build at configure time:
#  - a program folder's libraries and tests link their own folder, common/, database/,
#    platform/, never another program's folder;
#  - common/ links common/, database/ and platform/;
#  - database/ links only database/ and platform/; platform/ only platform/;
#  - tests (executables) of any folder may also link testsupport/; bench/ is exempt;
#  - every library says its layer with pos_library_layer(<target> DATA|SCREEN) right after
#    its add_library; a data library has neither Qt6::Widgets nor a screen library anywhere
#    in its link closure: its dialogs sit in a screen library beside it. Test plumbing
#    (testsupport/, bench/, pos_add_test_library) belongs to neither layer;
#  - a test library (pos_add_test_library) may link testsupport/ too, and only tests and
#    other test libraries may link it.
# Targets from outside the project (Qt, GoogleTest, Google Benchmark) are not checked.

set(POS_PROGRAM_FOLDERS touch backoffice handheld-server handheld-loader relay-client
    printer-wizard testbill-reports tools table-browser)

# pos_folder_of(<path relative to the source root> <out>): the folder a path belongs to
# for the rules: platform, database, common, testsupport, bench, a program folder
# (tools/<name> for each tool), or "" for the root.
function(pos_folder_of rel out)
  string(REPLACE "\\" "/" rel "${rel}")
  string(REGEX MATCH "^[^/]+" top "${rel}")
  if(top STREQUAL "tools")
    string(REGEX MATCH "^tools/[^/]+" top "${rel}")
    if(top STREQUAL "")
      set(top tools)
    endif()
  endif()
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

# pos_link_allowed(<owner folder> <linked folder> <is executable> <out>)
function(pos_link_allowed owner linked is_exe out)
  set(ok FALSE)
  if(owner STREQUAL "bench" OR owner STREQUAL linked)
    set(ok TRUE)
  elseif(linked STREQUAL "testsupport")
    # Tests of every folder use the shared test plumbing; libraries never do.
    set(ok ${is_exe})
  elseif(owner STREQUAL "platform")
    set(ok FALSE)
  elseif(owner STREQUAL "database")
    if(linked STREQUAL "platform")
      set(ok TRUE)
    endif()
  elseif(linked STREQUAL "platform" OR linked STREQUAL "database")
    set(ok TRUE)
  elseif(linked STREQUAL "common")
    set(ok TRUE)
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

function(_pos_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _pos_collect_targets("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# _pos_project_targets(<out> [INTERFACE]): the project's libraries and executables, with
# INTERFACE its interface libraries too.
function(_pos_project_targets out)
  _pos_collect_targets("${PROJECT_SOURCE_DIR}" all)
  set(kinds "STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE")
  if(ARGN STREQUAL "INTERFACE")
    string(APPEND kinds "|INTERFACE_LIBRARY")
  endif()
  set(result "")
  foreach(t ${all})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(${kinds})$")
      list(APPEND result ${t})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# pos_library_layer(<target> DATA|SCREEN): the layer of a library. A data library holds
# data modules or the services under them and must not reach Qt Widgets or a screen
# library, directly or through any project library it links; a screen library holds
# forms and dialogs.
function(pos_library_layer target layer)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "pos_library_layer(${target} ${layer}): no target ${target}")
  endif()
  if(NOT layer MATCHES "^(DATA|SCREEN)$" OR ARGC GREATER 2)
    message(FATAL_ERROR "pos_library_layer(${target} ${layer}): the layer is DATA or SCREEN")
  endif()
  set_property(TARGET ${target} PROPERTY POS_LAYER ${layer})
endfunction()

# _pos_target_links(<target> <out>): the targets <target> links, private and public,
# aliases resolved; generator expressions other than $<LINK_ONLY:x> are skipped.
function(_pos_target_links t out)
  get_target_property(type ${t} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${t} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  set(result "")
  foreach(l ${links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
    if(l MATCHES "^\\$<" OR NOT TARGET ${l})
      continue()
    endif()
    get_target_property(aliased ${l} ALIASED_TARGET)
    if(aliased)
      set(l ${aliased})
    endif()
    list(APPEND result ${l})
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# pos_widgets_link_path(<target> <out>): the chain of links by which <target> reaches
# Qt Widgets ("a -> b -> Qt6::Widgets"), or "" when it does not; pos_screen_link_path
# stops at a screen library too. Project libraries are walked transitively; imported
# targets (Qt, GoogleTest) are leaves, so the printing support that Qt6::PrintSupport
# builds on Qt Widgets does not count.
function(pos_widgets_link_path start out)
  _pos_link_path(${start} FALSE path)
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(pos_screen_link_path start out)
  _pos_link_path(${start} TRUE path)
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(_pos_link_path start stop_at_screens out)
  set(queue ${start})
  set(seen ${start})
  set(_via_${start} "${start}")
  while(queue)
    list(POP_FRONT queue t)
    _pos_target_links(${t} links)
    foreach(l ${links})
      if(l IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${l})
      set(_via_${l} "${_via_${t}} -> ${l}")
      get_target_property(imported ${l} IMPORTED)
      set(layer "")
      if(stop_at_screens AND NOT imported)
        get_target_property(layer ${l} POS_LAYER)
      endif()
      if(l MATCHES "^Qt[0-9]*::Widgets$" OR layer STREQUAL "SCREEN")
        set(${out} "${_via_${l}}" PARENT_SCOPE)
        return()
      endif()
      if(NOT imported)
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# pos_check_link_graph(): fails the configuration on the first run that breaks a rule,
# naming every offending link.
function(pos_check_link_graph)
  _pos_project_targets(targets INTERFACE)
  set(errors "")
  set(widget_errors "")
  set(layer_errors "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(src ${t} SOURCE_DIR)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${src}")
    pos_folder_of("${rel}" owner)
    set(is_exe FALSE)
    set(is_test_lib FALSE)
    if(type STREQUAL "EXECUTABLE")
      set(is_exe TRUE)
    else()
      get_target_property(is_test_lib ${t} POS_TEST_LIBRARY)
    endif()
    if(NOT is_exe AND NOT is_test_lib AND NOT owner MATCHES "^(testsupport|bench)$")
      get_target_property(layer ${t} POS_LAYER)
      if(layer STREQUAL "DATA")
        pos_screen_link_path(${t} path)
        if(path)
          string(APPEND widget_errors "\n  ${path}")
        endif()
      elseif(NOT layer STREQUAL "SCREEN")
        string(APPEND layer_errors "\n  ${t} (${rel})")
      endif()
    endif()
    if(owner STREQUAL "")
      continue()
    endif()
    set(may_test ${is_exe})
    if(is_test_lib)
      set(may_test TRUE)
    endif()
    _pos_target_links(${t} links)
    foreach(l ${links})
      get_target_property(imported ${l} IMPORTED)
      if(imported)
        continue()
      endif()
      get_target_property(lsrc ${l} SOURCE_DIR)
      file(RELATIVE_PATH lrel "${PROJECT_SOURCE_DIR}" "${lsrc}")
      pos_folder_of("${lrel}" linked)
      pos_link_allowed("${owner}" "${linked}" ${may_test} ok)
      get_target_property(links_test_lib ${l} POS_TEST_LIBRARY)
      if(links_test_lib AND NOT may_test AND NOT owner STREQUAL "bench")
        set(ok FALSE)
      endif()
      if(NOT ok)
        string(APPEND errors "\n  ${t} (${rel}) links ${l} (${lrel})")
      endif()
    endforeach()
  endforeach()
  set(text "")
  if(errors)
    set(text "Links between folders that the layout does not allow:${errors}\n"
      "A unit that a second program needs moves to common/.\n")
  endif()
  if(layer_errors)
    string(APPEND text "Libraries that name no layer:${layer_errors}\n"
      "Each says pos_library_layer(<target> DATA) or pos_library_layer(<target> SCREEN) "
      "after its add_library (docs/LAYERS.md).\n")
  endif()
  if(widget_errors)
    string(APPEND text "Data libraries that link Qt Widgets or a screen library:${widget_errors}\n"
      "A widget moves to the screen library beside its data module, which asks the user "
      "through an interface.\n")
  endif()
  if(text)
    message(FATAL_ERROR ${text})
  endif()
endfunction()

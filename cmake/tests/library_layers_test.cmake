# cmake -P cmake/tests/library_layers_test.cmake -DWORK=<folder>: configures the project
# in library_layers/ once per case and checks that only the one that keeps the layer and
# folder rules passes, and that each failure names the library and, for a data library,
# the chain of links to Qt Widgets or to the screen library, for a link by file or name
# what it links, for a folder it may not reach the folder.
cmake_minimum_required(VERSION 3.25)
set(src ${CMAKE_CURRENT_LIST_DIR}/library_layers)
set(failures 0)
set(data_header "Data libraries that link Qt Widgets or a screen library:")
set(untargeted_header
  "Libraries linked by file or plain name, which the link rules cannot follow:")
set(include_header "Include folders that the layout does not allow:")
set(folder_header "Links between folders that the layout does not allow:")
# case, expected result (0 passes), texts the error must hold (";"-separated)
foreach(case
    "none|0|"
    "direct|1|${data_header} platform_mid -> Qt6::Widgets platform_module -> platform_mid -> Qt6::Widgets "
    "screen|1|${data_header} platform_mid -> platform_dialogs platform_module -> platform_mid -> platform_dialogs "
    "buildinterface|1|${data_header} platform_mid -> platform_dialogs "
    "condition|1|${data_header} platform_mid -> Qt6::Widgets "
    "bypath|1|${untargeted_header} platform_mid (.) links /usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6"
    "byname|1|${untargeted_header} platform_mid (.) links Qt6Widgets"
    "include|1|${include_header} backoffice_forms (backoffice) includes touch"
    "includegenex|1|${include_header} backoffice_forms (backoffice) includes touch"
    "includeproperty|1|${include_header} backoffice_forms (backoffice) includes touch"
    "includeroot|1|${include_header} backoffice_forms (backoffice) includes ."
    "foldergenex|1|${folder_header} backoffice_forms (backoffice) links touch_core (touch)"
    "undeclared|1|Libraries that name no layer: platform_stray (.)"
    "badlayer|1|pos_library_layer(platform_stray WIDGETS): the layer is DATA or SCREEN")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 via)
  list(GET parts 1 expected)
  list(GET parts 2 text)
  file(REMOVE_RECURSE ${WORK}/${via})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${src} -B ${WORK}/${via} -DCASE=${via}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    set(rc 1)
  endif()
  if(NOT rc EQUAL expected)
    message(SEND_ERROR "Case ${via}: configuration result ${rc}, expected ${expected}\n${err}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  string(REGEX REPLACE "[ \n]+" " " flat "${err}")
  string(FIND "${flat}" "${text}" at)
  if(text AND at EQUAL -1)
    message(SEND_ERROR "Case ${via}: the error does not say \"${text}\":\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check cases failed")
endif()

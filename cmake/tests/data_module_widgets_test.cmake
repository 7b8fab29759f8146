# cmake -P cmake/tests/data_module_widgets_test.cmake -DWORK=<folder>: configures the
# project in data_module_widgets/ three ways and checks that only the widget-free one
# passes, and that a failure names the chain of links to Qt Widgets.
cmake_minimum_required(VERSION 3.25)
set(src ${CMAKE_CURRENT_LIST_DIR}/data_module_widgets)
set(failures 0)
# case, expected result (0 passes), text the output must hold
foreach(case
    "none|0|"
    "direct|1|platform_module -> platform_mid -> Qt6::Widgets"
    "library|1|platform_module -> platform_mid -> platform_dialogs -> Qt6::Widgets")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 via)
  list(GET parts 1 expected)
  list(GET parts 2 text)
  file(REMOVE_RECURSE ${WORK}/${via})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${src} -B ${WORK}/${via} -DWIDGETS_VIA=${via}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    set(rc 1)
  endif()
  if(NOT rc EQUAL expected)
    message(SEND_ERROR "Widgets ${via}: configuration result ${rc}, expected ${expected}\n${err}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  string(REGEX REPLACE "[ \n]+" " " flat "${err}")
  string(FIND "${flat}" "Data-module libraries that link Qt Widgets: ${text} " at)
  if(text AND at EQUAL -1)
    message(SEND_ERROR "Widgets ${via}: the error does not name ${text}:\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} data-module check cases failed")
endif()

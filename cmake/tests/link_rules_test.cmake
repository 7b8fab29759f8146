# cmake -P cmake/tests/link_rules_test.cmake: the folder link rules, case by case.
include(${CMAKE_CURRENT_LIST_DIR}/../PosLinkCheck.cmake)

set(failures 0)
# owner path, linked path, executable, expected
foreach(case
    "touch/core/sale|touch/core|FALSE|TRUE"
    "touch/core/export|common/orders|FALSE|TRUE"
    "touch/core/export|handheld-server/import|FALSE|FALSE"
    "handheld-server/app|touch/core/sale|FALSE|FALSE"
    "backoffice/app|handheld-server/app|TRUE|FALSE"
    "relay-client|common/tables|FALSE|TRUE"
    "relay-client|database|FALSE|TRUE"
    "tools/launcher|tools/maintenance|FALSE|FALSE"
    "tools/launcher|tools/launcher/tests|TRUE|TRUE"
    "touch/app|testsupport|TRUE|TRUE"
    "touch/app|testsupport|FALSE|FALSE"
    "common/core|platform/db|FALSE|TRUE"
    "common/demo|database|FALSE|TRUE"
    "common/core|backoffice/foundation|FALSE|FALSE"
    "common/core|testsupport|TRUE|TRUE"
    "database|platform/db|FALSE|TRUE"
    "database|common/core|FALSE|FALSE"
    "database/tests|database|TRUE|TRUE"
    "platform/bus|platform/core|FALSE|TRUE"
    "platform/db|database|FALSE|FALSE"
    "platform/db|common/core|FALSE|FALSE"
    "platform/db/tests|testsupport|TRUE|TRUE"
    "database|testsupport|FALSE|FALSE"
    "bench|touch/screens/order|TRUE|TRUE")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 owner_path)
  list(GET parts 1 linked_path)
  list(GET parts 2 is_exe)
  list(GET parts 3 expected)
  pos_folder_of("${owner_path}" owner)
  pos_folder_of("${linked_path}" linked)
  pos_link_allowed("${owner}" "${linked}" ${is_exe} ok)
  if(NOT ok STREQUAL expected)
    message(SEND_ERROR "${owner_path} -> ${linked_path} (executable ${is_exe}): ${ok}, expected ${expected}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} link rule cases failed")
endif()

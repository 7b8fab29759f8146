# `format` applies .clang-format to every C++ file git knows; `format-check` fails on
# the first file that differs from it (CI runs it before building).
find_program(CLANG_FORMAT_PROGRAM clang-format)
if(CLANG_FORMAT_PROGRAM)
  add_custom_target(format
    COMMAND sh -c "git ls-files -z '*.cpp' '*.h' | xargs -0 '${CLANG_FORMAT_PROGRAM}' -i"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "clang-format on every source file"
    VERBATIM)
  add_custom_target(format-check
    COMMAND sh -c "git ls-files -z '*.cpp' '*.h' | xargs -0 '${CLANG_FORMAT_PROGRAM}' --dry-run -Werror"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "checking the sources against .clang-format"
    VERBATIM)
endif()

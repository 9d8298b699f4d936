# Shared build helpers.

set(ZT_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# zt_layer(NAME SOURCES... [DEPS ...]) — a static library of one layer, usable from
# the shared library.
function(zt_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZT_WARNINGS})
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zt_test(NAME SOURCES... [DEPS ...] [DATABASE]) — one GoogleTest executable, registered
# with CTest. DATABASE marks tests that need the private PostgreSQL cluster: CTest starts
# it before them (fixture) and hands them its socket through the environment.
function(zt_test name)
  cmake_parse_arguments(ARG "DATABASE" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock zt_testsupport)
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8"
          "ZT_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "ZT_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(ARG_DATABASE)
    list(APPEND env "ZT_PGHOST=${ZT_PG_SOCKET_DIR}" "ZT_PGPORT=${ZT_PG_PORT}"
                    "ZT_PGDATABASE=${ZT_PG_TEST_DB}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED zt_database)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
endfunction()

# Shared build helpers.

set(ZT_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# ZT_SANITIZE: every target of the tree (library, tests, benchmarks, tools) built and linked with
# these sanitizers; a finding stops the program, so a test that triggers one fails.
if(ZT_SANITIZE)
  add_compile_options(-fsanitize=${ZT_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${ZT_SANITIZE})
endif()

# zt_layer(NAME [DEPS ...]) — a static library of one layer from every .cpp of the calling
# folder and its subfolders (except fuzz/), usable from the shared library.
function(zt_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZT_WARNINGS})
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zt_test(NAME [DEPS ...] [DATABASE] [SMALL]) — one GoogleTest executable from every *_test.cpp
# (and helper .cpp) of the calling folder, registered with CTest. DATABASE marks tests that
# need the private PostgreSQL cluster: CTest starts it before them (fixture) and hands them
# its socket through the environment (ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE; ZT_PGSCALE is that
# database's scale, ZT_PGANCHOR the solar date its sample data is anchored at; ZT_PGWORSTDB,
# ZT_PGREALDB and ZT_PGSMALLDB name the worst-case database, the test scale with names of real
# length and the small-scale database of the same cluster, and a test that reads the small one
# requires the fixture zt_database_small as well; ZT_PGNAMES is the --names the test and small
# databases are built with, for a test that builds one of its own). SMALL
# registers the program a second time, as NAME_small, against the database of scale "small"
# (label "small"; the first registration carries the label "test"). WORST <gtest filter>
# registers the tests the filter names a third time, as NAME_worst, against the worst-case
# database (every name at its column's width, every figure at its largest; label "worst").
function(zt_test name)
  cmake_parse_arguments(ARG "DATABASE;SMALL" "WORST" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${ZT_WARNINGS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zt_testsupport GTest::gtest GTest::gmock)
  # Tests of the library get the report tests' host (tests/support/host) at hand.
  if("zentrove" IN_LIST ARG_DEPS AND TARGET zt_reporthost)
    target_link_libraries(${name} PRIVATE zt_reporthost)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8"
          "ZT_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "ZT_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(ARG_DATABASE)
    set(dbenv "ZT_PGHOST=${ZT_PG_SOCKET_DIR}" "ZT_PGPORT=${ZT_PG_PORT}"
              "ZT_PGANCHOR=${ZT_PG_TEST_ANCHOR}" "ZT_PGWORSTDB=${ZT_PG_WORST_DB}"
              "ZT_PGSMALLDB=${ZT_PG_SMALL_DB}" "ZT_PGREALDB=${ZT_PG_REAL_DB}"
              "ZT_PGNAMES=${ZT_PG_TEST_NAMES}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED zt_database
                         ENVIRONMENT "${env};${dbenv};ZT_PGDATABASE=${ZT_PG_TEST_DB};ZT_PGSCALE=test"
                         TIMEOUT 900)
    if(ARG_SMALL)
      set_tests_properties(${name} PROPERTIES LABELS test)
      add_test(NAME ${name}_small COMMAND ${name})
      set_tests_properties(${name}_small PROPERTIES FIXTURES_REQUIRED "zt_database;zt_database_small"
                           ENVIRONMENT "${env};${dbenv};ZT_PGDATABASE=${ZT_PG_SMALL_DB};ZT_PGSCALE=small"
                           LABELS small TIMEOUT 900)
    endif()
    if(ARG_WORST)
      add_test(NAME ${name}_worst COMMAND ${name} --gtest_filter=${ARG_WORST})
      set_tests_properties(${name}_worst PROPERTIES FIXTURES_REQUIRED zt_database
                           ENVIRONMENT "${env};${dbenv};ZT_PGDATABASE=${ZT_PG_WORST_DB};ZT_PGSCALE=worst"
                           LABELS worst TIMEOUT 900)
    endif()
  else()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
  endif()
endfunction()

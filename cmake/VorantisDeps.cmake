# Third-party libraries, found once for the whole tree.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLUT REQUIRED)
find_package(EXPAT REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(benchmark QUIET)
include(GoogleTest)

# Adds a GoogleTest program whose tests carry the given CTest labels.
#   vorantis_add_gtest(NAME name SOURCES ... LIBS ... LABELS ... [GL] [ENVIRONMENT ...])
# GL programs get the shared GL test main (one GLUT window per program).
function(vorantis_add_gtest)
  cmake_parse_arguments(T "GL;NO_MAIN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vorantis_testsupport GTest::gtest GTest::gmock)
  if(T_GL)
    if(NOT T_NO_MAIN)
      target_link_libraries(${T_NAME} PRIVATE vorantis_gltest_main)
    endif()
  elseif(NOT T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(env "LIBGL_ALWAYS_SOFTWARE=1" ${T_ENVIRONMENT})
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  # Discovered tests take one value per property; lists (labels, environment) are set
  # by a script that runs after the discovered tests are defined.
  set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake")
  file(WRITE "${label_script}"
    "if(DEFINED ${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABELS}\" ENVIRONMENT \"${env}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
endfunction()

# Third-party libraries, found once for the whole tree.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLUT REQUIRED)
find_package(EXPAT REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(benchmark QUIET)
# FCL: a peer for the collision benchmark and its agreement check only.
find_package(fcl CONFIG QUIET)
find_package(GLEW REQUIRED)
find_package(tinyobjloader CONFIG QUIET)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(XRANDR REQUIRED IMPORTED_TARGET xrandr x11)
# The video modes the window toolkit's game mode switches between.
pkg_check_modules(XF86VM REQUIRED IMPORTED_TARGET xxf86vm)
# Synthetic key and pointer events, for the input tests only.
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
pkg_check_modules(ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)

# Adds a GoogleTest program whose tests carry the given CTest labels.
#   vorantis_add_gtest(NAME name SOURCES ... LIBS ... LABELS ... [GL] [SERIAL] [OWN_DISPLAY] [ENVIRONMENT ...])
# GL programs get the shared GL test main (one GLUT window per program).
# SERIAL tests run while no other test runs (they change state the whole
# display shares); OWN_DISPLAY tests run under a virtual X server of their
# own instead (tools/with-xvfb.sh), beside the others.
function(vorantis_add_gtest)
  cmake_parse_arguments(T "GL;NO_MAIN;SERIAL;OWN_DISPLAY" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vorantis_testsupport GTest::gtest GTest::gmock)
  vorantis_test_pch(${T_NAME})
  if(T_GL)
    if(NOT T_NO_MAIN)
      target_link_libraries(${T_NAME} PRIVATE vorantis_gltest_main)
    endif()
  elseif(NOT T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 1200)
  endif()
  set(env "LIBGL_ALWAYS_SOFTWARE=1" ${T_ENVIRONMENT})
  set(serial "")
  if(T_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  # A program is one test: its cases share one process (and one GL window),
  # which costs far less than a process per case; its output names each case.
  if(T_OWN_DISPLAY)
    add_test(NAME ${T_NAME} COMMAND bash ${PROJECT_SOURCE_DIR}/tools/with-xvfb.sh $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}"
    TIMEOUT ${T_TIMEOUT} ${serial})
  # The ThreadSanitizer pass builds only the programs of threaded code.
  if("threads" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY VORANTIS_THREAD_TESTS ${T_NAME})
  endif()
  vorantis_demo_check("${T_LABELS}" ${T_NAME})
endfunction()

# Compiles the target with the test framework's precompiled header, that of
# vorantis_test_pch (tests/CMakeLists.txt), instead of parsing the framework
# in each of its sources.
function(vorantis_test_pch target)
  target_precompile_headers(${target} REUSE_FROM vorantis_test_pch)
  target_compile_definitions(${target} PRIVATE _REENTRANT)
endfunction()

# The plain pass of the demo data and the game played end to end builds only
# what the tests labelled demo, shipfiles or e2e run (the target demo_checks).
#   vorantis_demo_check("<labels>" program...)
function(vorantis_demo_check labels)
  foreach(label demo shipfiles e2e)
    if(label IN_LIST labels)
      set_property(GLOBAL APPEND PROPERTY VORANTIS_DEMO_CHECKS ${ARGN})
      return()
    endif()
  endforeach()
endfunction()

# A program that runs the game's whole start path and leaves through its exit
# path, built into the build's tests/ folder for the tests that start it. It
# links tests/support/KeepLibrariesLoaded.cpp, which keeps every library
# loaded until the process ends, so the leak checker can still name the GL
# driver's frames (and the suppressions match them) after the window closed.
#   vorantis_add_game_run(name SOURCES ... LIBS ...)
function(vorantis_add_game_run name)
  cmake_parse_arguments(R "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${R_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/KeepLibrariesLoaded.cpp)
  target_link_libraries(${name} PRIVATE ${R_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# One static library per top-level folder, made of every source in it
# (sub-folders listed explicitly by the folder's CMakeLists).
#   vorantis_folder_library(name [SUBDIRS ...] [PUBLIC_LIBS ...])
function(vorantis_folder_library name)
  cmake_parse_arguments(L "" "" "SUBDIRS;PUBLIC_LIBS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${L_SUBDIRS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} INTERFACE)
  endif()
  if(sources)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS})
  else()
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_PUBLIC_LIBS})
  endif()
endfunction()

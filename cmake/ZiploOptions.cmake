# One options-only target carries the compiler settings every module shares.
add_library(ziplo_options INTERFACE)
target_compile_features(ziplo_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)

if(MSVC)
  target_compile_options(ziplo_options INTERFACE /W4 /WX /utf-8)
else()
  target_compile_options(ziplo_options INTERFACE
    -Wall -Wextra -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
endif()
target_compile_definitions(ziplo_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)

# MinGW-w64: a program runs from any folder of a bare Windows when its C++ runtime is linked in.
# Qt's DLLs need MinGW's runtime DLLs anyway, so a program that links Qt (ZIPLO_SHARED_RUNTIME
# set on it) takes them too: one runtime in the process, whose exceptions cross Qt's frames.
if(MINGW)
  target_link_options(ziplo_options INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:ZIPLO_SHARED_RUNTIME>>>:-static>)
endif()

if(ZIPLO_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "ZIPLO_SANITIZE needs GCC or Clang")
  endif()
  set(ZIPLO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                            -fno-omit-frame-pointer)
  target_compile_options(ziplo_options INTERFACE ${ZIPLO_SANITIZER_FLAGS})
  target_link_options(ziplo_options INTERFACE ${ZIPLO_SANITIZER_FLAGS})
endif()

# Test programs: one per module, registered with CTest, GUI ones headless.
function(ziplo_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set_target_properties(${name} PROPERTIES ZIPLO_SHARED_RUNTIME ON)
  endif()
  target_link_libraries(${name} PRIVATE ziplo_options ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_GUI)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(CMAKE_CROSSCOMPILING)
    # The programs are Release; their tests need not be optimised hard, and compile in half the
    # time at -O1.
    target_compile_options(${name} PRIVATE -O1)
    # One CTest test per program: under Wine each test process costs a start of its own.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    if(ARG_GUI)
      # Headless under Wine, whose offscreen platform needs a folder of fonts.
      ziplo_windows_runtime(${name} TEST)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT
                           "WINEQT_QPA_FONTDIR=Z:\\usr\\share\\fonts\\truetype\\dejavu")
    endif()
    return()
  endif()
  # One variable only: the discovered tests take just the first entry of a list here. GUI test
  # programs choose the offscreen platform themselves; the shared data path is compiled in.
  set(env "LC_ALL=C.UTF-8")
  # Names start with the program's name so that "ctest -R <module>" picks one module.
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

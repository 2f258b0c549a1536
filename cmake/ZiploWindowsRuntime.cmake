# The Windows build's Qt programs (the window and its tests) run from a folder that holds what
# they load: Qt's DLLs, the platform and style plugins in their subfolders, MinGW's runtime DLLs,
# which Qt's DLLs link, Qt's Italian texts, and a qt.conf that tells Qt to find its plugins and
# texts there. They are copied beside each such program after it links, the DLLs stripped of
# their debugging information (Debian's runtime DLLs carry it: libstdc++-6.dll 23.7 MB, 2 MB
# stripped), and installed with the window from the program's folder.

set(ZIPLO_COPY_STRIPPED ${CMAKE_CURRENT_LIST_DIR}/CopyStripped.cmake)

# MinGW's runtime DLLs, where the cross compiler finds them.
set(ZIPLO_MINGW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${dll}")
  endif()
  get_filename_component(found "${found}" REALPATH)
  list(APPEND ZIPLO_MINGW_RUNTIME_DLLS ${found})
endforeach()

# Qt's own Italian texts (qt6-translations-l10n): the same file serves every system.
find_file(ZIPLO_QT_ITALIAN qtbase_it.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZIPLO_QT_ITALIAN)
  message(WARNING "No qtbase_it.qm (qt6-translations-l10n): Qt's own texts stay English")
endif()
# Without it Qt would look for its plugins and texts where it was built.
set(ZIPLO_QT_CONF ${CMAKE_BINARY_DIR}/qt.conf)
file(WRITE ${ZIPLO_QT_CONF} "[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n")

# ziplo_windows_runtime(TARGET [TEST]): what TARGET loads, beside it. The program gets the
# windows platform and the native style; a TEST gets the offscreen platform and QtTest instead.
function(ziplo_windows_runtime target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  set(files $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
            ${ZIPLO_MINGW_RUNTIME_DLLS} ${ZIPLO_QT_CONF})
  if(ZIPLO_QT_ITALIAN)
    list(APPEND files translations=${ZIPLO_QT_ITALIAN})
  endif()
  if(ARG_TEST)
    list(APPEND files $<TARGET_FILE:Qt6::Test>
         platforms=$<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin>)
  else()
    list(APPEND files platforms=$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
         styles=$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSTRIP=${CMAKE_STRIP} -DDEST=$<TARGET_FILE_DIR:${target}>
            "-DFILES=$<JOIN:${files},|>" -P ${ZIPLO_COPY_STRIPPED}
    VERBATIM)
endfunction()

# ziplo_install_windows_runtime(TARGET): installs what ziplo_windows_runtime placed beside the
# program, the copies already stripped, with Qt's notice and licences.
function(ziplo_install_windows_runtime target)
  set(dir $<TARGET_FILE_DIR:${target}>)
  set(files ${dir}/$<TARGET_FILE_NAME:Qt6::Core> ${dir}/$<TARGET_FILE_NAME:Qt6::Gui>
            ${dir}/$<TARGET_FILE_NAME:Qt6::Widgets> ${dir}/qt.conf)
  foreach(dll IN LISTS ZIPLO_MINGW_RUNTIME_DLLS)
    get_filename_component(name ${dll} NAME)
    list(APPEND files ${dir}/${name})
  endforeach()
  install(FILES ${files} DESTINATION .)
  install(FILES ${dir}/platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>
          DESTINATION platforms)
  install(FILES ${dir}/styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin>
          DESTINATION styles)
  if(ZIPLO_QT_ITALIAN)
    install(FILES ${dir}/translations/qtbase_it.qm DESTINATION translations)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/windows/qt-NOTICE.md DESTINATION .)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/windows/qt-licences DESTINATION .)
endfunction()

# cmake -DBUILD=DIR -DSTAGE=DIR -DOUT=FILE.nsh -P StageInstaller.cmake
# Installs the build into STAGE, afresh and stripped, for the installer to take, and writes the
# uninstaller's list of what it places: each file deleted, then each folder, deepest first,
# removed once empty.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${STAGE}" --strip
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot install ${BUILD} into ${STAGE}")
endif()
file(GLOB_RECURSE files RELATIVE "${STAGE}" "${STAGE}/*")
file(GLOB_RECURSE entries RELATIVE "${STAGE}" LIST_DIRECTORIES true "${STAGE}/*")
set(text "")
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" file "${file}")
  string(APPEND text "Delete \"$INSTDIR\\${file}\"\n")
endforeach()
list(REMOVE_ITEM entries ${files})
list(SORT entries ORDER DESCENDING)
foreach(dir IN LISTS entries)
  string(REPLACE "/" "\\" dir "${dir}")
  string(APPEND text "RMDir \"$INSTDIR\\${dir}\"\n")
endforeach()
file(WRITE "${OUT}" "${text}")

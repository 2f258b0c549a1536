# The Windows installer, build-windows/ziplo-<version>-setup.exe, made with NSIS's makensis
# (Debian's nsis) from what the zip holds, staged by this build's own install, and the marker of
# an installed copy (packaging/windows/ziplo.nsi says what it does). Made with every build of the
# window, since the real-desktop test installs it; without makensis there is none.
find_program(ZIPLO_MAKENSIS makensis)
if(NOT ZIPLO_MAKENSIS)
  message(STATUS "No makensis (Debian's nsis): no Windows installer")
  return()
endif()
set(ZIPLO_INSTALLER ${CMAKE_BINARY_DIR}/ziplo-${PROJECT_VERSION}-setup.exe)
set(installer_dir ${CMAKE_BINARY_DIR}/installer)
set(nsis_dir ${CMAKE_SOURCE_DIR}/packaging/windows)
set(installer_inputs ziplo ziplo-check ziplo-import-streets ${ziplo_bundled} ${nsis_dir}/ziplo.nsi
                     ${nsis_dir}/ziplo.installed ${nsis_dir}/qt-NOTICE.md
                     ${nsis_dir}/StageInstaller.cmake)
foreach(target localita comuni_tables bologna_table milano_table)
  if(TARGET ${target})
    list(APPEND installer_inputs ${target})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${ZIPLO_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSTAGE=${installer_dir}/stage
          -DOUT=${installer_dir}/uninstall.nsh -P ${nsis_dir}/StageInstaller.cmake
  COMMAND ${ZIPLO_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
          -DSTAGE=${installer_dir}/stage -DMARKER=${nsis_dir}/ziplo.installed
          -DICON=${ZIPLO_PROGRAM_DIR}/ziplo.ico -DUNINSTALL=${installer_dir}/uninstall.nsh
          -DOUTFILE=${ZIPLO_INSTALLER} ${nsis_dir}/ziplo.nsi
  DEPENDS ${installer_inputs}
  COMMENT "The Windows installer"
  VERBATIM)
add_custom_target(windows_installer ALL DEPENDS ${ZIPLO_INSTALLER})

# Installs the programs and everything that goes beside them, the links in bin/, and describes
# the Debian package that CPack makes of the install. Included after every add_subdirectory,
# so that all targets and bundled files are known.
set(ziplo_programs ziplo-import-streets)
if(TARGET ziplo)
  list(PREPEND ziplo_programs ziplo)
endif()
if(TARGET ziplo-check)
  list(APPEND ziplo_programs ziplo-check)
endif()
get_property(ziplo_bundled GLOBAL PROPERTY ZIPLO_BUNDLED_FILES)

if(WIN32)
  # The Windows zip (scripts/package windows): one folder, the programs and the tables with
  # their notices side by side, and the window's Qt beside it, a portable copy wherever it is
  # unpacked. The installer installs the same (ZiploWindowsInstaller.cmake).
  install(TARGETS ${ziplo_programs} RUNTIME DESTINATION .)
  install(FILES ${ziplo_bundled} DESTINATION .)
  if(TARGET ziplo)
    ziplo_install_windows_runtime(ziplo)
    include(ZiploWindowsInstaller)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME ziplo)
  set(CPACK_PACKAGE_VENDOR "Norva software")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  # A folder "ziplo" in ziplo.zip, which scripts/package names ziplo-<version>-windows-x64.zip.
  set(CPACK_PACKAGE_FILE_NAME ziplo)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
  include(CPack)
  return()
endif()

install(TARGETS ${ziplo_programs} RUNTIME DESTINATION ${ZIPLO_INSTALL_DIR})
if(ziplo_bundled)
  install(FILES ${ziplo_bundled} DESTINATION ${ZIPLO_INSTALL_DIR})
endif()

# Relative links, so that the tree works under any prefix and unpacked anywhere; ziplo resolves
# them and finds its tables in its real directory.
file(RELATIVE_PATH ziplo_bin_to_programs ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ZIPLO_INSTALL_DIR})
set(ziplo_link_dir ${CMAKE_BINARY_DIR}/install-links)
file(REMOVE_RECURSE ${ziplo_link_dir})
file(MAKE_DIRECTORY ${ziplo_link_dir})
set(ziplo_links)
foreach(program IN LISTS ziplo_programs)
  file(CREATE_LINK ${ziplo_bin_to_programs}/${program} ${ziplo_link_dir}/${program} SYMBOLIC)
  list(APPEND ziplo_links ${ziplo_link_dir}/${program})
endforeach()
install(FILES ${ziplo_links} DESTINATION ${CMAKE_INSTALL_BINDIR})

# The Debian package (scripts/package): a Release build installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ziplo)
set(CPACK_PACKAGE_VENDOR "Norva software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "look-up of Italian postal codes (CAP)")
set(CPACK_PACKAGE_DESCRIPTION
    "ZIPLO finds the postal code (CAP) of every Italian locality and of the streets\n\
and squares of the cities divided into postal zones. Type the beginning of a\n\
name, read the CAP and the province, and copy a ready-made address.\n\
.\n\
Each user's own city tables, made with ziplo-import-streets, live in\n\
~/.local/share/ziplo/ and take the place of the bundled ones.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries it links; the window system's platform plugins are loaded, not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
if(DEFINED ZIPLO_CONTACT_EMAIL)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Norva software <${ZIPLO_CONTACT_EMAIL}>")
else()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Norva software")
endif()
include(CPack)

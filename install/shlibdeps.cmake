# Read by cpack (CPACK_PROJECT_CONFIG_FILE): the package's library dependencies, found by
# dpkg-shlibdeps in the built programs. CPack's own scan (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) would
# also add ldconfig calls in a postinst and a postrm for any library under usr/lib, which the
# private window library, loaded by path, has no use for; and a package with a postrm stays
# listed ("rc") after apt-get remove.
# Set before: mirvane_elf_files (the built programs and library), mirvane_shlibdeps_dir.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(REMOVE_RECURSE "${mirvane_shlibdeps_dir}")
  file(MAKE_DIRECTORY "${mirvane_shlibdeps_dir}/debian")
  file(WRITE "${mirvane_shlibdeps_dir}/debian/control" "")
  execute_process(COMMAND dpkg-shlibdeps -O ${mirvane_elf_files}
                  WORKING_DIRECTORY "${mirvane_shlibdeps_dir}"
                  OUTPUT_VARIABLE mirvane_shlibs ERROR_VARIABLE mirvane_shlibs_err
                  RESULT_VARIABLE mirvane_shlibs_status)
  if(NOT mirvane_shlibs_status EQUAL 0 OR NOT mirvane_shlibs MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${mirvane_shlibs_err}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()

# Installed like any program of the machine. `cmake --install BUILD --prefix P`
# puts the programs in P/bin, the share folder in P/share/rootweave (where a
# program looks first, relative to itself), the man pages in P/share/man/man1
# and the package's notes in P/share/doc/rootweave. `cpack -G DEB` in the
# build folder makes the Debian package of the same files under /usr.
get_property(_programs GLOBAL PROPERTY ROOTWEAVE_PROGRAMS)

# A file gzipped as Debian keeps them: best compression, no name or time
# inside, so that two builds give the same bytes.
function(rootweave_gzip out in)
  get_filename_component(_dir ${in} DIRECTORY)
  get_filename_component(_name ${in} NAME)
  add_custom_command(OUTPUT ${in}.gz COMMAND gzip -9nkf ${_name} WORKING_DIRECTORY ${_dir}
                     DEPENDS ${in} VERBATIM)
  set(${out} ${in}.gz PARENT_SCOPE)
endfunction()

# Man pages: roff written by hand in man/<program>.1.in, with the version
# filled in. A program without one is named by the packaging.manPages test.
set(ROOTWEAVE_MAN_PAGES)
foreach(_program ${_programs})
  if(EXISTS ${CMAKE_SOURCE_DIR}/man/${_program}.1.in)
    configure_file(${CMAKE_SOURCE_DIR}/man/${_program}.1.in ${CMAKE_BINARY_DIR}/man/${_program}.1 @ONLY)
    rootweave_gzip(_page ${CMAKE_BINARY_DIR}/man/${_program}.1)
    list(APPEND ROOTWEAVE_MAN_PAGES ${_page})
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
rootweave_gzip(_changelog ${CMAKE_BINARY_DIR}/doc/changelog)
add_custom_target(installedDocuments ALL DEPENDS ${ROOTWEAVE_MAN_PAGES} ${_changelog})
# So that a build of the programs alone can be installed.
add_dependencies(programs installedDocuments)

install(FILES ${ROOTWEAVE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The share folder as the programs read it: help files, the instructions with
# their pictures, the SAMPLE set. Its KINCFG.DAT stays behind: a new folder
# is a first run.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/share/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rootweave
        FILES_MATCHING PATTERN "*.HLP" PATTERN "INSTRUCT.DOC" PATTERN "*.PCX" PATTERN "SAMPLE.*")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rootweave)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ROOTWEAVE developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "genealogy package for text terminals")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "ROOTWEAVE keeps a family database in plain DOS text files and works in an\n"
       "80 x 25 terminal: data entry, a main menu with setup, a text editor for\n"
       "biographies and references, an external sort, GEDCOM interchange, printed\n"
       "reports and charts (pedigrees, family group sheets, descendants, ancestor\n"
       "lists, loose ends, relationships) and an address book with mailing labels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ROOTWEAVE developers <rootweave@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, as dpkg-shlibdeps finds them, after the
# font that PDF printouts and charts are drawn in, which nothing links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing to a queue goes through lp.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include(CPack)

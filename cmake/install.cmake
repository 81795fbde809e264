# What `cmake --install` puts on a system, and the Debian package made of it
# (`cpack -G DEB`): the two programs where Debian puts games, the desktop entry
# with its icon in the hicolor theme, the AppStream metainfo that software centres
# read, a manual page for each program, and the README, licence and changelog in
# the package's documentation folder.
include(GNUInstallDirs)
set(marivane_root ${CMAKE_CURRENT_LIST_DIR}/..)
set(marivane_games_dir games)
# The application's reverse-DNS name, for the desktop entry and the metainfo. The
# project owns no domain and has no home on a hosting site, so the name is under
# .invalid, the top-level domain reserved never to exist (as in the contact address):
# no one else's domain is claimed. A real home later means a new name there, the
# metainfo naming this one as the name it replaces.
set(MARIVANE_APP_ID invalid.marivane.marivane)

install(TARGETS marivane marivane-capture RUNTIME DESTINATION ${marivane_games_dir})

# The desktop entry names the program by the path it is installed to, which is
# only known at install time (cpack and --prefix choose it then).
install(CODE "set(marivane_desktop_template \"${marivane_root}/packaging/marivane.desktop\")
set(marivane_desktop_name \"${MARIVANE_APP_ID}.desktop\")
set(marivane_desktop_staging \"${PROJECT_BINARY_DIR}/desktop\")
set(marivane_games_dir \"${marivane_games_dir}\")
set(marivane_applications_dir \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake)

# The icon at every theme size, drawn by the picture maker the same way as icon.ico.
set(icon_sizes 16 32 48 64 128 256)
set(icon_png_dir ${PROJECT_BINARY_DIR}/icon_png)
set(icon_pngs "")
foreach(size ${icon_sizes})
  list(APPEND icon_pngs ${icon_png_dir}/icon_${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_pngs}
  COMMAND make_images --icon-png ${icon_png_dir}
  DEPENDS make_images
  COMMENT "Drawing the icon as PNGs"
  VERBATIM)
add_custom_target(icon_png ALL DEPENDS ${icon_pngs})
foreach(size ${icon_sizes})
  install(FILES ${icon_png_dir}/icon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME marivane.png)
endforeach()

# Text files compressed as Debian wants them (gzip -9n: no name, no time stamp),
# or left as they are where gzip is missing.
find_program(GZIP_PROGRAM gzip)
function(marivane_compressed source name files_var)
  if(GZIP_PROGRAM)
    set(directory ${PROJECT_BINARY_DIR}/compressed)
    set(file ${directory}/${name}.gz)
    add_custom_command(
      OUTPUT ${file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${directory}/${name}
      COMMAND ${GZIP_PROGRAM} -9 -n -f ${directory}/${name}
      DEPENDS ${source}
      COMMENT "Compressing ${name}"
      VERBATIM)
  else()
    set(file ${source})
  endif()
  set(${files_var} ${${files_var}} ${file} PARENT_SCOPE)
endfunction()

# The pages name the version of project(), filled in here.
set(man_pages "")
foreach(page marivane.6 marivane-capture.6)
  configure_file(${marivane_root}/doc/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  marivane_compressed(${PROJECT_BINARY_DIR}/man/${page} ${page} man_pages)
endforeach()
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The package's version is the changelog's newest entry, which must be for this
# release: upstream version, a dash, the package revision.
set(debian_changelog ${marivane_root}/packaging/changelog)
file(STRINGS ${debian_changelog} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^marivane \\(${PROJECT_VERSION}-([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog has no entry for ${PROJECT_VERSION} on top: ${changelog_head}")
endif()
set(debian_revision ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_changelog})

# The metainfo's release is the changelog's newest entry: its version and the day of
# its sign-off line (" -- NAME <ADDRESS>  Thu, 01 Jan 2026 12:00:00 +0000").
file(STRINGS ${debian_changelog} changelog_signoffs REGEX "^ -- ")
list(GET changelog_signoffs 0 changelog_signoff)
if(NOT changelog_signoff MATCHES ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in the newest entry's sign-off: ${changelog_signoff}")
endif()
set(release_day ${CMAKE_MATCH_1})
set(release_year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} release_month)
if(release_month LESS 0)
  message(FATAL_ERROR "packaging/changelog: no month called ${CMAKE_MATCH_2}: ${changelog_signoff}")
endif()
math(EXPR release_month "${release_month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${release_month}" month_digits)
if(month_digits EQUAL 1)
  set(release_month 0${release_month})
endif()
set(MARIVANE_RELEASE_DATE ${release_year}-${release_month}-${release_day})
set(metainfo ${PROJECT_BINARY_DIR}/${MARIVANE_APP_ID}.metainfo.xml)
configure_file(${marivane_root}/packaging/marivane.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(package_docs "")
marivane_compressed(${debian_changelog} changelog.Debian package_docs)
# The README as the project writes it: what the intro is, its options and the
# capture tool's recipes.
marivane_compressed(${marivane_root}/README.md README.md package_docs)
add_custom_target(package_docs ALL DEPENDS ${man_pages} ${package_docs})
install(FILES ${marivane_root}/packaging/copyright ${package_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${marivane_root}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME marivane)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marivane)
set(CPACK_PACKAGE_CONTACT "Marivane developers <maintainers@marivane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen demo intro with moire rings, bubbles, fish and tracker music")
set(CPACK_PACKAGE_DESCRIPTION
  "A 640x480, 256-colour demo intro: moire rings, rising bubbles, swimming fish,
a logo, a scroller, a text writer and a looping tracker tune, with an opening
animation and a farewell fade. Escape or a left click ends it.
The package also has marivane-capture, which renders the intro without a
display into a finished video with its music (MP4, WebM or lossless Matroska),
PNG frames or a YUV4MPEG2 stream, and its music into a WAV file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${debian_revision})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The dependencies as dpkg-shlibdeps reads them off the programs, with the versions
# of the libraries they were linked against. Without it CPack would quietly make a
# package that depends on nothing; the check that stops it runs when cpack does.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_needs.cmake)
include(CPack)

# What `cmake --install` puts on a system, and the two Debian packages made of it
# (`cpack -G DEB`), split as Debian would by what each program needs and by licence:
# marivane, the intro, with the desktop entry, its icon in the hicolor theme and the
# AppStream metainfo that software centres read; and marivane-capture, the capture
# tool, which alone links FFmpeg's libraries (and so may be under another licence).
# Both go where Debian puts games, each with its manual page, and each package has a
# documentation folder of its own: a README for users, the copyright and the
# changelog.
include(GNUInstallDirs)
set(marivane_root ${CMAKE_CURRENT_LIST_DIR}/..)
set(marivane_games_dir games)
# The application's reverse-DNS name, for the desktop entry and the metainfo. The
# project owns no domain and has no home on a hosting site, so the name is under
# .invalid, the top-level domain reserved never to exist (as in the contact address):
# no one else's domain is claimed. A real home later means a new name there, the
# metainfo naming this one as the name it replaces.
set(MARIVANE_APP_ID invalid.marivane.marivane)

install(TARGETS marivane RUNTIME DESTINATION ${marivane_games_dir} COMPONENT intro)
install(TARGETS marivane-capture RUNTIME DESTINATION ${marivane_games_dir} COMPONENT capture)

# The desktop entry names the program by the path it is installed to, which is
# only known at install time (cpack and --prefix choose it then).
install(CODE "set(marivane_desktop_template \"${marivane_root}/packaging/marivane.desktop\")
set(marivane_desktop_name \"${MARIVANE_APP_ID}.desktop\")
set(marivane_desktop_staging \"${PROJECT_BINARY_DIR}/desktop\")
set(marivane_games_dir \"${marivane_games_dir}\")
set(marivane_applications_dir \"${CMAKE_INSTALL_DATADIR}/applications\")" COMPONENT intro)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake COMPONENT intro)

# A hack of the X screensaver: the intro under the folder the daemon runs hacks from
# (a link, relative so that it holds under any prefix), and its settings file, which
# lists it in the daemon's settings. Both paths are the daemon's, not ours to choose.
set(marivane_hack_link ${PROJECT_BINARY_DIR}/xscreensaver/marivane)
file(RELATIVE_PATH marivane_hack_target /prefix/libexec/xscreensaver /prefix/${marivane_games_dir}/marivane)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/xscreensaver)
file(CREATE_LINK ${marivane_hack_target} ${marivane_hack_link} SYMBOLIC)
install(FILES ${marivane_hack_link} DESTINATION libexec/xscreensaver COMPONENT intro)
install(FILES ${marivane_root}/packaging/marivane.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config
        COMPONENT intro)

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
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME marivane.png
          COMPONENT intro)
endforeach()

# Text files compressed as Debian wants them (gzip -9n: no name, no time stamp),
# or left as they are where gzip is missing. NAME may lie in a folder of its own
# (marivane-capture/README), for files of the same name in each package.
find_program(GZIP_PROGRAM gzip)
function(marivane_compressed source name files_var)
  if(GZIP_PROGRAM)
    set(file ${PROJECT_BINARY_DIR}/compressed/${name}.gz)
    get_filename_component(directory ${file} DIRECTORY)
    add_custom_command(
      OUTPUT ${file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${PROJECT_BINARY_DIR}/compressed/${name}
      COMMAND ${GZIP_PROGRAM} -9 -n -f ${PROJECT_BINARY_DIR}/compressed/${name}
      DEPENDS ${source}
      COMMENT "Compressing ${name}"
      VERBATIM)
  else()
    set(file ${source})
  endif()
  set(${files_var} ${${files_var}} ${file} PARENT_SCOPE)
endfunction()

# What the capture tool writes, and so what its package's texts say it does: encoded
# videos only where FFmpeg's libraries are linked in (not in the cross builds).
if(MARIVANE_VIDEO_ENCODERS)
  set(capture_outputs "a video with its music (MP4, WebM, lossless MKV), PNG frames or a y4m stream")
  set(capture_video_example "    marivane-capture --video intro.mp4 --size 1080p --press-at 60
        a finished 1080p video with its music, ended at 1:00
")
  set(capture_copyright_note copyright-capture-ffmpeg)
else()
  set(capture_outputs "PNG frames or a YUV4MPEG2 (y4m) stream")
  set(capture_video_example "")
  set(capture_copyright_note copyright-capture-plain)
endif()

# The pages name the version of project(), filled in here; each goes with its program.
set(man_pages "")
foreach(program marivane marivane-capture)
  configure_file(${marivane_root}/doc/${program}.6 ${PROJECT_BINARY_DIR}/man/${program}.6 @ONLY)
  marivane_compressed(${PROJECT_BINARY_DIR}/man/${program}.6 ${program}.6 man_pages)
endforeach()
list(GET man_pages 0 man_page_intro)
list(GET man_pages 1 man_page_capture)
install(FILES ${man_page_intro} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT intro)
install(FILES ${man_page_capture} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT capture)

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
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT intro)

# Each package's documentation folder: its README for users (what the program is,
# how to run it, where its manual page is), its copyright (the capture tool's says
# what licence its binary is under as built), the changelog of both; and its
# lintian overrides. The README's template is packaging/README.PACKAGE, with
# SUFFIX (.in) where it names what the build can do.
set(package_docs "")
function(marivane_package_docs component package suffix)
  set(staging ${PROJECT_BINARY_DIR}/packages/${package})
  set(docs "")
  configure_file(${marivane_root}/packaging/README.${package}${suffix} ${staging}/README @ONLY)
  marivane_compressed(${staging}/README ${package}/README docs)
  marivane_compressed(${debian_changelog} ${package}/changelog.Debian docs)
  set(copyright_binary_note "")
  if(component STREQUAL capture)
    file(READ ${marivane_root}/packaging/${capture_copyright_note} copyright_binary_note)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${marivane_root}/packaging/${capture_copyright_note})
  endif()
  configure_file(${marivane_root}/packaging/copyright.in ${staging}/copyright @ONLY)
  install(FILES ${staging}/copyright ${docs} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
  configure_file(${marivane_root}/packaging/lintian-overrides.in ${staging}/lintian-overrides @ONLY)
  install(FILES ${staging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME ${package} COMPONENT ${component})
  set(package_docs ${package_docs} ${docs} PARENT_SCOPE)
endfunction()
marivane_package_docs(intro marivane "")
marivane_package_docs(capture marivane-capture .in)
add_custom_target(package_docs ALL DEPENDS ${man_pages} ${package_docs})

# The Debian packages, one a component, from the one build.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL intro capture)
set(CPACK_PACKAGE_NAME marivane)
set(CPACK_PACKAGE_CONTACT "Marivane developers <maintainers@marivane.invalid>")
set(CPACK_DEBIAN_INTRO_PACKAGE_NAME marivane)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_INTRO_DESCRIPTION
  "full-screen demo intro with moire rings, bubbles, fish and tracker music
A 640x480, 256-colour demo intro: moire rings, rising bubbles, swimming fish,
a logo, a scroller, a text writer and a looping tracker tune, with an opening
animation and a farewell fade. Escape or a left click ends it.
.
The package marivane-capture records it frame by frame.")
set(CPACK_DEBIAN_CAPTURE_PACKAGE_NAME marivane-capture)
# Both come from the one source, named as the changelog names it.
set(CPACK_DEBIAN_CAPTURE_PACKAGE_SOURCE marivane)
set(CPACK_DEBIAN_CAPTURE_DESCRIPTION
  "frame-exact recorder of the Marivane demo intro
Renders the Marivane intro without a display, at a fixed frame rate and as
fast as the machine allows, into
${capture_outputs},
and its music into a WAV file. The same command gives the same frames every
time. The intro is built in: the package marivane is not needed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${debian_revision})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Each package's dependencies as dpkg-shlibdeps reads them off its own program, with
# the versions of the libraries it was linked against: the intro's name none of the
# capture tool's FFmpeg libraries. Without it CPack would quietly make packages that
# depend on nothing; the check that stops it runs when cpack does.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_needs.cmake)
include(CPack)

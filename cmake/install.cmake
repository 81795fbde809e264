# What `cmake --install` puts on a system, and the Debian package made of it
# (`cpack -G DEB`): the two programs, the desktop entry with its icon in the
# hicolor theme, and a manual page for each program.
include(GNUInstallDirs)
set(marivane_root ${CMAKE_CURRENT_LIST_DIR}/..)

install(TARGETS marivane marivane-capture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${marivane_root}/packaging/marivane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon's two images as PNGs, drawn by the picture maker the same way as icon.ico.
set(icon_png_dir ${PROJECT_BINARY_DIR}/icon_png)
add_custom_command(
  OUTPUT ${icon_png_dir}/icon_16.png ${icon_png_dir}/icon_32.png
  COMMAND make_images --icon-png ${icon_png_dir}
  DEPENDS make_images
  COMMENT "Drawing the icon as PNGs"
  VERBATIM)
add_custom_target(icon_png ALL DEPENDS ${icon_png_dir}/icon_16.png ${icon_png_dir}/icon_32.png)
foreach(size 16 32)
  install(FILES ${icon_png_dir}/icon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME marivane.png)
endforeach()

# Manual pages, compressed as Debian wants them when gzip is there.
find_program(GZIP_PROGRAM gzip)
set(man_pages "")
foreach(page marivane.6 marivane-capture.6)
  set(source ${marivane_root}/doc/${page})
  if(GZIP_PROGRAM)
    set(page_file ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(
      OUTPUT ${page_file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${PROJECT_BINARY_DIR}/man/${page}
      COMMAND ${GZIP_PROGRAM} -9 -n -f ${PROJECT_BINARY_DIR}/man/${page}
      DEPENDS ${source}
      COMMENT "Compressing the manual page ${page}"
      VERBATIM)
  else()
    set(page_file ${source})
  endif()
  list(APPEND man_pages ${page_file})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marivane)
set(CPACK_PACKAGE_VENDOR "Marivane")
set(CPACK_PACKAGE_CONTACT "Marivane maintainers <marivane@example.org>" CACHE STRING "The package's Maintainer field")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen demo intro with moire rings, bubbles, fish and tracker music")
set(CPACK_PACKAGE_DESCRIPTION
  "A 640x480, 256-colour demo intro: moire rings, rising bubbles, swimming fish,
a logo, a scroller, a text writer and a looping tracker tune, with an opening
animation and a farewell fade. Escape or a left click ends it.
The package also has marivane-capture, which renders the intro without a
display into PNG frames or a YUV4MPEG2 stream and its music into a WAV file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The dependencies as dpkg-shlibdeps reads them off the programs, with the versions
# of the libraries they were linked against; a fixed list where it is missing.
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libsdl2-2.0-0, libx11-6, libxmp4, libpng16-16, zlib1g")
endif()
include(CPack)

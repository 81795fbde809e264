# Install-time step: the desktop entry with Exec set to the installed program, under
# the application's reverse-DNS name.
set(MARIVANE_GAMES_DIR "${CMAKE_INSTALL_PREFIX}/${marivane_games_dir}")
configure_file("${marivane_desktop_template}" "${marivane_desktop_staging}/${marivane_desktop_name}" @ONLY)
file(INSTALL "${marivane_desktop_staging}/${marivane_desktop_name}"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${marivane_applications_dir}")

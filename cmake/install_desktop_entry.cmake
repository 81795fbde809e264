# Install-time step: the desktop entry with Exec set to the installed program.
set(MARIVANE_GAMES_DIR "${CMAKE_INSTALL_PREFIX}/${marivane_games_dir}")
configure_file("${marivane_desktop_template}" "${marivane_desktop_staging}/marivane.desktop" @ONLY)
file(INSTALL "${marivane_desktop_staging}/marivane.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${marivane_applications_dir}")

# The still of the show that link previews use: frame 600 of a run at 60 frames a
# second from this clock, ten seconds in, with the three fish, the logo, the
# scroller and the first text on the screen. The build and its test both read it.
set(marivane_preview_start_time 1700000000)
set(marivane_preview_fps 60)
set(marivane_preview_frame 600)

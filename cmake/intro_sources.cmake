# The intro's own code, which every build of it shares (the desktop's and the page's):
# it calls only the platform layer's functions (platform/shared/ is linked beside it).
set(marivane_intro_sources
  app/ending.cpp
  app/frame.cpp
  app/frame_rate_parse.cpp
  app/intro.cpp
  app/saver.cpp
  app/transitions.cpp
  app/window.cpp
  display/display.cpp
  display/recovery.cpp
  display/dib.cpp
  display/icon.cpp
  display/images.cpp
  display/palette.cpp
  display/palette_rule.cpp
  effects/bubbles.cpp
  effects/fish.cpp
  effects/moire.cpp
  effects/scroller.cpp
  effects/waves.cpp
  effects/writer.cpp
  music/music.cpp
)

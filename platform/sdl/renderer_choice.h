// Whether drawing through the graphics card is worth trying, decided without
// creating an OpenGL context; and X protocol errors caught while renderers are made.
#pragma once
#include <SDL.h>

// False where OpenGL could only run on the processor: an X server without direct
// rendering (a virtual one, a remote one), or SDL asked for its software renderer;
// and where the address space is limited below what OpenGL drivers reserve.
bool graphics_card_likely();

// True on an X server where no window manager runs (one that keeps the EWMH check
// window): nobody would answer a request to go full screen.
bool window_manager_absent();

// True when the renderer draws OpenGL on the processor (llvmpipe, softpipe, swrast).
bool renders_in_software_gl(SDL_Renderer* renderer);

// X protocol errors between begin and end are counted instead of ending the program
// (Xlib's default handler calls exit). Nothing happens on other video drivers.
void begin_x_error_trap();
// The number of errors since begin_x_error_trap; the previous handler is back.
int end_x_error_trap();

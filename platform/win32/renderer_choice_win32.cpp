// The renderer questions on Windows: Direct3D is there on every system, the desktop
// always has its window manager, and there is no X server to raise protocol errors.
#include "platform/sdl/renderer_choice.h"

bool graphics_card_likely()
{
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return !asked || SDL_strcasecmp(asked, "software") != 0;
}

bool window_manager_absent()
{
    return false;
}

// Windows' own OpenGL without a driver draws on the processor as "GDI Generic"; a
// Mesa opengl32.dll as llvmpipe.
bool renders_in_software_gl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char*(__stdcall*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned gl_renderer = 0x1F01;
    const char* name = get_string ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
    return name && (SDL_strstr(name, "GDI Generic") || SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe"));
}

void begin_x_error_trap() {}

int end_x_error_trap()
{
    return 0;
}

#pragma once

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

// Tests that draw with OpenGL share this environment. Video stays up for the whole program,
// and every library loaded once a context exists is pinned in memory: the GL driver unloads
// itself at exit otherwise, and the leak checker could no longer tell its one-time
// allocations (suppressed by name in tests/lsan.supp) from ours.
class GlTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("pin", 0, 0, 8, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
          if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
          return 0;
        },
        nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
  }
};

inline ::testing::Environment* const kGlTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new GlTestEnvironment);

// vantorum-empty-window: the least a game window costs to show its first frame. It opens an
// OpenGL ES 3 window the way the game does, clears it, swaps once and prints the time since
// the process began, so the game's own start-up can be told as a multiple of it.
//   vantorum-empty-window [WIDTH HEIGHT]   (default 540 960, the game's window)
#include <GLES3/gl3.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "app/native/ProcessAge.h"

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 540;
    const int height = argc > 2 ? std::atoi(argv[2]) : 960;
    if (width <= 0 || height <= 0 || glfwInit() != GLFW_TRUE) {
        std::fprintf(stderr,
                     "vantorum-empty-window: no window (a display and a size are needed)\n");
        return 1;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    GLFWwindow* window = nullptr;
    for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
        window = glfwCreateWindow(width, height, "empty", nullptr, nullptr);
        if (window != nullptr) break;
    }
    if (window == nullptr) {
        std::fprintf(stderr, "vantorum-empty-window: could not open an OpenGL ES 3.0 window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwPollEvents();
    glViewport(0, 0, width, height);
    glClearColor(0.02f, 0.03f, 0.06f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    glfwSwapBuffers(window);
    std::printf("vantorum-empty-window: first frame %.1f ms after start\n",
                vantorum::processAgeMs());
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

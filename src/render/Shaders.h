#pragma once
// The renderer's GLSL ES 3.00 programs and the helpers that build them.

#include <GLES3/gl3.h>

#include <string>

namespace vantorum {

namespace shaders {
// Lit models: attributes 0 position, 1 normal, 2 paint, 3 emit.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Camera-facing additive sprites (halos, engine glows, particles), instanced: attribute 0
// the corner of a unit quad, 1 centre, 2 size, 3 colour, 4 kind; with SPRITE_KIND defined
// the fragment program draws that kind only.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// The sky's stars as points: 0 direction, 1 size, 2 brightness, 3 warmth.
extern const char* const kStarVertex;
extern const char* const kStarFragment;
// The sky's faint nebulae behind everything, on a sphere around the camera: 0 position.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// A picture of the framebuffer's size copied pixel for pixel (the kept sky and backdrop),
// from two triangles over the screen with no attributes (six vertices), sampled where the
// coordinate is interpolated: llvmpipe copies such a draw faster than a texelFetch.
extern const char* const kCopyVertex;
extern const char* const kCopyFragment;
// Writes the far depth where triangles in framebuffer pixels (aPos, y down; uScreen the
// size) cover, and no colour: the depth cleared in part of the screen.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The 2D batch: 0 position, 1 atlas uv, 2 point in the shape (pixels from its centre),
// 3 half size, 4 (radius, kind, p1, p2), 5 colour (premultiplied on output); the kinds are
// UiKind (Batch2D.h). With UI_KIND defined (see withDefine) the fragment program draws that
// kind only: a software rasteriser runs every branch of a shader for every pixel.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace shaders

/// The source with `#define NAME VALUE` after its #version line.
std::string withDefine(const char* source, const char* name, int value);

/// Compiles and links a program; 0 (with a diagnostic line naming `what`) on failure.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, const char* what);

/// A program whose compile and link have been asked for but not waited for: a GL that runs
/// apart from the caller (a browser's GPU process, in parallel with
/// KHR_parallel_shader_compile) works on it while the caller goes on.
struct StartedProgram {
    GLuint program = 0, vertex = 0, fragment = 0;
    const char* what = "";
};
StartedProgram startProgram(const char* vertexSource, const char* fragmentSource, const char* what);
/// Waits for a started program: the linked program, or 0 (with the diagnostic line of
/// buildProgram) on failure. Frees its shaders; `p` is empty afterwards.
GLuint finishProgram(StartedProgram& p);

}  // namespace vantorum

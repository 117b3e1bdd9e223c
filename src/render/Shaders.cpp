/*
 * Keeps the renderer's GLSL as string constants and turns vertex and fragment pairs into linked GL
 * programs. A source may first pass through withDefine, which fixes a choice such as the UI kind
 * at compile time in place of a runtime branch. startProgram then issues the compile and link
 * without asking for a result, and finishProgram asks, logs a failure and frees the shaders.
 * buildProgram does both in one call. The only state between the two halves is the StartedProgram
 * the caller holds, and the functions that call GL need a current context.
 */
#include "render/Shaders.h"

#include <string>

#include "platform/Log.h"

namespace vantorum {

// exp and pow by polynomials (errors below 1e-6): a software rasteriser calls the C library
// for every pixel's exp, pow and log, which came to a good part of a frame. Kept highp, as
// the bits of a float are taken apart. A browser's GPU has both as instructions, and the
// page's bytes count there.
#if defined(__EMSCRIPTEN__)
#define VANTORUM_POLY_MATH "#define expPoly exp\n#define powPoly pow\n"
#else
// exp2Poly splits x into a whole part, written straight into the float's exponent bits, and a
// fraction, fed to the polynomial: 3.5 gives 2^0.5 = 1.41421 times the float with exponent 130
// (8.0), so about 11.31. The clamp keeps that exponent between 1 and 253, short of the patterns
// for zero and infinity. log2Poly does the reverse, and its 1e-30 floor keeps zero and negatives
// out of the bit work: powPoly(0.0, 2.2) becomes 2^-219, clamped to 2^-126, in effect 0. The
// factor 1.442695 is 1 / ln 2.
#define VANTORUM_POLY_MATH                                                                     \
    "highp float exp2Poly(highp float x) {\n"                                                  \
    "    x = clamp(x, -126.0, 126.0);\n"                                                       \
    "    highp float i = floor(x);\n"                                                          \
    "    highp float f = x - i;\n"                                                             \
    "    highp float p = 0.9999999 + f * (0.69315462 + f * (0.24014077 + f * (0.055863283 +\n" \
    "                    f * (0.0089462141 + f * 0.0018951075))));\n"                          \
    "    return p * intBitsToFloat((int(i) + 127) << 23);\n"                                   \
    "}\n"                                                                                      \
    "highp float log2Poly(highp float x) {\n"                                                  \
    "    highp int b = floatBitsToInt(max(x, 1e-30));\n"                                       \
    "    highp float t = intBitsToFloat((b & 0x007FFFFF) | 0x3F800000) - 1.0;\n"               \
    "    return float((b >> 23) - 127) +\n"                                                    \
    "           t * (1.4426521 + t * (-0.7203866 + t * (0.47249942 + t * (-0.32311565 +\n"     \
    "           t * (0.19042041 + t * (-0.076848415 + t * 0.014778632))))));\n"                \
    "}\n"                                                                                      \
    "highp float expPoly(highp float x) { return exp2Poly(x * 1.442695); }\n"                  \
    "highp float powPoly(highp float x, highp float y) { return exp2Poly(y * log2Poly(x)); }\n"
#endif

namespace shaders {

// noise3 blends hashes of the eight lattice corners around a point. The octave weights add up to 1
// in both styles (0.55 + 0.3 + 0.15 and 0.65 + 0.35), so vPattern stays within 0..1, the range the
// fragment stage scales from. Patterned styles normalise aPos, so no vertex may lie at the model's
// origin. The normal is turned by uModel itself, which suits rotation and uniform scale; its
// length does not matter, as the fragment stage normalises it. With MESH_STYLE defined uStyle goes
// unread, and its uniform location may then be -1.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aPaint;
layout(location = 3) in float aEmit;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform int uStyle;
#ifdef MESH_STYLE
#define STYLE MESH_STYLE
#else
#define STYLE uStyle
#endif
uniform float uTime;
uniform float uSeed;
out vec3 vWorld;
out vec3 vNormal;
out float vPattern;
out float vPaint;
out float vEmit;

float hash3(vec3 p) {
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}
float noise3(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    float a = mix(hash3(i), hash3(i + vec3(1, 0, 0)), f.x);
    float b = mix(hash3(i + vec3(0, 1, 0)), hash3(i + vec3(1, 1, 0)), f.x);
    float c = mix(hash3(i + vec3(0, 0, 1)), hash3(i + vec3(1, 0, 1)), f.x);
    float d = mix(hash3(i + vec3(0, 1, 1)), hash3(i + vec3(1, 1, 1)), f.x);
    return mix(mix(a, b, f.y), mix(c, d, f.y), f.z);
}

void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uModel) * aNormal;
    vPaint = aPaint;
    vEmit = aEmit;
    // Surface patterns are worked out per vertex: the spheres are fine enough, and it keeps
    // the per-pixel work small for software and phone GPUs alike.
    vPattern = 0.0;
    if (STYLE == 1) {
        // Clouds and bands so that planets of one colour still differ.
        vec3 q = normalize(aPos) * 2.5 + vec3(uSeed);
        float n = noise3(q) * 0.55 + noise3(q * 2.3) * 0.3 + noise3(q * 5.1) * 0.15;
        float band = sin(aPos.y * 13.0 + n * 6.0) * 0.5 + 0.5;
        vPattern = mix(n, band, 0.4);
    } else if (STYLE == 2) {
        // A sun's slowly boiling surface.
        vec3 q = normalize(aPos) * 4.0 + vec3(uTime * 0.15, uTime * 0.1, uSeed);
        vPattern = noise3(q) * 0.65 + noise3(q * 2.7) * 0.35;
    }
    gl_Position = uViewProj * w;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp int;  // uStyle is shared with the vertex stage
in vec3 vWorld;
in vec3 vNormal;
in float vPattern;
in float vPaint;
in float vEmit;
uniform vec4 uColor;
uniform float uGlow;
uniform vec4 uLight;       // xyz: position (w = 1) or direction towards the light (w = 0)
uniform vec3 uLightColor;
uniform vec3 uCamPos;
uniform int uStyle;        // 0 hull, 1 planet, 2 sun, 3 rock
#ifdef MESH_STYLE
#define STYLE MESH_STYLE
#else
#define STYLE uStyle
#endif
uniform vec3 uEmitColor;
out vec4 fragColor;

void main() {
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 V = normalize(uCamPos - vWorld);
    if (STYLE == 2) {
        // A sun: self-lit, brighter towards the centre of the disc.
        float n = vPattern;
        float mu = max(dot(N, V), 0.0);
        vec3 c = uColor.rgb * (0.85 + 0.4 * n) * (0.8 + 0.4 * mu) +
                 vec3(1.0, 0.95, 0.85) * (mu * mu * mu) * 0.45;
        fragColor = vec4(min(c, vec3(1.0)), uColor.a);
        return;
    }
    vec3 L = uLight.w > 0.5 ? normalize(uLight.xyz - vWorld) : normalize(uLight.xyz);
    vec3 base = mix(vec3(0.6, 0.63, 0.68), uColor.rgb, clamp(vPaint, 0.0, 1.0));
    if (STYLE == 3) base = uColor.rgb * vPaint;
    if (STYLE == 1) base *= 0.7 + 0.45 * vPattern;
    float ndl = dot(N, L);
    float diff = clamp((ndl + 0.12) / 1.12, 0.0, 1.0);
    vec3 H = normalize(L + V);
    float shineAmount = STYLE == 1 ? 0.1 : (STYLE == 3 ? 0.04 : 0.5);
    // Whole powers by multiplying (18 for planets, 48 otherwise): a software rasteriser
    // works pow out through exp2 and log2 for every pixel.
    float h1 = max(dot(N, H), 0.0);
    float h3 = h1 * h1 * h1;
    float h6 = h3 * h3;
    float h9 = h6 * h3;
    float h24 = h6 * h6 * h6 * h6;
    float shine = (STYLE == 1 ? h9 * h9 : h24 * h24) * shineAmount * step(0.0, ndl);
    // Space is dark, but the player must read every shape: a cool sky light from above and a
    // soft light from the viewer fill the side the sun does not reach.
    float ndv = max(dot(N, V), 0.0);
    vec3 ambient = vec3(0.07, 0.08, 0.11) * (1.2 + 0.5 * N.y);
    vec3 fill = vec3(0.2, 0.22, 0.28) * (STYLE == 1 ? 1.5 : 1.0) * ndv;
    vec3 col = base * (ambient + fill + diff * uLightColor) + shine * uLightColor;
    float rimBase = 1.0 - ndv;
    float rim = rimBase * rimBase * rimBase;
    float backlit = clamp(dot(-V, L) * 0.5 + 0.5, 0.0, 1.0);
    if (STYLE == 1)
        col += (base * 0.7 + vec3(0.1, 0.14, 0.25)) * rim * (0.35 + 0.9 * clamp(ndl + 0.35, 0.0, 1.0));
    else
        col += (vec3(0.1, 0.14, 0.24) + uLightColor * 0.35 * backlit) * rim * 0.7;
    col = mix(col, base * 1.2, clamp(uGlow, 0.0, 1.0));
    col = mix(col, uEmitColor, clamp(vEmit, 0.0, 1.0));
    fragColor = vec4(min(col, vec3(1.0)), uColor.a);
}
)";

// The corner offset is added after uView, in view space, which is what keeps the quad facing the
// camera. With corners at -1 and 1, aSize is the full width: a size of 10 reaches 5 units either
// side of the centre, and the fragment stage's r = 1 circle touches the quad's edges. aKind
// arrives as a float, so 0.5 is added before truncation to round it to the nearest kind.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCenter;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aKind;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
flat out int vKind;
void main() {
    vec4 c = uView * vec4(aCenter, 1.0);
    c.xy += aCorner * aSize * 0.5;
    gl_Position = uProj * c;
    vUv = aCorner;
    vColor = aColor;
    vKind = int(aKind + 0.5);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vKind;
out vec4 fragColor;
)" VANTORUM_POLY_MATH R"(
void main() {
#ifdef SPRITE_KIND
    const int kind = SPRITE_KIND;
#else
    int kind = vKind;
#endif
    float r = length(vUv);
    // Adding nothing rather than discarding keeps the early depth test, so whatever of a
    // halo behind its planet costs no shading.
    if (r >= 1.0) {
        fragColor = vec4(0.0);
        return;
    }
    float a;
    vec3 hot = vec3(0.0);
    if (kind == 0) {
        // Sun halo: a wide soft corona and a bright core.
        a = powPoly(1.0 - r, 2.2) * 0.95 + expPoly(-r * r * 9.0) * 0.6;
        hot = vec3(1.0, 0.95, 0.85) * expPoly(-r * r * 14.0) * 0.35;
    } else if (kind == 3) {
        // A planet's thin atmosphere: brightest at the planet's edge (r = 0.74), gone at 1.
        float t = clamp((1.0 - r) / 0.26, 0.0, 1.0);
        a = t * t * 0.8;
    } else if (kind == 1) {
        // Particle: a soft dot with a white-hot centre.
        float t = 1.0 - r;
        float t3 = t * t * t;
        a = powPoly(t, 1.6);
        hot = vec3(1.0) * (t3 * t3) * 0.5;
    } else {
        // Engine or light glow.
        a = expPoly(-r * r * 5.0) * (1.0 - r);
        hot = vec3(1.0) * expPoly(-r * r * 60.0) * 0.5;
    }
    fragColor = vec4((vColor.rgb * a + hot) * vColor.a, 0.0);
}
)";

// Taking z from w puts each star at depth 1 after the divide, so against a cleared depth buffer
// the test must accept equal depths. The gl_PointSize formula is repeated in starsInView, which
// uses it to decide which stars can touch the screen; change both together, or stars at the border
// vanish too early. Twinkle runs between 0.6 and 1, its rate set by aWarm and its phase by the
// direction, so neighbours do not pulse together.
const char* const kStarVertex = R"(#version 300 es
layout(location = 0) in vec3 aDir;
layout(location = 1) in float aSize;
layout(location = 2) in float aBright;
layout(location = 3) in float aWarm;
uniform mat4 uViewProjRot;
uniform float uPixelScale;
uniform float uTime;
uniform vec3 uTint;
out vec3 vColor;
void main() {
    vec4 p = uViewProjRot * vec4(aDir, 1.0);
    gl_Position = p.xyww;
    float twinkle = 0.8 + 0.2 * sin(uTime * (0.7 + aWarm * 2.3) + aDir.x * 40.0 + aDir.z * 17.0);
    gl_PointSize = max(1.5, aSize * uPixelScale);
    vec3 c = mix(vec3(0.72, 0.82, 1.0), vec3(1.0, 0.86, 0.66), aWarm);
    vColor = c * aBright * twinkle * uTint;
}
)";

// r is the squared distance from the point's centre, so the exponential needs no square root and
// falls off as a Gaussian. Halfway to the edge r = 0.25 and a is about 0.47 * 0.75 = 0.35. The
// factor 1 - r brings it to exactly 0 at the rim, so the discard leaves no visible step.
const char* const kStarFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
)" VANTORUM_POLY_MATH R"(
void main() {
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    float r = dot(d, d);
    if (r >= 1.0) discard;
    float a = expPoly(-r * 3.0) * (1.0 - r);
    fragColor = vec4(vColor * a, 0.0);
}
)";

// The position is normalised, so the sphere's radius has no effect and only directions count. Like
// the stars it lands at depth 1 and needs a depth test that accepts equal depths, or no test.
const char* const kSkyVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aColor;  // the sky's own, made with the sphere (mesh::skySphere)
uniform mat4 uViewProjRot;
uniform vec3 uTint;
out vec3 vColor;
void main() {
    vColor = aColor * uTint;
    vec4 p = uViewProjRot * vec4(normalize(aPos), 1.0);
    gl_Position = p.xyww;
}
)";

// Alpha is 1 here, unlike the sprites and stars, so under a premultiplied blend the sky replaces
// what was there.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The two low bits of the corner number are its x and y: vertex 5 is corner 3, so p = (1, 1) and
// the position is (1, 1). Both triangles run counter-clockwise, so back-face culling with GL's
// default winding keeps both. The draw has to start at vertex 0 and cover six, as gl_VertexID
// indexes the table directly.
const char* const kCopyVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    // Two triangles over the screen, the picture's corners at the screen's.
    const int kCorner[6] = int[6](0, 1, 2, 2, 1, 3);
    int c = kCorner[gl_VertexID];
    vec2 p = vec2(float(c & 1), float((c >> 1) & 1));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// When the picture has the framebuffer's size, each pixel centre falls on a texel centre, so even
// linear filtering returns that texel unchanged.
const char* const kCopyFragment = R"(#version 300 es
precision highp float;
uniform highp sampler2D uPicture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

// Pixels map to clip space with y flipped: on an 800 x 600 screen (200, 150) becomes (-0.5, 0.5).
// To replace nearer depths the draw needs the depth test enabled with a function such as
// GL_ALWAYS; GL_LESS would reject the far value, and a disabled test also stops depth writes.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
uniform vec2 uScreen;
void main() {
    // At the far plane: the depth a clear leaves.
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 1.0, 1.0);
}
)";

// No output is declared, which leaves the colour undefined in GL, so the draw relies on colour
// writes being masked off.
const char* const kDepthFragment = R"(#version 300 es
void main() {}
)";

// vHalf and vParams are flat, so a triangle takes them from a single vertex; the vertices of one
// shape must therefore carry equal values. vLocal is interpolated instead, giving each fragment
// its own offset in pixels from the shape's centre.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vParams;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vLocal = aLocal;
    vHalf = aHalf;
    vParams = aParams;
    vColor = aColor;
}
)";

// Shape distances are in pixels and negative inside, so clamp(0.5 - d) gives a one-pixel soft
// edge: half cover at d = 0, full at -0.5. Outlines fold that distance about a band of width p1
// just inside the edge. Shading with p2 = 0.2 runs from 1.1 at the top to 0.9 at the bottom. Kinds
// 7 and 8 reuse vUv for shadow opacity and offset, so their vertices must share it. The shadow is
// black and so adds only alpha: a = 0.5 over under = 0.4 gives 0.7.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vParams;   // radius, kind, p1, p2
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
)" VANTORUM_POLY_MATH R"(

float sdRound(vec2 p, vec2 h, float r) {
    r = min(r, min(h.x, h.y));
    vec2 q = abs(p) - h + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// Five points, one straight up (screen y grows downwards).
float sdStar(vec2 p, float r, float inner) {
    const float seg = 6.2831853 / 5.0;
    float a = atan(p.x, -p.y);
    a = mod(a + seg * 0.5, seg) - seg * 0.5;
    vec2 q = length(p) * vec2(cos(a), abs(sin(a)));
    vec2 tip = vec2(r, 0.0);
    vec2 e = inner * vec2(cos(seg * 0.5), sin(seg * 0.5)) - tip;
    vec2 w = q - tip;
    float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    float d = length(w - e * h);
    return (e.x * w.y - e.y * w.x) > 0.0 ? -d : d;
}
// Pointing down: the top edge across the box, the tip at the bottom centre.
float sdTriangle(vec2 p, vec2 h) {
    vec2 n1 = normalize(vec2(2.0 * h.y, h.x));
    vec2 n2 = vec2(-n1.x, n1.y);
    float d1 = dot(n1, p - vec2(h.x, -h.y));
    float d2 = dot(n2, p - vec2(-h.x, -h.y));
    return max(-(p.y + h.y), max(d1, d2));
}

void main() {
#ifdef UI_KIND
    const int kind = UI_KIND;
#else
    int kind = int(vParams.y + 0.5);
#endif
    vec3 rgb = vColor.rgb;
    float alpha = vColor.a;
    float cover = 0.0;
    float under = 0.0;  // opacity beneath, added in the same blend
    if (kind == 1) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.004);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        if (vParams.z > 0.0) {
            float o = smoothstep(0.5 - vParams.z - w, 0.5 - vParams.z + w, d);
            rgb = mix(vec3(0.0), rgb, fill);
            cover = max(fill, o * 0.75);
        } else {
            cover = fill;
        }
    } else if (kind == 0 || kind == 9) {
        // Along a side (9) the distance to the rounded rectangle is that to the side.
        vec2 q = abs(vLocal) - vHalf;
        float d = kind == 9 ? max(q.x, q.y) : sdRound(vLocal, vHalf, vParams.x);
        cover = clamp(0.5 - d, 0.0, 1.0);
        if (vParams.w != 0.0) rgb *= 1.0 - vParams.w * 0.5 * (vLocal.y / max(vHalf.y, 1.0));
        if (vParams.z > 0.0) {
            float t = vParams.z;
            float rim = clamp(0.5 - (abs(d + t * 0.5) - t * 0.5), 0.0, 1.0);
            rgb = mix(rgb, min(rgb * 1.4 + 0.2, vec3(1.0)), rim * 0.85);
            alpha = mix(alpha, max(alpha, 0.7), rim);
        }
    } else if (kind == 2) {
        float d = sdRound(vLocal, vHalf, vParams.x);
        float t = vParams.z;
        cover = clamp(0.5 - (abs(d + t * 0.5) - t * 0.5), 0.0, 1.0);
    } else if (kind == 3 || kind == 10) {
        float blur = max(vParams.z, 1.0);
        vec2 q = abs(vLocal) - vHalf;
        float d = kind == 10 ? max(q.x, q.y) : sdRound(vLocal, vHalf, vParams.x);
        cover = 1.0 - smoothstep(-blur * 0.6, blur, d);
    } else if (kind == 4) {
        float r = min(vHalf.x, vHalf.y);
        cover = clamp(0.5 - sdStar(vLocal, r, r * vParams.z), 0.0, 1.0);
    } else if (kind == 5) {
        cover = clamp(0.5 - sdTriangle(vLocal, vHalf), 0.0, 1.0);
    } else if (kind == 7) {
        // The flat inside of a rounded rectangle or shadow, with the rectangle's shading,
        // over a flat shadow of opacity vUv.y (black: it adds only opacity).
        cover = 1.0;
        if (vParams.w != 0.0) rgb *= 1.0 - vParams.w * 0.5 * (vLocal.y / max(vHalf.y, 1.0));
        under = vUv.y;
    } else if (kind == 8) {
        // A panel's flat inside over its shadow's soft edge, in one blend: the shadow's
        // shape (kind 3), the panel's colour and shading about its centre vUv.x higher.
        float blur = max(vParams.z, 1.0);
        float d = sdRound(vLocal, vHalf, vParams.x);
        under = (1.0 - smoothstep(-blur * 0.6, blur, d)) * vUv.y;
        cover = 1.0;
        if (vParams.w != 0.0)
            rgb *= 1.0 - vParams.w * 0.5 * ((vLocal.y + vUv.x) / max(vHalf.y, 1.0));
    } else {
        float rr = length(vLocal) / max(min(vHalf.x, vHalf.y), 1.0);
        cover = expPoly(-rr * rr * 3.0) * (1.0 - smoothstep(0.8, 1.0, rr));
    }
    float a = cover * alpha;
    fragColor = vec4(rgb * a, a + (1.0 - a) * under);
}
)";

}  // namespace shaders

namespace {
// Leaves the compile status unasked, since asking would make the caller wait; compiled() reads it
// later, and only after a failed link.
GLuint startShader(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    // The null length means the source is read up to its terminating NUL. GL copies the text
    // during this call, so a temporary string from withDefine may be destroyed once startProgram
    // returns.
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// Blocks until the compile is done. On failure it logs the driver's message under the program's
// name, so finishProgram needs to add nothing.
bool compiled(GLuint s, GLenum type, const char* what) {
    // Starting from 0 makes a query that fails, for instance on shader name 0, count as not
    // compiled.
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    // Zero-filled so that it prints as an empty string if GL writes nothing; a longer message is
    // cut to fit, still terminated.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    logLine(std::string("render: the ") + what +
            (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader did not compile: " + log);
    return false;
}
}  // namespace

// GLSL requires #version to come before everything else, so the define becomes the second line:
// with "UI_KIND" and 3, "#define UI_KIND 3" lands just above the precision statement. Calls can be
// chained, each new define going above the earlier ones.
std::string withDefine(const char* source, const char* name, int value) {
    std::string s = source;
    const auto line = s.find('\n');
    const std::string define = "#define " + std::string(name) + " " + std::to_string(value) + "\n";
    // The npos case needs its own branch: npos + 1 wraps to 0, which would put the define ahead of
    // #version.
    s.insert(line == std::string::npos ? s.size() : line + 1, define);
    return s;
}

// Makes no status query, so several programs can be started in a row and worked on together before
// the first finishProgram waits. Each result must go to finishProgram, which frees the shaders and
// reports errors.
StartedProgram startProgram(const char* vertexSource, const char* fragmentSource,
                            const char* what) {
    StartedProgram p;
    // Only the pointer is kept, so the name must stay alive until finishProgram has run; a string
    // literal does.
    p.what = what;
    p.vertex = startShader(GL_VERTEX_SHADER, vertexSource);
    p.fragment = startShader(GL_FRAGMENT_SHADER, fragmentSource);
    // Linking is asked for before the compile is known to have worked: asking would wait.
    p.program = glCreateProgram();
    glAttachShader(p.program, p.vertex);
    glAttachShader(p.program, p.fragment);
    glLinkProgram(p.program);
    return p;
}

// The link status is the first thing asked, so the wait happens here. On success the caller owns
// the returned program and deletes it; on failure nothing is left to free.
GLuint finishProgram(StartedProgram& p) {
    GLuint program = p.program;
    bool ok = program != 0;
    // A program links only from shaders that compiled, so the shaders are asked about only
    // when it did not: each question waits for a browser's GPU process.
    GLint linked = 0;
    if (ok) glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (ok && !linked) {
        // The && stops at the first shader that failed, so a broken vertex shader is logged
        // without asking about the fragment shader.
        ok = compiled(p.vertex, GL_VERTEX_SHADER, p.what) &&
             compiled(p.fragment, GL_FRAGMENT_SHADER, p.what);
        // Both shaders compiled, so the fault lies between them, such as an input whose type
        // differs from the matching output, and only the program's own log describes it.
        if (ok) {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            logLine(std::string("render: the ") + p.what + " program did not link: " + log);
        }
        // Within this block ok has come to mean that both shaders compiled, so it is set back to
        // false; otherwise a program that failed to link would be returned as good.
        ok = false;
    }
    // Deleting an attached shader only marks it; GL frees it once the program goes. A linked
    // program keeps its executable, so it no longer needs them.
    for (GLuint s : {p.vertex, p.fragment})
        if (s) glDeleteShader(s);
    if (!ok && program) glDeleteProgram(program);
    // Clears the names so that a second call on the same object finds only zeros, deletes nothing
    // twice and returns 0.
    p = StartedProgram{};
    return ok ? program : 0;
}

// Waits for the link before returning. To load several programs, starting them all first and
// finishing them afterwards lets the driver overlap the work.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, const char* what) {
    StartedProgram p = startProgram(vertexSource, fragmentSource, what);
    return finishProgram(p);
}

}  // namespace vantorum

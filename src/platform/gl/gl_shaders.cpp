/*
 * Holds the GLSL ES sources as constant strings, some fixed and some cut into variants by the
 * preprocessor. The lit pair and the depth vertex shader have no version line of their own,
 * because the defines that pick a variant must stand between that line and the code; the others
 * start with it and are complete. Both lit stages must be built with the same defines, since these
 * decide which values pass between them. The fog and placement functions are spliced in as string
 * literals at compile time, FOG_AT after the declaration of uFogRange and PLACE_AT after aModel
 * and aExtra, which their code uses.
 */
#include "platform/gl/gl_shaders.h"

namespace platform::shaders {

// How much fog lies between the eye and a point, by the kind of fog: linearly from where it
// starts (uFogRange), or exponentially with its density. Written into the shaders that need it.
// A shader built with FOG (1 linear, 2 exponential, 3 exponential squared) has only its kind.
#define FOG_AT \
    R"(
// x: 0 for linear fog, else the power of the exponential; y: its density.
uniform vec2 uFogDensity;
float FogAt(float eyeDistance) {
#if defined(FOG) && FOG == 0
    return 0.0;
#elif defined(FOG) && FOG == 1
    return clamp((eyeDistance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
#elif defined(FOG) && FOG == 2
    return 1.0 - exp(-eyeDistance * uFogDensity.y);
#elif defined(FOG) && FOG == 3
    float thickness = eyeDistance * uFogDensity.y;
    return 1.0 - exp(-thickness * thickness);
#else
    float linear = clamp((eyeDistance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    float thickness = eyeDistance * uFogDensity.y;
    float exponential = 1.0 - exp(-(uFogDensity.x > 1.5 ? thickness * thickness : thickness));
    return uFogDensity.x > 0.5 ? exponential : linear;
#endif
}
)"

// The matrix that places a corner: its instance's, or with SKINNED its bone's, read from the
// frame's bone picture where each bone's world matrix takes three texels (its rows), 256 bones to
// a row of the picture. The instance's extra.y is where its bones start, the corner's aBone which
// of them it follows.
#define PLACE_AT \
    R"(
#if SKINNED
layout(location = 10) in float aBone;
uniform highp sampler2D uBones;
mat4 Placement() {
    int at = int(aExtra.y) + int(aBone);
    ivec2 texel = ivec2(at % 256 * 3, at / 256);
    vec4 x = texelFetch(uBones, texel, 0);
    vec4 y = texelFetch(uBones, texel + ivec2(1, 0), 0);
    vec4 z = texelFetch(uBones, texel + ivec2(2, 0), 0);
    return transpose(mat4(x, y, z, vec4(0.0, 0.0, 0.0, 1.0)));
}
#else
mat4 Placement() { return aModel; }
#endif
)"

// Built in variants by the defines that the renderer puts after the version line, as the
// fragment shader below.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
// Each thing's own shading: its tint (or solid colour), its emission with the hit flash in w,
// and its rim light (or how far its outline reaches out).
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec4 aEmission;
layout(location = 9) in vec4 aExtra;
uniform mat4 uViewProjection;
)" PLACE_AT R"(out vec3 vWorld;
out vec4 vColor;
flat out vec4 vTint;
#if MODE != 2
flat out vec4 vEmission;
flat out float vRim;
#endif
#if MODE == 2 || (MODE == 0 && !FLAT)
// Outlines push along the corner's normal, and the rim light bends with it: the faces' own
// normals come from the fragment shader.
layout(location = 1) in vec3 aNormal;
#endif
#if MODE == 0 && !FLAT
out vec3 vBent;
#endif
#if MODE == 0 && SHADOWS
uniform mat4 uShadowMatrix;
uniform mat3 uShadowShift;
out vec3 vShadow;
#endif
#if MODE == 0 && FLAT
// A flat thing has one normal, so its sky, ground and sun light is the same all over it, and
// its faces are large enough for the fog to run straight across them.
uniform vec3 uCamera;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec2 uFogRange;
)" FOG_AT R"(flat out vec3 vNormal;
flat out vec3 vAmbient;
flat out vec3 vSunLight;
out float vFog;
#endif
void main() {
    mat4 model = Placement();
    vec4 world = model * vec4(aPosition, 1.0);
#if MODE == 2
    if (aExtra.x != 0.0) world.xyz += normalize(mat3(model) * aNormal) * aExtra.x;
#else
    vEmission = aEmission;
    vRim = aExtra.x;
#endif
#if MODE == 0 && !FLAT
    vBent = mat3(model) * aNormal;
#endif
    vTint = aTint;
#if MODE == 0 && FLAT
    // Whatever lies flat faces the way its own up does, or the other way seen from below.
    vec3 n = normalize(mat3(model)[1]);
    vec3 toEye = uCamera - world.xyz;
    n = dot(n, toEye) < 0.0 ? -n : n;
    vNormal = n;
    vAmbient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    vSunLight = uSunColor * max(dot(n, -uSunDirection), 0.0);
    vFog = FogAt(length(toEye));
#endif
#if MODE == 0 && SHADOWS
    // The light's projection is orthographic, so its coordinates run straight across a face.
#if FLAT
    // Looked up a little above the face, against acne where it faces the sun.
    vShadow = (uShadowMatrix * world).xyz + uShadowShift * n;
#else
    vShadow = (uShadowMatrix * world).xyz;
#endif
#endif
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Built in variants by the defines that the renderer puts after the version line: MODE (0 lit,
// 1 unlit, 2 one solid colour), SHADOWS (0 or 1), FLAT (1 for things that lie flat, whose
// normal is their up), POINT_LIGHTS (0 to 4), FOG (0 none, else its kind) and SKINNED (0 or 1).
// The software drivers run both sides of every branch, so what a variant does not need it does
// not contain.
const char* const kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec4 vColor;
flat in vec4 vTint;
#if MODE != 2
flat in vec4 vEmission;  // its rgb already times its strength; w: the hit flash
flat in float vRim;
#endif
#if MODE == 0 && SHADOWS
in vec3 vShadow;            // where the shadow map has this point
uniform mat3 uShadowShift;  // how far the map's coordinates move with a step along the normal
#endif
#if MODE == 0 && !FLAT
// The mean of the faces' normals at the corners, bent across each face toward its neighbours.
in vec3 vBent;
#endif
#if MODE == 0 && FLAT
flat in vec3 vNormal;
flat in vec3 vAmbient;
flat in vec3 vSunLight;
in float vFog;
// Light baked into the stage's ground, over the rectangle of uBakedArea (xy: its corner, zw: one
// over its size, 0 without a picture) at the height uBakedHeight.
uniform sampler2D uBakedLight;
uniform vec4 uBakedArea;
uniform float uBakedHeight;
#endif
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uRimColor;
uniform vec3 uCamera;
uniform vec4 uPointPosition[4];  // w: one over the range
uniform vec4 uPointColor[4];
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // x: where it starts, y: one over its depth
#if !(MODE == 0 && FLAT)
)" FOG_AT R"(#endif
out vec4 fragColor;

void main() {
#if MODE == 2
    fragColor = vTint;
#else
    vec3 base = vColor.rgb * vTint.rgb;
    vec3 color = base;
#if !(MODE == 0 && FLAT)
    vec3 toEye = uCamera - vWorld;
    float eyeSquared = dot(toEye, toEye);
    float eyeInverse = inversesqrt(max(eyeSquared, 1e-12));
    float fog = FogAt(eyeSquared * eyeInverse);
#endif
#if MODE == 0
#if FLAT
    vec3 n = vNormal;
    float fog = vFog;
    vec3 sunLight = vSunLight;
    vec3 light = vAmbient;
#else
    // Flat shading: every face has the one normal of its plane, so corners can be shared.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    float facing = dot(n, toEye);
    n = facing < 0.0 ? -n : n;
    vec3 sunLight = uSunColor * max(dot(n, -uSunDirection), 0.0);
    vec3 light = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
#endif
#if SHADOWS
    // The map's linear filter compares four texels at once: soft enough edges for one tap. Its
    // outermost texels stay empty, so whatever lies beyond the map is lit.
#if FLAT
    vec3 p = vShadow;
#else
    // Pushed a little along the face's normal against acne on faces toward the sun.
    vec3 p = vShadow + uShadowShift * n;
#endif
    sunLight *= mix(1.0 - uShadowStrength, 1.0, texture(uShadowMap, p));
#endif
    light += sunLight;
#if FLAT
    // What lies on the ground takes the light baked into it; outside its picture there is none.
    vec2 baked = (vWorld.xz - uBakedArea.xy) * uBakedArea.zw;
    float inside = step(0.0, baked.x) * step(baked.x, 1.0) * step(0.0, baked.y) * step(baked.y, 1.0);
    float low = clamp(1.0 - (vWorld.y - uBakedHeight) * 2.0, 0.0, 1.0);
    light += texture(uBakedLight, baked).rgb * (inside * low);
#endif
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 toLight = uPointPosition[i].xyz - vWorld;
        float squared = dot(toLight, toLight);
        float inverse = inversesqrt(max(squared, 1e-6));
        float fall = clamp(1.0 - squared * inverse * uPointPosition[i].w, 0.0, 1.0);
        light += uPointColor[i].rgb * (fall * fall * (max(dot(n, toLight) * inverse, 0.0) * 0.7 + 0.3));
    }
#endif
    color = base * light;
#if !FLAT
    // Actors stand out against the ground at their edges; the ground has no edges to light. The
    // bent normal turns away from the eye only near a part's outline, so the light stays a thin
    // line there instead of filling every face seen side-on.
    float grazing = 1.0 - abs(dot(normalize(vBent), toEye)) * eyeInverse;
    float edge = grazing * grazing;
    color += uRimColor * (edge * edge * vRim);
#endif
#endif
    color += vEmission.rgb;
    color = mix(color, vec3(1.0), vEmission.w);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a * vTint.a);
#endif
}
)";

// Built with SKINNED 0 or 1 after the version line.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
layout(location = 9) in vec4 aExtra;
uniform mat4 uViewProjection;
)" PLACE_AT R"(
void main() { gl_Position = uViewProjection * (Placement() * vec4(aPosition, 1.0)); }
)";

// The shadow pass needs only depth, which the rasteriser takes from gl_Position, so the colour
// written here is a constant. Nothing is discarded and no alpha is read, so a see-through triangle
// that reaches this pass shades as fully as a solid one. The shader takes no input from the vertex
// stage and therefore links with the rigid and the skinned variant alike. Its version line has to
// stay the first thing in the string, as GLSL allows nothing but blanks and comments before it.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The corners arrive in world space, so there is no model matrix and no instance data. Colour sits
// at location 1 here, where the lit shaders have the normal, so the two vertex layouts can't be
// swapped. The position is handed on instead of a finished distance because distance doesn't run
// straight across a large triangle: with corners 10 to the left and right of an eye 2 above them,
// both are about 10.2 away, but the point between them only 2.
const char* const kShapeVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// FOG is not defined in this source, so FogAt picks the kind at run time from uFogDensity.x, and
// both fog uniforms have to be set. Linear fog that starts at 20 and is 40 deep has uFogRange (20,
// 0.025), which gives 0.75 at a distance of 50. An ordinary colour of 0.8 then goes to 0.65 before
// a fog colour of 0.6. An additive one fades to 0.2 instead: mixing in the fog colour would add it
// a second time to a scene that already has it. Alpha is left as it is.
const char* const kShapeFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // x: where it starts, y: one over its depth
)" FOG_AT R"(uniform bool uAdditive;
out vec4 fragColor;
void main() {
    float fog = FogAt(distance(vWorld, uCamera));
    vec3 color = uAdditive ? vColor.rgb * (1.0 - fog) : mix(vColor.rgb, uFogColor, fog);
    fragColor = vec4(color, vColor.a);
}
)";

// Makes one triangle that covers the viewport from gl_VertexID alone, so the draw needs no vertex
// buffer but must run over the vertices 0, 1 and 2. Their corners come out as (0,0), (2,0) and
// (0,2), which lie at (-1,-1), (3,-1) and (-1,3) in clip space. What sticks out is clipped, and
// vUv runs from 0 to 1 over the visible part. Depth is a constant 0, the middle of the clip range,
// so depth testing and writing matter to whoever draws with it.
const char* const kFullscreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Finds the view ray of a pixel by taking its points on the near and far planes back to the world
// and subtracting them, so no camera position is needed. Each point must be divided by its own w
// first, or a perspective matrix would bend the direction. The blend goes by direction.y, the sine
// of the height angle: 30 degrees up is already halfway to uSkyTop. Below the horizon the plain
// fog colour stands, the same one that distant things fade into.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, -1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 above = mix(uSkyHorizon, uSkyTop, clamp(direction.y, 0.0, 1.0));
    fragColor = vec4(direction.y < 0.0 ? uFogColor : above, 1.0);
}
)";

// Passes the picture on unchanged, alpha included, unlike the grade below, which sets alpha to 1.
// The triangle fills whatever viewport is set, so that decides where the copy lands and how far it
// is stretched, and the texture's own filter decides how it is scaled.
const char* const kCopyFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

// The order of the steps counts: 0.6 at exposure 1.5 and contrast 1.2 becomes 0.9 and then 0.98,
// but contrast first would give 0.93. Values may leave the range 0 to 1 on the way and are clamped
// once at the end. The grey weights add up to 1, so a grey pixel keeps its value at any
// saturation. The vignette is stronger toward the sides than toward top and bottom; in the corners
// its measure is about 0.8, past the upper limit of 0.75, so they are multiplied by exactly 1 -
// uVignette. Exposure, contrast, saturation and tint of 1 with a vignette of 0 leave the colour
// alone.
const char* const kPostFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uPicture;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform float uVignette;
uniform vec3 uTint;
out vec4 fragColor;
void main() {
    vec3 color = texture(uPicture, vUv).rgb * uExposure * uTint;
    color = (color - 0.5) * uContrast + 0.5;
    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    color = mix(vec3(grey), color, uSaturation);
    vec2 centred = vUv - 0.5;
    color *= 1.0 - uVignette * smoothstep(0.3, 0.75, length(centred * vec2(0.9, 0.7)) * 1.4);
    fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

#undef FOG_AT
#undef PLACE_AT

}  // namespace platform::shaders

#pragma once

/// The sources of the renderer's shaders, in GLSL ES 3.00.
namespace platform::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kShapeVertex;
extern const char* const kShapeFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyFragment;
extern const char* const kCopyFragment;
extern const char* const kPostFragment;

}  // namespace platform::shaders

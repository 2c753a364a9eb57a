#pragma once
// The renderer's GLSL, written once in the subset shared by GL 3.3 core and GLES 3.0; GlShader
// puts the version/precision prelude in front.
namespace engine::gl::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBlurFragment;
extern const char* const kGradeFragment;
extern const char* const kVignetteFragment;
extern const char* const kGrainFragment;
extern const char* const kChromaticFragment;
extern const char* const kMixFragment;
extern const char* const kCopyFragment;

constexpr int kMaxLights = 8;

} // namespace engine::gl::shaders

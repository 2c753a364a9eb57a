/*
 * Sets up the full-screen shader that bends the picture by a normal map and then mixes an overlay
 * over it. Init builds the program once; Prepare loads one pass's values before its draw, while
 * the source texture and texel size are left to the caller.
 */
#include "platform/render/gl/GlOverlayPass.h"

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlShaderSources.h"

namespace engine::gl {

namespace {

// The normal map's red and green (0.5 = flat) push the lookup of the picture under it; the
// overlay is then laid over at its own alpha times the amount.
const char* const kFragment = R"(
uniform sampler2D uSource;
uniform sampler2D uOverlay;
uniform sampler2D uNormal;
uniform vec2 uTexel;
uniform vec4 uView;
uniform float uAmount;
uniform float uDistortion;
uniform int uHasOverlay;
uniform int uHasNormal;
out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec2 local = (gl_FragCoord.xy - uView.xy) / uView.zw;
    float amount = clamp(uAmount, 0.0, 1.0);
    if (uHasNormal == 1) {
        vec2 bend = texture(uNormal, local).rg * 2.0 - 1.0;
        uv += bend * uDistortion * amount * 0.02;
    }
    vec3 picture = texture(uSource, uv).rgb;
    if (uHasOverlay == 1) {
        vec4 over = texture(uOverlay, local);
        picture = mix(picture, over.rgb, clamp(over.a * amount, 0.0, 1.0));
    }
    fragColor = vec4(picture, 1.0);
}
)";

} // namespace

bool GlOverlayPass::Init(std::string& error) {
    return shader_.Build("overlay", shaders::kFullscreenVertex, kFragment, error);
}

const GlShader& GlOverlayPass::Prepare(const PostPass& p) const {
    shader_.Use();
    shader_.Set("uAmount", p.intensity);
    // At amount 1 and distortion 1, a red value of 0.75 gives a bend of 0.5 and moves the lookup
    // by 0.01 in texture coordinates.
    shader_.Set("uDistortion", p.distortion);
    // The shader divides by this rectangle's width and height, so neither may be zero.
    shader_.Set("uView", p.view);
    shader_.Set("uOverlay", 1);
    shader_.Set("uNormal", 2);
    // Name 0 means no texture; the flag makes the shader skip that lookup.
    shader_.Set("uHasOverlay", p.texture ? 1 : 0);
    shader_.Set("uHasNormal", p.normalMap ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, p.normalMap);
    // Makes unit 0 active again for the source texture.
    glActiveTexture(GL_TEXTURE0);
    return shader_;
}

} // namespace engine::gl

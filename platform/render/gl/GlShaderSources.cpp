#include "platform/render/gl/GlShaderSources.h"

namespace engine::gl::shaders {

const char* const kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aTangent;
// Per instance (GlInstanceBuffer): params are uv scale x, y, unlit, receives shadows.
in mat4 aModel;
in mat3 aNormalMatrix;
in vec4 aTint;
in vec3 aEmission;
in vec4 aParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTangent;
out vec4 vTint;
flat out vec3 vEmission;
flat out vec2 vFlags;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * aParams.xy;
    vTangent = vec4(mat3(aModel) * aTangent.xyz, aTangent.w);
    vTint = aTint;
    vEmission = aEmission;
    vFlags = aParams.zw;
    gl_Position = uViewProj * world;
}
)";

// Per-pixel lighting in linear light: a hemisphere ambient term plus up to eight lights. w of
// uLightPos is the kind (0 directional, 1 point, 2 spot); w of uLightDir is the range; uLightSpot
// holds the cone's outer and inner cosines so a spot light falls off smoothly towards its rim, as
// a flashlight does. uLightShadow says where a light's shadow map is (see GlShadowMaps).
// Colours are authored in sRGB: they are decoded, lit, tone-mapped (a shoulder that leaves dim
// and mid tones alone and rolls bright ones off towards white, so a lamp close to a wall does not
// burn it out) and encoded for the sRGB screen. Unlit surfaces show their colour as authored.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTangent;
in vec4 vTint;
flat in vec3 vEmission;
flat in vec2 vFlags;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightDir[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightSpot[8];
uniform vec4 uLightShadow[8];
uniform mediump sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix[6];
uniform vec4 uShadowRect[6];
uniform float uShadowOffset[6];
uniform vec4 uCascadeFar;
uniform vec4 uViewDepth;
uniform vec2 uShadowTexel;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform int uUseNormalMap;
uniform sampler2D uNormalMap;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;

vec3 decode(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 encode(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }
vec3 toneMap(vec3 c) {
    const float knee = 0.6;
    vec3 over = max(c - knee, 0.0);
    vec3 rolled = knee + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
    return mix(c, rolled, step(knee, c));
}

float shadowTap(int t, vec3 world, vec3 n, float offset, bool filtered) {
    vec4 p = uShadowMatrix[t] * vec4(world + n * offset, 1.0);
    vec3 s = p.xyz / p.w;
    vec4 r = uShadowRect[t];
    if (p.w <= 0.0 || s.x < r.x || s.y < r.y || s.x > r.z || s.y > r.w || s.z >= 1.0) return 1.0;
    // Explicit level: the taps sit in branches, where implicit derivatives are undefined.
    if (!filtered) return textureLod(uShadowMap, s, 0.0);
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += textureLod(uShadowMap, vec3(clamp(s.xy + vec2(float(x), float(y)) * uShadowTexel,
                                                     r.xy, r.zw), s.z), 0.0);
    return sum / 9.0;
}

float lightShadow(int i, vec3 world, vec3 n) {
    vec4 ls = uLightShadow[i];
    if (ls.x < 0.5 || vFlags.y < 0.5) return 1.0;
    int first = int(ls.x + 0.5) - 1;
    int tile = first;
    float offset;
    if (uLightPos[i].w < 0.5) {
        float depth = dot(uViewDepth.xyz, world) + uViewDepth.w;
        int count = int(ls.y + 0.5);
        tile = -1;
        for (int c = 0; c < 4; ++c) {
            if (c >= count) break;
            if (depth <= uCascadeFar[c]) { tile = first + c; break; }
        }
        if (tile < 0) return 1.0;
        offset = uShadowOffset[tile];
    } else {
        offset = uShadowOffset[tile] * length(uLightPos[i].xyz - world);
    }
    float lit = shadowTap(tile, world, n, offset, ls.w > 0.5);
    return mix(1.0, lit, ls.z);
}

void main() {
    vec4 base = vTint;
    if (uUseTexture == 1) base *= texture(uTexture, vUv);
    vec3 c = base.rgb;
    if (vFlags.x < 0.5) {
        vec3 albedo = decode(base.rgb);
        vec3 ng = normalize(vNormal);
        vec3 n = ng;
        if (uUseNormalMap == 1) {
            // Tangent space: x along u, y along v, z the surface's normal.
            vec3 t = vTangent.xyz - ng * dot(ng, vTangent.xyz);
            if (dot(t, t) > 1e-10) {
                t = normalize(t);
                vec3 b = cross(ng, t) * vTangent.w;
                vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
                n = normalize(t * m.x + b * m.y + ng * max(m.z, 0.0));
            }
        }
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 sky = decode(uAmbient);
        vec3 diffuse = mix(sky * 0.45, sky, n.y * 0.5 + 0.5);
        vec3 highlight = vec3(0.0);
        for (int i = 0; i < 8; ++i) {
            if (i >= uLightCount) break;
            vec3 l;
            float att = 1.0;
            if (uLightPos[i].w < 0.5) {
                l = -uLightDir[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist = length(d);
                l = d / max(dist, 1e-4);
                float x = clamp(dist / max(uLightDir[i].w, 1e-4), 0.0, 1.0);
                att = (1.0 - x * x);
                att = att * att;
                if (uLightPos[i].w > 1.5)
                    att *= smoothstep(uLightSpot[i].x, uLightSpot[i].y, dot(-l, uLightDir[i].xyz));
            }
            float ndl = max(dot(n, l), 0.0);
            if (ndl <= 0.0 || att <= 0.0) continue;
            att *= lightShadow(i, vWorld, ng);
            vec3 light = decode(uLightColor[i].rgb) * uLightColor[i].a;
            diffuse += light * (ndl * att);
            vec3 h = normalize(l + v);
            highlight += light * (pow(max(dot(n, h), 0.0), 32.0) * 0.03 * att);
        }
        c = encode(toneMap(albedo * diffuse + highlight + decode(vEmission)));
    } else {
        c += vEmission;
    }
    if (uFog.x > 0.5) {
        float d = length(uCameraPos - vWorld);
        float f;
        if (uFog.x < 1.5) f = (uFog.w - d) / max(uFog.w - uFog.z, 1e-4);
        else if (uFog.x < 2.5) f = exp(-uFog.y * d);
        else { float k = uFog.y * d; f = exp(-k * k); }
        c = mix(uFogColor, c, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(c, base.a);
}
)";

// Depth only, from a light: the shadow casters.
const char* const kShadowVertex = R"(
in vec3 aPosition;
in mat4 aModel; // per instance, as in the lit program
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = R"(
void main() {
}
)";

// UI quads, glyphs (2D or placed in the world) and particle billboards share one program.
// uMode: 0 colour only, 1 RGBA texture, 2 coverage texture (glyphs), 3 soft round particle.
const char* const kSpriteVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec3 vPos;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPos = aPosition;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vPos;
uniform int uMode;
uniform sampler2D uTexture;
uniform vec4 uClip;
uniform int uUseClip;
out vec4 fragColor;
void main() {
    if (uUseClip == 1 && (vPos.x < uClip.x || vPos.y < uClip.y || vPos.x > uClip.z || vPos.y > uClip.w))
        discard;
    vec4 c = vColor;
    if (uMode == 1) c *= texture(uTexture, vUv);
    else if (uMode == 2) c.a *= texture(uTexture, vUv).r;
    else if (uMode == 3) {
        vec2 d = vUv * 2.0 - 1.0;
        c.a *= clamp(1.0 - dot(d, d), 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// One triangle that covers the screen; no vertex buffer needed.
const char* const kFullscreenVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Separable 9-tap Gaussian; uStep is the texel offset between taps along one axis.
const char* const kBlurFragment = R"(
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec4 s = texture(uSource, uv) * 0.2270270270;
    s += (texture(uSource, uv + uStep * 1.3846153846) + texture(uSource, uv - uStep * 1.3846153846)) * 0.3162162162;
    s += (texture(uSource, uv + uStep * 3.2307692308) + texture(uSource, uv - uStep * 3.2307692308)) * 0.0702702703;
    fragColor = vec4(s.rgb, 1.0);
}
)";

// Colour grading; `uIntensity` blends the graded picture over the original.
const char* const kGradeFragment = R"(
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uIntensity;
uniform float uSaturation;
uniform float uContrast;
uniform float uBrightness;
uniform vec3 uFilter;
out vec4 fragColor;
void main() {
    vec3 original = texture(uSource, gl_FragCoord.xy * uTexel).rgb;
    vec3 c = original;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    c = max(c * uBrightness * uFilter, vec3(0.0));
    fragColor = vec4(mix(original, c, clamp(uIntensity, 0.0, 1.0)), 1.0);
}
)";

// Darkens towards the edges of the camera's own viewport (uView: x, y, width, height).
// Roundness 1 is a circle; lower values follow the viewport's shape.
const char* const kVignetteFragment = R"(
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform vec4 uView;
uniform float uIntensity;
uniform float uSmoothness;
uniform float uRoundness;
uniform vec2 uCenter;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, gl_FragCoord.xy * uTexel).rgb;
    vec2 p = ((gl_FragCoord.xy - uView.xy) / uView.zw - uCenter) * 2.0;
    p.x *= mix(1.0, uView.z / max(uView.w, 1.0), clamp(uRoundness, 0.0, 1.0));
    float r = length(p) * 0.70710678;
    float inner = 1.0 - clamp(uIntensity, 0.0, 1.0);
    float v = smoothstep(inner, inner + max(uSmoothness, 0.01), r);
    fragColor = vec4(mix(c, uColor, v * clamp(uIntensity * 1.5, 0.0, 1.0)), 1.0);
}
)";

// Film grain from a hash of the pixel cell and the frame.
const char* const kGrainFragment = R"(
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uIntensity;
uniform float uSize;
uniform float uSeed;
uniform int uColored;
out vec4 fragColor;
float hash(vec2 p) {
    p = fract(p * vec2(443.897, 441.423) + uSeed);
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}
void main() {
    vec3 c = texture(uSource, gl_FragCoord.xy * uTexel).rgb;
    vec2 cell = floor(gl_FragCoord.xy / max(uSize, 1.0));
    vec3 n = vec3(hash(cell));
    if (uColored == 1) n = vec3(hash(cell), hash(cell + 17.0), hash(cell + 43.0));
    fragColor = vec4(clamp(c + (n - 0.5) * 0.5 * uIntensity, 0.0, 1.0), 1.0);
}
)";

// Red and blue pulled apart towards the edges of the viewport.
const char* const kChromaticFragment = R"(
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform vec4 uView;
uniform float uIntensity;
out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec2 centre = (uView.xy + uView.zw * 0.5) * uTexel;
    vec2 shift = (uv - centre) * 0.03 * clamp(uIntensity, 0.0, 1.0);
    float r = texture(uSource, uv - shift).r;
    float g = texture(uSource, uv).g;
    float b = texture(uSource, uv + shift).b;
    fragColor = vec4(r, g, b, 1.0);
}
)";

// Blends a processed picture (uSource) over the original (uOriginal).
const char* const kMixFragment = R"(
uniform sampler2D uSource;
uniform sampler2D uOriginal;
uniform vec2 uTexel;
uniform float uIntensity;
out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    fragColor = vec4(mix(texture(uOriginal, uv).rgb, texture(uSource, uv).rgb, clamp(uIntensity, 0.0, 1.0)), 1.0);
}
)";

const char* const kCopyFragment = R"(
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() { fragColor = texture(uSource, gl_FragCoord.xy * uTexel); }
)";

} // namespace engine::gl::shaders

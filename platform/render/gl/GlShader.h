#pragma once
// A linked vertex + fragment program with its uniform locations looked up once. Compile and link
// failures log the program's name and the driver's message and leave the shader unusable (draws
// with it are skipped), never a crash.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace engine::gl {

// A uniform's location, looked up once when the program is built; -1 when the program lacks it.
struct Uniform {
    int location = -1;
};

class GlShader {
public:
    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // Sources without a #version line: the platform prelude is put in front. Returns false and
    // fills `error` (also logged) when a stage does not compile or the program does not link.
    bool Build(std::string_view name, std::string_view vertexSource,
               std::string_view fragmentSource, std::string& error);
    bool valid() const { return program_ != 0; }
    const std::string& name() const { return name_; }
    void Use() const;
    void Release();

    // -1 for a uniform the program does not have (setting it does nothing, as in GL).
    int Location(const char* uniform) const;
    // The handle for the hot paths (per-object and per-batch uniforms): no name lookup per set.
    Uniform Find(const char* uniform) const { return {Location(uniform)}; }
    static void Set(Uniform u, int value);
    static void Set(Uniform u, float value);
    static void Set(Uniform u, const Vector2& value);
    static void Set(Uniform u, const Vector3& value);
    static void Set(Uniform u, const Vector4& value);
    static void Set(Uniform u, const Color& value);
    static void Set(Uniform u, const Matrix4x4& value);
    static void SetArray(Uniform u, const Vector4* values, int count);
    // By name, for the once-a-pass settings (cached per program after the first lookup).
    void Set(const char* uniform, int value) const;
    void Set(const char* uniform, float value) const;
    void Set(const char* uniform, const Vector2& value) const;
    void Set(const char* uniform, const Vector3& value) const;
    void Set(const char* uniform, const Vector4& value) const;
    void Set(const char* uniform, const Color& value) const;
    void Set(const char* uniform, const Matrix4x4& value) const;
    // Arrays (light tables).
    void SetArray(const char* uniform, const Vector4* values, int count) const;
    unsigned program() const { return program_; }

private:
    unsigned program_ = 0;
    std::string name_;
    mutable std::unordered_map<std::string, int> locations_;
};

} // namespace engine::gl

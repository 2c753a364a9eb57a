/*
 * Compiles a vertex and a fragment source, links them and sends values to the program's uniforms.
 * Build drops the held program first and stores the new one after a successful link, so a failure
 * leaves the object empty. Location caches results per program, and the setters by name go through
 * it to the static ones. GL writes uniforms to the program in use, so Use comes before any Set.
 */
#include "platform/render/gl/GlShader.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"

namespace engine::gl {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the ending null, so 1 means an empty log.
    if (length <= 1) return "(no message from the driver)";
    std::vector<char> text(static_cast<size_t>(length));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == '\0'))
        s.pop_back();
    return s;
}

GLuint compile(GLenum stage, std::string_view source, std::string& message) {
    GLuint shader = glCreateShader(stage);
    // The #line directive restarts the numbering, so driver messages count lines in the given
    // source, not in the joined text. It has to begin a line, so the prelude must end with a
    // newline.
    const std::string full = std::string(ShaderPrelude()) + "#line 1\n" + std::string(source);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        message = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlShader::~GlShader() { Release(); }

void GlShader::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    // Locations belong to one program; kept ones could point at other uniforms after a rebuild.
    locations_.clear();
}

bool GlShader::Build(std::string_view name, std::string_view vertexSource,
                     std::string_view fragmentSource, std::string& error) {
    Release();
    name_ = std::string(name);
    std::string message;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, message);
    if (!vs) {
        error = "Shader '" + name_ + "': vertex stage does not compile: " + message;
        Log::Error(error);
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, message);
    if (!fs) {
        glDeleteShader(vs);
        error = "Shader '" + name_ + "': fragment stage does not compile: " + message;
        Log::Error(error);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Fixed attribute slots so every mesh's vertex layout fits every program.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glBindAttribLocation(program, 2, "aUv");
    glBindAttribLocation(program, 3, "aColor");
    // Per instance (GlInstanceBuffer): a mat4 takes four slots, a mat3 three.
    glBindAttribLocation(program, 4, "aModel");
    // A matrix takes one slot per column: aModel fills 4 to 7 and aNormalMatrix 8 to 10, which
    // leaves 11 as the next free one.
    glBindAttribLocation(program, 8, "aNormalMatrix");
    glBindAttribLocation(program, 11, "aTint");
    glBindAttribLocation(program, 12, "aEmission");
    glBindAttribLocation(program, 13, "aParams");
    glBindAttribLocation(program, 14, "aTangent");
    // Slot bindings take effect at link time, so they must come before it. Names a program lacks,
    // such as aNormal in the shadow shader, are ignored.
    glLinkProgram(program);
    // Just marks them for deletion: GL keeps attached shaders until the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "Shader '" + name_ + "': program does not link: " + infoLog(program, true);
        glDeleteProgram(program);
        Log::Error(error);
        return false;
    }
    program_ = program;
    return true;
}

void GlShader::Use() const { glUseProgram(program_); }

int GlShader::Location(const char* uniform) const {
    if (!program_) return -1;
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, uniform);
    // A result of -1 is stored too, so a missing uniform asks the driver once per program.
    locations_.emplace(uniform, loc);
    return loc;
}

void GlShader::Set(Uniform u, int v) { glUniform1i(u.location, v); }
void GlShader::Set(Uniform u, float v) { glUniform1f(u.location, v); }
void GlShader::Set(Uniform u, const Vector2& v) { glUniform2f(u.location, v.x, v.y); }
void GlShader::Set(Uniform u, const Vector3& v) { glUniform3f(u.location, v.x, v.y, v.z); }
void GlShader::Set(Uniform u, const Vector4& v) { glUniform4f(u.location, v.x, v.y, v.z, v.w); }
// Sends four components, so the uniform must be a vec4; a vec3 such as uFogColor needs the Vector3
// overload.
void GlShader::Set(Uniform u, const Color& c) { glUniform4f(u.location, c.r, c.g, c.b, c.a); }
void GlShader::Set(Uniform u, const Matrix4x4& m) {
    // Sent without transposing, so the matrix must be stored column by column.
    glUniformMatrix4fv(u.location, 1, GL_FALSE, m.m);
}
void GlShader::SetArray(Uniform u, const Vector4* values, int count) {
    // Reads count * 4 floats in a row from the first x, which relies on Vector4 being four packed
    // floats: 8 lights read 32. The check keeps values[0] untouched for an empty array.
    if (count > 0) glUniform4fv(u.location, count, &values[0].x);
}

void GlShader::Set(const char* u, int v) const { Set(Find(u), v); }
void GlShader::Set(const char* u, float v) const { Set(Find(u), v); }
void GlShader::Set(const char* u, const Vector2& v) const { Set(Find(u), v); }
void GlShader::Set(const char* u, const Vector3& v) const { Set(Find(u), v); }
void GlShader::Set(const char* u, const Vector4& v) const { Set(Find(u), v); }
void GlShader::Set(const char* u, const Color& c) const { Set(Find(u), c); }
void GlShader::Set(const char* u, const Matrix4x4& m) const { Set(Find(u), m); }
void GlShader::SetArray(const char* u, const Vector4* values, int count) const {
    SetArray(Find(u), values, count);
}

} // namespace engine::gl

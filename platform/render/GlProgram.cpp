/*
 * Turns GLSL source into linked programs and feeds their uniforms. build() gives each stage a
 * version header for desktop GL or GLES, compiles both, fixes the attribute locations and links;
 * readUniforms() then records the active uniforms in a table that setUniform() searches by name. A
 * failure at any stage releases the GL objects made so far and leaves a message in the caller's
 * string. The last projection matrix is remembered per program, which works because GL keeps
 * uniform values in the program object even while another one is in use.
 */
#include "platform/render/GlProgram.h"

#include <algorithm>
#include <cstring>

namespace tess {
namespace {

const char* kDefaultVertex = R"(
in vec2 a_pos;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  gl_Position = u_proj * vec4(a_pos, 0.0, 1.0);
}
)";

// Needs no per-corner data: gl_VertexID 0, 1, 2, 3 gives corners (0,0), (1,0), (0,1), (1,1), the
// order a triangle strip needs for a quad. The corner picks between the two ends of u_uv and
// scales the width and height in u_quad.
const char* kInstancedVertex = R"(
in vec2 a_pos;
in vec4 a_color;
uniform mat4 u_proj;
uniform vec4 u_quad;
uniform vec4 u_uv;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  v_uv = mix(u_uv.xy, u_uv.zw, corner);
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  gl_Position = u_proj * vec4(a_pos + u_quad.xy + corner * u_quad.zw, 0.0, 1.0);
}
)";

const char* kDefaultFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
  o_color = texture(u_tex, v_uv) * v_color;
}
)";

// The source with its own #version line (if any) dropped and ours put in front.
std::string withVersion(const std::string& src, bool es, bool fragment) {
  size_t start = src.find_first_not_of(" \t\r\n");
  std::string body = src;
  // A version line is recognised only when nothing but whitespace stands before it. If it has no
  // newline after it, the body becomes empty.
  if (start != std::string::npos && src.compare(start, 8, "#version") == 0) {
    size_t eol = src.find('\n', start);
    body = eol == std::string::npos ? std::string() : src.substr(eol + 1);
  }
  std::string head = es ? "#version 300 es\n" : "#version 330 core\n";
  if (es) head += fragment ? "precision mediump float;\n" : "precision highp float;\n";
  // GLSL wants #version ahead of everything else, so it leads; #line makes compiler messages count
  // from the body rather than from the added header.
  return head + "#line 1\n" + body;
}

GLuint compile(GLenum kind, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the terminator and may be 0, so at least one byte is kept.
    // Appending through c_str() below drops the trailing zeros.
    std::string log(size_t(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::build(const std::string& vertex, const std::string& fragment, bool es,
                                            std::string& error) {
  if (fragment.empty()) {
    error = "no fragment source";
    return nullptr;
  }
  GLuint vs = compile(GL_VERTEX_SHADER, withVersion(vertex.empty() ? kDefaultVertex : vertex, es, false), error);
  if (!vs) return nullptr;
  GLuint fs = compile(GL_FRAGMENT_SHADER, withVersion(fragment, es, true), error);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  // Locations take effect at the next link, so they must be bound before it. A name the program
  // lacks, such as a_uv in the instanced one, does no harm.
  glBindAttribLocation(prog, kPos, "a_pos");
  glBindAttribLocation(prog, kUv, "a_uv");
  glBindAttribLocation(prog, kColor, "a_color");
  glLinkProgram(prog);
  // The linked program no longer needs its shaders; once detached, they are freed by the deletes
  // at once instead of living as long as the program.
  glDetachShader(prog, vs);
  glDetachShader(prog, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
    std::string log(size_t(std::max(len, 1)), '\0');
    glGetProgramInfoLog(prog, len, nullptr, log.data());
    error = std::string("link: ") + log.c_str();
    glDeleteProgram(prog);
    return nullptr;
  }
  std::unique_ptr<GlProgram> p(new GlProgram());
  p->id_ = prog;
  p->readUniforms();
  return p;
}

std::unique_ptr<GlProgram> GlProgram::buildDefault(bool es, std::string& error) {
  return build(kDefaultVertex, kDefaultFragment, es, error);
}

std::unique_ptr<GlProgram> GlProgram::buildInstanced(bool es, std::string& error) {
  return build(kInstancedVertex, kDefaultFragment, es, error);
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

void GlProgram::readUniforms() {
  GLint count = 0;
  glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
  char name[256];
  // The sampler assignment below acts on the program in use. This one stays in use afterwards, so
  // callers select their own before drawing.
  glUseProgram(id_);
  for (GLint i = 0; i < count; ++i) {
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id_, GLuint(i), sizeof name, &len, &size, &type, name);
    Uniform u;
    u.name.assign(name, size_t(len));
    // GL reports an array as "name[0]"; the suffix is cut so that callers can use the plain name.
    // The location is still looked up with the reported name.
    if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "[0]") == 0) u.name.resize(u.name.size() - 3);
    u.location = glGetUniformLocation(id_, name);
    u.type = type;
    u.size = size;
    if (u.name == "u_proj") proj_ = u.location;
    // Texture unit 0 is the one the renderer binds its textures to.
    if (u.name == "u_tex") glUniform1i(u.location, 0);
    uniforms_.push_back(std::move(u));
  }
}

void GlProgram::setProjection(const float m[16]) {
  if (proj_ < 0) return;
  // Compares against this program's own last upload, so switching programs does not make the
  // remembered matrix stale.
  if (projValid_ && std::memcmp(projSet_, m, sizeof projSet_) == 0) return;
  std::memcpy(projSet_, m, sizeof projSet_);
  projValid_ = true;
  glUniformMatrix4fv(proj_, 1, GL_FALSE, m);
}

bool GlProgram::setUniform(const std::string& name, const float* values, int count) {
  if (!values || count <= 0) return false;
  for (const Uniform& u : uniforms_) {
    if (u.name != name) continue;
    // Other types, u_proj's mat4 among them, give 0 and are refused, so the remembered projection
    // cannot be changed behind setProjection()'s back.
    int per = u.type == GL_FLOAT ? 1 : u.type == GL_FLOAT_VEC2 ? 2 : u.type == GL_FLOAT_VEC3 ? 3
              : u.type == GL_FLOAT_VEC4 ? 4 : 0;
    if (per == 0) return false;
    // count is in floats, not elements. Seven floats for a vec2[4] give min(7 / 2, 4) = 3 elements
    // and the seventh is ignored; fewer floats than one element give 0 and fail.
    GLsizei n = std::min(GLsizei(count / per), GLsizei(u.size));
    if (n <= 0) return false;
    switch (per) {
      case 1: glUniform1fv(u.location, n, values); break;
      case 2: glUniform2fv(u.location, n, values); break;
      case 3: glUniform3fv(u.location, n, values); break;
      default: glUniform4fv(u.location, n, values); break;
    }
    return true;
  }
  return false;
}

}  // namespace tess

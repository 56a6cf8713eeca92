#pragma once
// One linked GLSL program of the renderer with its uniform table. Sources are written in the
// subset shared by GLSL 3.30 core and GLSL ES 3.00; the version line is put on here.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace tess {

/// A compiled and linked program following the renderer's attribute and uniform contract.
class GlProgram {
 public:
  /// Vertex input locations, bound before linking so one vertex layout serves every program.
  static constexpr GLuint kPos = 0, kUv = 1, kColor = 2;

  /// Compiles and links; nullptr with the compiler's or linker's message in `error`.
  /// An empty vertex source takes the default vertex stage.
  static std::unique_ptr<GlProgram> build(const std::string& vertex, const std::string& fragment, bool es,
                                          std::string& error);
  /// The renderer's own program: texture times premultiplied vertex colour.
  static std::unique_ptr<GlProgram> buildDefault(bool es, std::string& error);
  /// The default program for instanced quads: each instance gives a_pos (the point) and
  /// a_color; u_quad (left, top, width, height around the point) and u_uv (u0, v0, u1, v1)
  /// place the four corners of a triangle strip.
  static std::unique_ptr<GlProgram> buildInstanced(bool es, std::string& error);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return id_; }
  /// Sets u_proj; the program must be in use. Skipped when the same matrix is already set.
  void setProjection(const float m[16]);
  /// Sets a float uniform by its declared type (float, vec2-4, or float arrays); the program
  /// must be in use. False when the name is unknown or the type is not a float type.
  bool setUniform(const std::string& name, const float* values, int count);

 private:
  struct Uniform {
    std::string name;  // without a trailing "[0]"
    GLint location = -1;
    GLenum type = 0;
    GLint size = 1;
  };
  GlProgram() = default;
  void readUniforms();

  GLuint id_ = 0;
  GLint proj_ = -1;
  float projSet_[16] = {};
  bool projValid_ = false;
  std::vector<Uniform> uniforms_;
};

}  // namespace tess

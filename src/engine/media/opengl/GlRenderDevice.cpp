/*
 * Draws vertex arrays with one shader program, one vertex array and one streamed buffer, which the
 * constructor makes and leaves bound for the draws that follow. Factor, stage operations and
 * blending go straight into GL state, while transforms are stored and multiplied together in draw.
 * Handle 0 stands for a 1x1 white texture, so the shader has something to sample without a
 * picture. Creating, updating or refiltering textures disturbs the binding, so those methods end
 * by binding the current texture again. The context of the constructor must still be current for
 * later GL calls, destruction included.
 */
#include "engine/media/opengl/GlRenderDevice.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/StringUtil.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

namespace {

// The pixel offset is multiplied by w because GL divides by w after the shader; the shift on
// screen is then the same at any depth. A depth of 0 becomes -w and a depth of w stays w, the two
// ends of GL's range.
const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform mat4 transform;
uniform vec2 pixelOffset;
out vec2 textureUV;
out vec4 vertexColor;
void main()
{
    vec4 p = transform * vec4(position, 1.0);
    // Depth runs from 0 to w in the engine's projections, from -w to w here.
    p.z = 2.0 * p.z - p.w;
    p.xy += pixelOffset * p.w;
    gl_Position = p;
    textureUV = uv;
    vertexColor = color;
}
)";

// The operation numbers are those of opNumber, with 0 falling through to texel times factor.
// Colour and alpha are combined separately, so each can use its own operation. A fragment whose
// alpha is below half a step of 8 bits is discarded.
const char* FRAGMENT_SHADER = R"(#version 330 core
in vec2 textureUV;
in vec4 vertexColor;
uniform sampler2D image;
uniform vec4 factor;
uniform int colorOp;
uniform int alphaOp;
out vec4 result;
vec4 combine(int op, vec4 texel)
{
    if (op == 1)
        return texel;
    if (op == 2)
        return factor;
    if (op == 3)
        return texel * vertexColor;
    return texel * factor;
}
void main()
{
    vec4 texel = texture(image, textureUV);
    vec4 c = vec4(combine(colorOp, texel).rgb, combine(alphaOp, texel).a);
    if (c.a * 255.0 < 0.5)
        discard;
    result = c;
}
)";

// The caller owns the shader object returned and deletes it after linking.
unsigned compileShader(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        OXA_FATAL(u"Shader compilation failed: %s", widen(log));
    }
    return shader;
}

GLenum glPrimitive(Primitive primitive)
{
    switch (primitive) {
    case Primitive::PointList: return GL_POINTS;
    case Primitive::LineList: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::TriangleList: return GL_TRIANGLES;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLE_FAN;
    }
}

// These numbers must agree with the comparisons in the fragment shader's combine.
int opNumber(StageOp op)
{
    switch (op) {
    case StageOp::Modulate: return 0;
    case StageOp::SelectTexture: return 1;
    case StageOp::SelectFactor: return 2;
    case StageOp::ModulateVertex: return 3;
    }
    return 0;
}

}  // namespace

struct GlRenderDevice::Gl {
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    // Bound in place of handle 0; it is kept out of textures, so destroyTexture cannot delete it.
    GLuint white = 0;
    GLint transform = -1;
    GLint pixelOffset = -1;
    GLint factor = -1;
    GLint colorOp = -1;
    GLint alphaOp = -1;
    // The keys are the textures made by createTexture and not yet destroyed; the value is not
    // read.
    std::unordered_map<TextureHandle, bool> textures;
};

GlRenderDevice::GlRenderDevice(int width, int height)
    : gl(std::make_unique<Gl>()), backBufferWidth(width), backBufferHeight(height)
{
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, VERTEX_SHADER);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    gl->program = glCreateProgram();
    glAttachShader(gl->program, vertex);
    glAttachShader(gl->program, fragment);
    glLinkProgram(gl->program);
    // The shaders are still attached, so GL keeps them until the program itself is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(gl->program, GL_LINK_STATUS, &linked);
    OXA_ASSERT(linked);
    // glUniform calls write to the program in use, so this comes before the first of them.
    glUseProgram(gl->program);
    gl->transform = glGetUniformLocation(gl->program, "transform");
    gl->pixelOffset = glGetUniformLocation(gl->program, "pixelOffset");
    gl->factor = glGetUniformLocation(gl->program, "factor");
    gl->colorOp = glGetUniformLocation(gl->program, "colorOp");
    gl->alphaOp = glGetUniformLocation(gl->program, "alphaOp");
    glUniform1i(glGetUniformLocation(gl->program, "image"), 0);

    glGenVertexArrays(1, &gl->vertexArray);
    glBindVertexArray(gl->vertexArray);
    glGenBuffers(1, &gl->vertexBuffer);
    // This binding stays, and draw relies on it when it fills the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RenderVertex), nullptr);
    glEnableVertexAttribArray(1);
    // GL_BGRA as the size lets the shader read red, green, blue, alpha from a 0xAARRGGBB value,
    // whose bytes lie in memory as blue, green, red, alpha on a little-endian machine. GL accepts
    // it just with normalized unsigned bytes, which turn 255 into 1.0.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(RenderVertex),
                          reinterpret_cast<const void*>(offsetof(RenderVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(RenderVertex),
                          reinterpret_cast<const void*>(offsetof(RenderVertex, u)));

    glGenTextures(1, &gl->white);
    glBindTexture(GL_TEXTURE_2D, gl->white);
    const uint32_t opaqueWhite = 0xFFFFFFFF;
    // GL_BGRA with the reversed packed type reads each pixel as a whole 0xAARRGGBB number, the
    // same layout as in the uploads and in readBackBuffer.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &opaqueWhite);
    applyFilter(gl->white);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setAlphaBlend(true);
    setStageOps(StageOp::Modulate, StageOp::Modulate);
    setTextureFactor(0xFFFFFFFF);
    setTexture(0);
    setViewport(0, 0, width, height);
}

GlRenderDevice::~GlRenderDevice()
{
    for (const auto& [texture, unused] : gl->textures)
        glDeleteTextures(1, &texture);
    glDeleteTextures(1, &gl->white);
    glDeleteBuffers(1, &gl->vertexBuffer);
    glDeleteVertexArrays(1, &gl->vertexArray);
    glDeleteProgram(gl->program);
}

// The new height takes effect at the next setViewport; the viewport set before is not moved.
void GlRenderDevice::setBackBufferSize(int width, int height)
{
    backBufferWidth = width;
    backBufferHeight = height;
}

void GlRenderDevice::applyFilter(unsigned texture) const
{
    // Leaves this texture bound, so callers bind the current one again afterwards.
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = bLinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

TextureHandle GlRenderDevice::createTexture(int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage with undefined contents; updateTexture has to fill
    // whatever will be shown.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    applyFilter(texture);
    gl->textures[texture] = true;
    setTexture(current);
    return texture;
}

void GlRenderDevice::updateTexture(TextureHandle texture, int x, int y, int width, int height,
                                   const uint32_t* pixels)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    setTexture(current);
}

void GlRenderDevice::destroyTexture(TextureHandle texture)
{
    // Handle 0, an unknown handle or one destroyed before is ignored here.
    if (gl->textures.erase(texture) == 0)
        return;
    glDeleteTextures(1, &texture);
    // GL drops a deleted texture from its binding, so the white one has to take its place.
    if (current == texture)
        setTexture(0);
}

void GlRenderDevice::setTexture(TextureHandle texture)
{
    current = texture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : gl->white);
}

void GlRenderDevice::setTransform(TransformKind kind, const Matrix& matrix)
{
    (kind == TransformKind::World ? world : kind == TransformKind::View ? view : projection) = matrix;
}

void GlRenderDevice::setTextureFactor(uint32_t argb)
{
    // 0x80FF0000 becomes red 1, green 0, blue 0 and alpha 128 / 255, about 0.5. GL takes the alpha
    // last, although it is the top byte.
    glUniform4f(gl->factor, float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
}

void GlRenderDevice::setStageOps(StageOp color, StageOp alpha)
{
    glUniform1i(gl->colorOp, opNumber(color));
    glUniform1i(gl->alphaOp, opNumber(alpha));
}

void GlRenderDevice::setAlphaBlend(bool bEnabled)
{
    if (bEnabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void GlRenderDevice::setLinearFilter(bool bLinearFilter)
{
    // Filtering is stored in each texture, so the existing ones are all rewritten; textures made
    // later take bLinear in createTexture.
    bLinear = bLinearFilter;
    applyFilter(gl->white);
    for (const auto& [texture, unused] : gl->textures)
        applyFilter(texture);
    setTexture(current);
}

void GlRenderDevice::setViewport(int x, int y, int width, int height)
{
    // GL counts y from the bottom: in a back buffer 600 high, a viewport at y = 50 with height 100
    // starts at 600 - 150 = 450.
    glViewport(x, backBufferHeight - (y + height), width, height);
    // Clip space is 2 units across, so 1 / width is half a pixel: 0.00125 for a width of 800. The
    // signs move the picture right and down, and an empty viewport gets no offset instead of a
    // division by zero.
    glUniform2f(gl->pixelOffset, width > 0 ? 1.0f / float(width) : 0.0f,
                height > 0 ? -1.0f / float(height) : 0.0f);
}

void GlRenderDevice::clear(uint32_t argb)
{
    glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                 float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
    // Clears the whole back buffer, since glClear is not limited by the viewport.
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderDevice::draw(Primitive primitive, const RenderVertex* vertices, int count)
{
    if (count <= 0)
        return;
    // Vertices are row vectors here, so world applies first and projection last.
    const Matrix combined = world * view * projection;
    // Row-major rows read as columns: the shader's matrix times a column
    // vector is the row vector times this matrix.
    glUniformMatrix4fv(gl->transform, 1, GL_FALSE, &combined.m[0][0]);
    // Gives the buffer fresh storage at each draw, so data that an earlier draw may still be
    // reading is not overwritten.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(RenderVertex) * size_t(count)), vertices, GL_STREAM_DRAW);
    glDrawArrays(glPrimitive(primitive), 0, count);
}

void GlRenderDevice::readBackBuffer(uint32_t* pixels, int width, int height)
{
    glFinish();
    // The caller's array must hold width * height pixels; four-byte pixels leave no padding
    // between rows.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    // Rows come bottom-up.
    for (int row = 0; row < height / 2; ++row) {
        // With 5 rows, rows 0 and 4 and rows 1 and 3 change places, and the middle row stays.
        uint32_t* top = pixels + size_t(row) * size_t(width);
        uint32_t* bottom = pixels + size_t(height - 1 - row) * size_t(width);
        for (int x = 0; x < width; ++x)
            std::swap(top[x], bottom[x]);
    }
}

// Only some drivers tell, each through an extension of its own, in
// kilobytes.
uint64_t GlRenderDevice::availableTextureMemory()
{
    // The ATI query writes four numbers, the first being the total free memory, so the array must
    // have room for them all.
    GLint kilobytes[4] = {};
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
        glGetIntegerv(GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX, kilobytes);
    else if (epoxy_has_gl_extension("GL_ATI_meminfo"))
        glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, kilobytes);
    // Without either extension the answer is 0, and a negative number counts as 0 too. Widening
    // before the multiplication keeps 4194304 kilobytes, 4 GiB, from overflowing 32 bits.
    return uint64_t(std::max(kilobytes[0], 0)) * 1024;
}

int GlRenderDevice::validate(std::u16string& detail)
{
    // GL validates the program against the state set at this moment, so the answer can differ
    // between calls.
    glValidateProgram(gl->program);
    GLint valid = GL_FALSE;
    glGetProgramiv(gl->program, GL_VALIDATE_STATUS, &valid);
    char log[1024] = {};
    glGetProgramInfoLog(gl->program, sizeof log, nullptr, log);
    // The driver's log comes first; an empty one is replaced by the bare status, so detail has
    // text in both cases.
    detail = log[0] ? widen(log) : valid ? u"GL_VALIDATE_STATUS true" : u"GL_VALIDATE_STATUS false";
    while (!detail.empty() && (detail.back() == u'\n' || detail.back() == u' '))
        detail.pop_back();
    return valid ? 1 : 0;
}

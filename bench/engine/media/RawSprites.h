#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

// The least an OpenGL 3.3 program does to draw many sprites: one shader that
// multiplies the texture by the vertex colour, one vertex buffer refilled each
// frame, and one draw call for every sprite, all of one texture. It shares the
// engine's context, so it keeps the engine's bindings out of its way.
class RawSprites {
public:
    struct Vertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };

    // A texture of `width` x `height` texels; the window's size gives the
    // projection.
    RawSprites(const std::vector<uint32_t>& texels, int width, int height, int windowWidth, int windowHeight)
    {
        const GLuint vertex = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        scale = glGetUniformLocation(program, "scale");

        Bindings saved;
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        saved.restore();
        halfWidth = float(windowWidth) / 2;
        halfHeight = float(windowHeight) / 2;
    }

    ~RawSprites()
    {
        glDeleteTextures(1, &texture);
        glDeleteBuffers(1, &buffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
    }

    RawSprites(const RawSprites&) = delete;
    RawSprites& operator=(const RawSprites&) = delete;

    // The vertices of this frame, six a sprite, filled by the caller.
    std::vector<Vertex> vertices;

    // Draws the vertices in one call and waits until they are drawn.
    void draw()
    {
        glUseProgram(program);
        glUniform2f(scale, 1 / halfWidth, 1 / halfHeight);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        uint32_t pixel = 0;
        glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
        last = pixel;
    }

    // What the engine's device had bound, put back after a raw frame.
    class Bindings {
    public:
        Bindings()
        {
            glGetIntegerv(GL_CURRENT_PROGRAM, &program);
            glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
            glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
            blend = glIsEnabled(GL_BLEND);
        }

        void restore() const
        {
            glUseProgram(GLuint(program));
            glBindVertexArray(GLuint(vertexArray));
            glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
            glBindTexture(GL_TEXTURE_2D, GLuint(texture));
            if (blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }

    private:
        GLint program = 0;
        GLint vertexArray = 0;
        GLint buffer = 0;
        GLint texture = 0;
        GLboolean blend = GL_FALSE;
    };

    uint32_t last = 0;

private:
    static constexpr const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 scale;
out vec2 textureUV;
out vec4 vertexColor;
void main()
{
    gl_Position = vec4(position.xy * scale, 0.0, 1.0);
    textureUV = uv;
    vertexColor = color;
}
)";

    static constexpr const char* FRAGMENT_SHADER = R"(#version 330 core
in vec2 textureUV;
in vec4 vertexColor;
uniform sampler2D image;
out vec4 result;
void main()
{
    result = texture(image, textureUV) * vertexColor;
}
)";

    static GLuint compile(GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    GLuint texture = 0;
    GLint scale = -1;
    float halfWidth = 1;
    float halfHeight = 1;
};

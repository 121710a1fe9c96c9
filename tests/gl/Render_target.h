/*
 * Makes a framebuffer of an RGBA8 colour texture and a 24-bit depth renderbuffer and leaves it
 * bound to GL_FRAMEBUFFER, so later draws land in it until something else is bound. pixel, pixels
 * and is_black read it back through the read framebuffer binding, and the destructor binds the
 * default framebuffer before deleting all three objects.
 */
#ifndef TESTS_GL_RENDER_TARGET_H
#define TESTS_GL_RENDER_TARGET_H

#include <QOpenGLFunctions_3_3_Compatibility>

#include <array>
#include <vector>

// A small RGBA8 colour target with depth, bound and cleared to black while it
// lives; the viewport covers it.
class Render_target
{
public:
    Render_target(QOpenGLFunctions_3_3_Compatibility& f, int size) : Render_target(f, size, size) {}
    Render_target(QOpenGLFunctions_3_3_Compatibility& f, int width, int height) : _f(f), _width(width), _height(height)
    {
        _f.glGenTextures(1, &_texture);
        _f.glBindTexture(GL_TEXTURE_2D, _texture);
        // Null data leaves the texture's contents undefined until the clear below.
        _f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        _f.glBindTexture(GL_TEXTURE_2D, 0);
        _f.glGenRenderbuffers(1, &_depth);
        _f.glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        _f.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        _f.glGenFramebuffers(1, &_framebuffer);
        _f.glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        _f.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
        _f.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        _f.glViewport(0, 0, width, height);
        _f.glClearColor(0.f, 0.f, 0.f, 1.f);
        _f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    ~Render_target()
    {
        _f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        _f.glDeleteFramebuffers(1, &_framebuffer);
        _f.glDeleteRenderbuffers(1, &_depth);
        _f.glDeleteTextures(1, &_texture);
    }

    // Checks whatever is bound to GL_FRAMEBUFFER, which is this target only while nothing else has
    // been bound since.
    bool complete() const { return _f.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
    int width() const { return _width; }
    int height() const { return _height; }

    // Pixel (x, y) from the bottom-left as r, g, b, a bytes.
    std::array<unsigned char, 4> pixel(int x, int y) const
    {
        // Bound again on each read, so it reads from here even when another read framebuffer was
        // bound since.
        _f.glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
        std::array<unsigned char, 4> rgba{};
        _f.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    std::vector<unsigned char> pixels() const
    {
        _f.glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
        // Four bytes for each pixel, with the rows from the bottom up.
        std::vector<unsigned char> all(size_t(_width) * _height * 4);
        _f.glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        return all;
    }

    bool is_black() const
    {
        std::vector<unsigned char> const all = pixels();
        for (size_t i = 0; i < all.size(); ++i)
            if (i % 4 != 3 && all[i] != 0) return false;
        return true;
    }

    // A copy would delete the same GL objects twice.
    Render_target(Render_target const&) = delete;
    Render_target& operator=(Render_target const&) = delete;

private:
    QOpenGLFunctions_3_3_Compatibility& _f;
    int _width;
    int _height;
    GLuint _texture = 0;
    GLuint _depth = 0;
    GLuint _framebuffer = 0;
};

#endif

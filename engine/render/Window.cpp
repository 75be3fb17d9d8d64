/*
 * Opens an SDL window with an OpenGL 3.3 core context, visible or offscreen, and gives the
 * renderer a frame buffer of its own to draw into. A frame goes through BeginFrame, the drawing
 * and then Present, which copies that buffer to a visible window. ReadPixels reads the same
 * buffer, so it works with or without a Present. PumpEvents drains SDL's queue into the input
 * objects and the returned flags, and records a new size that the next BeginFrame applies to the
 * buffer.
 */
#include "engine/render/Window.h"

#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderError.h"
#include "engine/render/WindowInput.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

// Owns the SDL and GL objects. Handles start as null or 0, so the destructor can tell how far
// Start got before it threw.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    int width = 0, height = 0;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    // The size the render buffers were last allocated at; it can lag behind width and height until
    // EnsureFramebuffer runs.
    int fboWidth = 0, fboHeight = 0;
    std::unique_ptr<GraphicsDevice> device;

    // On a high-DPI display the drawable is larger than the window: 800x600 at scale 2 gives
    // 1600x1200. The window size stands in when SDL reports no drawable area.
    void UpdateSize() {
        SDL_GL_GetDrawableSize(window, &width, &height);
        if (width <= 0 || height <= 0) SDL_GetWindowSize(window, &width, &height);
        Screen::SetSize(width, height);
    }

    // Cheap enough to run each frame, as it returns at once while the size is unchanged. After a
    // resize the same GL names get new storage, so the old picture is lost and the frame must be
    // drawn again.
    void EnsureFramebuffer() {
        if (fbo && fboWidth == width && fboHeight == height) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorRb);
            glGenRenderbuffers(1, &depthRb);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw RenderError("The frame buffer could not be created.");
        // Recorded only after the completeness check, so a failed attempt is made again on the
        // next call.
        fboWidth = width, fboHeight = height;
    }

    // Goes in reverse order of creation: the device and GL objects need the context, and the
    // context needs the window. SDL counts subsystem starts, so the quit balances the one in Start
    // and leaves video running for other open windows.
    ~Impl() {
        if (context) {
            device.reset();
            if (fbo) {
                glDeleteFramebuffers(1, &fbo);
                glDeleteRenderbuffers(1, &colorRb);
                glDeleteRenderbuffers(1, &depthRb);
            }
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// What the video system and the GL driver loaded stays loaded to the end of the process. Unloading
// it when the last window closes buys nothing, and it takes the driver's own tables with it, so a
// sanitized build's leak check reported the driver's allocations as lost in every run that drew.
void KeepGraphicsLibrariesLoaded() {
    // Collects the names of all shared objects in the process, not just the graphics ones. Entries
    // with an empty name, such as the main program, are skipped. The strings belong to the loader,
    // so they are used right after the walk.
    std::vector<const char*> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::vector<const char*>*>(out)->push_back(info->dlpi_name);
            // Zero continues the walk; any other value would end it at the first library.
            return 0;
        },
        &loaded);
    // Opened again only to be marked never to unload; the handles are not needed.
    for (const char* name : loaded)
        dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// Throws RenderError at the first step that fails. Once impl exists, its destructor undoes
// whatever was made so far, including the start of the video subsystem.
std::unique_ptr<Window::Impl> Start(const WindowOptions& o, bool offscreen) {
    // Offscreen surfaces always use the EGL driver with no display, whatever the desktop is.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw RenderError(std::string("The video system could not start: ") + SDL_GetError());
    auto impl = std::make_unique<Window::Impl>();
    impl->offscreen = offscreen;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.resizable && !offscreen) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                    o.height, flags);
    if (!impl->window) throw RenderError(std::string("The window could not be created: ") + SDL_GetError());
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context)
        throw RenderError(std::string("The OpenGL 3.3 context could not be created: ") + SDL_GetError());
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Comes after the context is made, because the driver's libraries are loaded by then.
    KeepGraphicsLibrariesLoaded();
    if (!offscreen) SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    if (offscreen)
        impl->width = o.width, impl->height = o.height, Screen::SetSize(o.width, o.height);
    else
        impl->UpdateSize();
    // Needs the context made current above. EnsureFramebuffer in turn needs the width and height
    // just set.
    impl->device = std::make_unique<GraphicsDevice>();
    impl->EnsureFramebuffer();
    return impl;
}

} // namespace

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Window::Window() = default;
Window::~Window() = default;

// Looks only at environment variables and starts nothing, so Open can still throw after a true
// result. A driver of "offscreen" or "dummy" overrules a display that is set, and an empty display
// variable counts as unset.
bool Window::DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    std::unique_ptr<Window> w(new Window());
    w->_impl = Start(options, false);
    return w;
}

std::unique_ptr<Window> Window::OpenOffscreen(int width, int height) {
    WindowOptions o;
    o.width = width, o.height = height, o.resizable = false, o.vsync = false;
    std::unique_ptr<Window> w(new Window());
    w->_impl = Start(o, true);
    return w;
}

bool Window::Offscreen() const {
    return _impl->offscreen;
}
int Window::Width() const {
    return _impl->width;
}
int Window::Height() const {
    return _impl->height;
}
GraphicsDevice& Window::Device() {
    return *_impl->device;
}

// A resize only changes numbers until this point; the storage is replaced here, before the frame's
// drawing, and not halfway through it.
void Window::BeginFrame() {
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
    _impl->EnsureFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, _impl->fbo);
}

void Window::Present() {
    if (_impl->offscreen) {
        // There is no window to swap, so this waits until GL has carried out the frame's commands.
        glFinish();
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _impl->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A scissor left on by earlier drawing would cut the blit as well.
    glDisable(GL_SCISSOR_TEST);
    // The two sizes differ when a resize arrived after BeginFrame; the finished picture is then
    // stretched to the new size for that one frame.
    glBlitFramebuffer(0, 0, _impl->fboWidth, _impl->fboHeight, 0, 0, _impl->width, _impl->height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(_impl->window);
    // Bound again so that later GL calls go to the frame buffer and not to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, _impl->fbo);
}

Image Window::ReadPixels() const {
    // Takes the buffer's own size, since the window may have been resized after the frame was
    // drawn.
    Image image(_impl->fboWidth, _impl->fboHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _impl->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rows(image.Bytes().size());
    glReadPixels(0, 0, image.Width(), image.Height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL returns the bottom row first, while the image is filled from the top: with a height of 3,
    // image row 0 comes from row 2 of the read data.
    size_t row = size_t(image.Width()) * 4;
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(&image.Bytes()[size_t(y) * row], &rows[size_t(image.Height() - 1 - y) * row], row);
    return image;
}

void Window::SetVSync(bool on) {
    if (!_impl->offscreen) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

namespace {
// SDL's keycodes are the characters for printable keys, like ours; the rest are mapped by name.
KeyCode ToKeyCode(SDL_Keycode sym) {
    // The value is kept as it is: SDLK_a is 97 and becomes key code 97.
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9) || sym == SDLK_SPACE ||
        sym == SDLK_RETURN || sym == SDLK_ESCAPE || sym == SDLK_BACKSPACE || sym == SDLK_TAB ||
        sym == SDLK_DELETE || sym == SDLK_BACKQUOTE)
        return static_cast<KeyCode>(sym);
    switch (sym) {
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        break;
    }
    // Relies on both enums numbering F1 to F12 in a row, so F5 is F1 + 4.
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    // PumpEvents doesn't pass None on to InputState, though the scancode still reaches the input
    // object.
    return KeyCode::None;
}
} // namespace

// Handles everything queued and merges it into one result: focus lost and then regained within a
// call reports focusChanged with focused true.
WindowEvents Window::PumpEvents(WindowInput& input) {
    WindowEvents out;
    SDL_Event e;
    float h = float(_impl->height);
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.focusChanged = true, out.focused = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.focusChanged = true, out.focused = false;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                out.minimizedChanged = true, out.minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                out.minimizedChanged = true, out.minimized = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Updates h as well, so that events later in the same queue are flipped with the
                // new height.
                if (!_impl->offscreen) _impl->UpdateSize(), h = float(_impl->height);
                out.resized = true;
                break;
            default:
                break;
            }
            break;
        // Touches also arrive as synthetic mouse events; the mouse pointer takes only real ones.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.MouseMove({float(e.motion.x), h - float(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                // Moves first, so the press or release lands at its own position even without a
                // motion event before it.
                input.MouseMove({float(e.button.x), h - float(e.button.y)});
                input.MouseButton(e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEWHEEL:
            // Added up, because several wheel events can arrive in one call.
            input.scrollDelta += float(e.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            // SDL gives finger positions as fractions of the window with y downward; at a height
            // of 960, a y of 0.25 becomes 0.75 * 960 = 720 from the bottom.
            input.Touch(int(e.tfinger.fingerId), e.type == SDL_FINGERDOWN,
                        {e.tfinger.x * float(_impl->width), (1.0f - e.tfinger.y) * h});
            break;
        case SDL_FINGERMOTION:
            input.TouchMove(int(e.tfinger.fingerId),
                            {e.tfinger.x * float(_impl->width), (1.0f - e.tfinger.y) * h});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeats; skipping them makes one press a single change.
            if (!e.key.repeat) {
                // The scancode names the physical key, while the keycode below follows the
                // keyboard layout.
                input.KeyChange(int(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
                if (KeyCode key = ToKeyCode(e.key.keysym.sym); key != KeyCode::None)
                    InputState::PushKey(key, e.type == SDL_KEYDOWN);
            }
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace engine

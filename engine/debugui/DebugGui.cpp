/*
 * Runs one Dear ImGui pass per Render call and offers two controls, a button and a text box, that
 * work only inside that pass. Render feeds ImGui the engine's pointer and window size, raises the
 * shared GUI event, then draws what the handlers submitted. The event, the pass flag and the
 * window counter are file-wide, so the static controls need no DebugGui instance. Each control
 * opens a window of its own through BeginPlaced and must close it with ImGui::End.
 */
#include "engine/debugui/DebugGui.h"

#include "engine/core/EngineLocal.h"
#include "engine/platform/InputState.h"
#include "engine/render/RenderError.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <string>

namespace engine {

namespace {
EngineLocal<Event<>> guiEvent;
// True only while handlers run; the controls return at once when it is false, since no ImGui frame
// is open for them then.
bool inPass = false;
int windowCounter = 0;
// ImGui's own font is drawn at this size; larger texts scale it.
constexpr float BASE_FONT = 13.0f;

// Each control sits in its own borderless window so it can be placed anywhere on the screen.
bool BeginPlaced(const Rect& rect, int fontSize, bool background) {
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                             ImGuiWindowFlags_NoNav;
    if (!background) flags |= ImGuiWindowFlags_NoBackground;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // ImGui tells windows apart by name, so the counter gives each control its own, and "##" marks
    // the text as an ID. The number follows call order, so a control keeps its identity between
    // frames only while the calls before it stay the same in number.
    const std::string id = "##debug" + std::to_string(windowCounter++);
    const bool open = ImGui::Begin(id.c_str(), nullptr, flags);
    ImGui::PopStyleVar();
    // For example, a font size of 26 gives a scale of 2; zero or a negative size keeps the normal
    // scale.
    ImGui::SetWindowFontScale(fontSize > 0 ? float(fontSize) / BASE_FONT : 1.0f);
    return open;
}
} // namespace

struct DebugGui::Impl {
    Window& window;
    ImGuiContext* context = nullptr;
};

DebugGui::DebugGui(Window& window) : _impl(std::make_unique<Impl>(Impl{window})) {
    IMGUI_CHECKVERSION();
    _impl->context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the player's game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui::DestroyContext(_impl->context);
        throw RenderError("The debug GUI could not start on this GL context");
    }
}

DebugGui::~DebugGui() {
    // The shutdown calls act on the current context, so this one is selected first and destroyed
    // last.
    ImGui::SetCurrentContext(_impl->context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_impl->context);
}

Event<>& DebugGui::onGui() {
    return guiEvent.Get();
}

bool DebugGui::InPass() {
    return inPass;
}

void DebugGui::Render() {
    ImGui::SetCurrentContext(_impl->context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The engine's pointer (mouse or first touch) and the frame's size, so a touch screen and
    // the offscreen surface work like the desktop window.
    ImGuiIO& io = ImGui::GetIO();
    // These values must be set after the backends' NewFrame calls, which write their own, and
    // before ImGui::NewFrame, which reads them.
    const float width = float(_impl->window.Width()), height = float(_impl->window.Height());
    io.DisplaySize = ImVec2(width, height);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    const Vector2 pointer = InputState::PointerPosition();
    // Flips y to ImGui's top-left origin: with a height of 720, a pointer y of 700 becomes 20.
    io.MousePos = ImVec2(pointer.x, height - pointer.y);
    io.MouseDown[0] = InputState::PointerHeld() || InputState::PointerDown();
    ImGui::NewFrame();
    // Restarting at zero lets the same sequence of controls get the same window names each frame.
    windowCounter = 0;
    inPass = true;
    try {
        guiEvent.Get().Invoke();
    } catch (...) {
        // A throwing handler must not leave the flag set or the ImGui frame open, or the next
        // Render would start in a bad state. Nothing is drawn for this pass.
        inPass = false;
        ImGui::EndFrame();
        throw;
    }
    inPass = false;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool DebugGui::Button(const Rect& rect, std::string_view label, int fontSize) {
    if (!inPass) return false;
    bool pressed = false;
    if (BeginPlaced(rect, fontSize, false)) {
        const std::string text(label);
        pressed = ImGui::Button(text.c_str(), ImVec2(rect.width, rect.height));
    }
    // ImGui requires End for every Begin, even when Begin returned false.
    ImGui::End();
    return pressed;
}

void DebugGui::Box(const Rect& rect, std::string_view text, int fontSize) {
    if (!inPass) return;
    if (BeginPlaced(rect, fontSize, true)) {
        const std::string shown(text);
        const ImVec2 size = ImGui::CalcTextSize(shown.c_str());
        // Centres the text by halving the space left over; text larger than the box gets a
        // negative offset and overhangs evenly.
        ImGui::SetCursorPos(ImVec2((rect.width - size.x) * 0.5f, (rect.height - size.y) * 0.5f));
        ImGui::TextUnformatted(shown.c_str());
    }
    ImGui::End();
}

} // namespace engine

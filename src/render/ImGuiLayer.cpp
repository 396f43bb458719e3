/*
 * Hosts Dear ImGui on an SDL window and its GL context, from setup to teardown. Events pass
 * through ProcessEvent, which reports whether ImGui claims them, and Draw runs one ImGui frame
 * around the stored panel callbacks.
 */
#include "render/ImGuiLayer.h"

#include "render/Gl.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace cf {

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_GLContext context) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Panel positions are not worth a file in the player's working directory.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init(gl::GlslVersion());
}

ImGuiLayer::~ImGuiLayer() {
    // Reverse of the constructor's order: the backends shut down while the ImGui context they use
    // still exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::AddPanel(std::function<void()> draw) {
    panels.push_back(std::move(draw));
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Without panels Draw starts no ImGui frame, so the capture flags would go stale; the event is
    // left to the game.
    if (panels.empty()) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiLayer::Draw() {
    // Reset ahead of the early return, so drawCalls() gives 0 for a frame without panels.
    calls = 0;
    if (panels.empty()) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    for (auto& panel : panels)
        panel();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i)
        calls += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace cf

#pragma once

#include <functional>
#include <vector>

#include <SDL.h>

namespace cf {

// Dear ImGui over the game, for the developer panel and debug overlays. Panels are added as
// callbacks that issue ImGui calls; they run once per drawn frame, after the game's own UI.
class ImGuiLayer {
public:
    ImGuiLayer(SDL_Window* window, SDL_GLContext context);
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
    ~ImGuiLayer();

    void AddPanel(std::function<void()> draw);
    // Feeds ImGui; returns true when ImGui takes the event (a click on a panel), so the game
    // must not see it as well.
    bool ProcessEvent(const SDL_Event& event);
    // Runs the panels and draws them; with no panel added this costs nothing.
    void Draw();
    // Draw calls issued by the last Draw.
    int drawCalls() const { return calls; }

private:
    std::vector<std::function<void()>> panels;
    int calls = 0;
};

}  // namespace cf

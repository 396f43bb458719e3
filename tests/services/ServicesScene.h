#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "services/Analytics.h"
#include "services/AnalyticsRecorder.h"

namespace cf {

// The real game scene on fresh saves, run in headless 1/60 s frames and worked through its
// controls as the runner's `press` and `slide` do. Saved values a test wants at start-up are set
// before Build.
class ServicesScene : public testing::Test {
protected:
    ServicesScene() {
        Data::Reset();
        Analytics::Reset();
        scene.system<Input>().SetScreenSize(540, 960);
    }

    Game& Build() {
        game = &GameScene::Build(scene);
        return *game;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene.Frame(1.0f / 60.0f);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const int budget = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < budget; ++i) {
            if (done()) return true;
            scene.Frame(1.0f / 60.0f);
        }
        return done();
    }

    Selectable* Control(const std::string& name) {
        return scene.system<EventSystem>().FindControl(name);
    }
    // A pointer down over the control's centre, one frame, up, one frame.
    void Press(const std::string& name) {
        Selectable* control = Control(name);
        ASSERT_NE(control, nullptr) << name << " is shown";
        Input& input = scene.system<Input>();
        input.SetPointer(PointerAction::Down, control->ScreenCenter());
        Frames(1);
        input.SetPointer(PointerAction::Up);
        Frames(1);
    }
    void Slide(const std::string& name, float value) {
        auto* slider = dynamic_cast<Slider*>(Control(name));
        ASSERT_NE(slider, nullptr) << name << " is a shown slider";
        scene.system<EventSystem>().QueueSlide(*slider, value);
        Frames(1);
    }

    const std::deque<AnalyticsRecorder::Sent>& events() const {
        return dynamic_cast<const AnalyticsRecorder&>(Analytics::sink()).events;
    }
    // The events whose identifier starts with prefix, in order.
    std::vector<AnalyticsRecorder::Sent> EventsOf(const std::string& prefix) const {
        std::vector<AnalyticsRecorder::Sent> found;
        for (const auto& sent : events())
            if (sent.id.starts_with(prefix)) found.push_back(sent);
        return found;
    }
    int Sounds(const std::string& name) {
        const auto& counts = scene.system<FeedbackLog>().sounds();
        auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }
    int Pulses() { return scene.system<FeedbackLog>().lightPulses(); }
    float scale() const { return scene.time.timeScale; }

    Scene scene{1};
    Game* game = nullptr;
};

}  // namespace cf

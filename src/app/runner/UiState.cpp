/*
 * Reads canvases, texts and feedback sources out of the scene and turns them into JSON objects
 * keyed by name. Screens and labels merge several components that share a name, while effects lay
 * the feedback log's counts over a zero for each source found in the scene.
 */
#include "app/runner/UiState.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/feedback/AudioSource.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace cf {

namespace {

// Counts by name, with every name that could be counted present from 0, so scripts can expect a
// count before the first play.
template <class T>
nlohmann::ordered_json Counts(const Scene& scene, const std::map<std::string, int>* counted) {
    // The map sorts by name, so the output order does not depend on the order in which the scene
    // returns its objects.
    std::map<std::string, int> counts;
    std::vector<T*> sources;
    scene.FindObjectsOfType(sources, true);
    for (const T* source : sources)
        counts[source->recordName()];
    // The log's number replaces the zero. A name whose source has since left the scene is added
    // here, so its count is not lost.
    if (counted)
        for (const auto& [name, count] : *counted)
            counts[name] = count;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, count] : counts)
        out[name] = count;
    return out;
}

}  // namespace

nlohmann::ordered_json UiState::Screens(const Scene& scene) {
    std::vector<Canvas*> canvases;
    scene.FindObjectsOfType(canvases, true);
    nlohmann::ordered_json screens = nlohmann::ordered_json::object();
    for (const Canvas* canvas : canvases) {
        if (canvas->screenName.empty()) continue;
        // One screen may span several canvases: it is shown when any of them is.
        const bool shown = canvas->isShown();
        auto found = screens.find(canvas->screenName);
        // A later hidden canvas never clears an earlier true, so the order of the canvases does
        // not matter.
        if (found == screens.end())
            screens[canvas->screenName] = shown;
        else if (shown)
            *found = true;
    }
    return screens;
}

nlohmann::ordered_json UiState::Labels(const Scene& scene) {
    std::vector<Text*> texts;
    scene.FindObjectsOfType(texts, true);
    nlohmann::ordered_json labels = nlohmann::ordered_json::object();
    for (const Text* text : texts) {
        const std::string& name = text->labelName;
        if (name.empty()) continue;
        // Only the first dot splits: "a.b.c" is field "b.c" of screen "a". Among dotless labels of
        // one name the first text wins; among dotted ones the last does.
        const size_t dot = name.find('.');
        if (dot == std::string::npos) {
            if (!labels.contains(name)) labels[name] = text->text();
            continue;
        }
        // A new screen starts as null and becomes an object on the first field. If a dotless label
        // already put a string under this name, indexing it by field would throw, so the text is
        // skipped.
        auto& screen = labels[name.substr(0, dot)];
        if (!screen.is_null() && !screen.is_object()) continue;  // a label without a screen
        screen[name.substr(dot + 1)] = text->text();
    }
    return labels;
}

nlohmann::ordered_json UiState::Effects(const Scene& scene) {
    // Without a log the counts fall back to zero, and the names still come from the scene.
    const FeedbackLog* log = scene.findSystem<FeedbackLog>();
    nlohmann::ordered_json effects;
    effects["sounds"] = Counts<AudioSource>(scene, log ? &log->sounds() : nullptr);
    effects["haptics"] = {{"light", log ? log->lightPulses() : 0},
                          {"medium", log ? log->mediumPulses() : 0}};
    effects["bursts"] = Counts<ParticleSystem>(scene, log ? &log->bursts() : nullptr);
    effects["kicks"] = log ? log->kicks() : 0;
    return effects;
}

}  // namespace cf

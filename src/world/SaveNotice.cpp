#include "world/SaveNotice.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/Data.h"
#include "world/L10n.h"

namespace cf {

namespace {

constexpr float longestFrame = 0.1f;

}  // namespace

void SaveNotice::Awake() {
    if (canvas) canvas->SetEnabled(false);
}

void SaveNotice::Update() {
    // Real time, so that it runs out while the game is paused too; a long frame (start-up on a
    // slow machine) counts short, so the notice is on screen for some frames whatever happens.
    movedAsideLeft -= std::min(scene().time.unscaledDeltaTime, longestFrame);
    const std::string wanted = Wanted();
    if (wanted != key) Show(wanted);
}

std::string SaveNotice::Wanted() {
    const Store& store = Data::store();
    if (store.movedAside() && !sawMovedAside) {
        sawMovedAside = true;
        movedAsideLeft = movedAsideTime;
    }
    switch (store.trouble()) {
        case StoreTrouble::DiskFull:
            return "Disk full: progress not saved";
        case StoreTrouble::CannotSave:
            return "Progress cannot be saved";
        case StoreTrouble::None:
            break;
    }
    return movedAsideLeft > 0 ? "Damaged save moved aside" : "";
}

void SaveNotice::Show(const std::string& text) {
    key = text;
    if (label) label->SetText(text.empty() ? "" : L10n::T(text));
    if (canvas) canvas->SetEnabled(!text.empty());
}

}  // namespace cf

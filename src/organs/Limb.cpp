/*
 * Plays a baked loop of rotations without storing a playback position: each segment's pose is
 * looked up from its shift plus the global frame counter. Activate relies on this, finding the
 * pose due later with the same FrameAt that OnWillRender uses.
 */
#include "organs/Limb.h"

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "flow/Game.h"

namespace cf {

void Limb::Awake() {
    if (frames < 1) return;
    // One phase for the whole chain keeps the offsets between its segments.
    const int phase = random().Range(0, frames);
    for (int& segmentShift : shifts)
        segmentShift += phase;
}

void Limb::OnWillRender() {
    if (rotations.empty()) return;
    for (size_t i = 0; i < segments.size() && i < shifts.size(); ++i)
        segments[i]->SetLocalRotation(rotations[FrameAt(shifts[i], Game::frame)]);
}

void Limb::Activate(float time) {
    // A time of 0.25 s looks 15 frames ahead.
    const int ahead = Maths::RoundToInt(time * 60);
    if (!rotations.empty()) {
        for (size_t i = 0; i < segments.size() && i < shifts.size(); ++i)
            Tweens::LocalRotate(*segments[i], rotations[FrameAt(shifts[i] + ahead, Game::frame)],
                                time)
                .SetEase(Ease::Linear);
    }
    // A callback rather than OnComplete: a sequence of a zero interval alone would be dropped
    // unplayed and leave the limb frozen.
    TweenManager::Of(scene())
        .NewSequence()
        .AppendInterval(time)
        .AppendCallback([this] { SetEnabled(true); })
        .SetTarget(*this);
}

int Limb::FrameAt(int segmentShift, int frame) const {
    const int count =
        static_cast<int>(rotations.size()) < frames ? static_cast<int>(rotations.size()) : frames;
    if (count <= 0) return 0;
    // The sum is 64-bit so it cannot overflow. % keeps the dividend's sign: with a count of 120, a
    // sum of -3 stays -3 and becomes 117 below.
    const long long index = (static_cast<long long>(segmentShift) + frame) % count;
    return static_cast<int>(index < 0 ? index + count : index);
}

}  // namespace cf

/*
 * Holds one pending ad request at a time: Show calls fill place and onReward and pass the request
 * to the platform, and the shown-callbacks report it and pay out.
 */
#include "services/Ad.h"

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "flow/Data.h"
#include "services/Analytics.h"
#include "services/LocalAds.h"

namespace cf {

namespace {

Handle<Ad>& cached() {
    static Handle<Ad> ad;
    return ad;
}

}  // namespace

Ad::Ad() : platform(std::make_unique<LocalAds>()) {}

Ad::~Ad() = default;

Ad* Ad::active() {
    Handle<Ad>& ad = cached();
    Scene* scene = Scene::current();
    // The cached handle is looked up again once it is empty or its Ad belongs to another scene
    // than the current one.
    if (!ad || (scene && &ad->scene() != scene))
        ad = scene ? scene->FindObjectOfType<Ad>(true) : nullptr;
    return ad.get();
}

void Ad::ShowRewarded(const std::string& placement, std::function<void()> reward) {
    if (Data::ads()) {
        if (reward) reward();
        return;
    }
    place = placement;
    onReward = std::move(reward);
    Analytics::Rewarded(place, false);
    // Comes last because LocalAds calls back inside this call, when place and onReward must
    // already be set.
    if (platform) platform->ShowRewarded(*this, place);
}

void Ad::ShowInterstitial(const std::string& placement) {
    if (Data::ads()) return;
    place = placement;
    Analytics::Interstitial(place, false);
    if (platform) platform->ShowInterstitial(*this, place);
}

void Ad::OnRewardedShown(const std::string&) {
    Analytics::Rewarded(place, true);
    // Emptied before it runs: a reward that requests the next ad keeps that request pending.
    std::function<void()> reward = std::move(onReward);
    onReward = nullptr;
    if (reward) reward();
}

void Ad::OnInterstitialShown(const std::string&) {
    Analytics::Interstitial(place, true);
}

}  // namespace cf

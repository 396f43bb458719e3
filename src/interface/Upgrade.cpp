#include "interface/Upgrade.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace cf {

void Upgrade::Awake() {
    StartAvailalbes();
}

Player* Upgrade::player() const {
    return nullptr;
}

void Upgrade::Show() {}

void Upgrade::Select(UpgradeType index) {
    if (!enabled()) return;
    ++levels[static_cast<int>(index)];
    Hide();
}

void Upgrade::Cores() {
    if (!enabled()) return;
    Hide();
}

void Upgrade::Hide() {
    SetEnabled(false);
}

void Upgrade::ForceHide() {
    SetEnabled(false);
}

void Upgrade::ResetLevels() {
    StartAvailalbes();
    levels.fill(0);
}

void Upgrade::StartAvailalbes() {
    availables = {UpgradeType::Sword, UpgradeType::Electro, UpgradeType::Bow, UpgradeType::Cannon};
}

void Upgrade::UpdateAvailables() {}

std::vector<UpgradeType> Upgrade::offered() const {
    return {};
}

UpgradeType Upgrade::GetUpgrade() {
    return availables[random().Range(0, static_cast<int>(availables.size()))];
}

void Upgrade::Add(UpgradeType type) {
    if (std::find(availables.begin(), availables.end(), type) == availables.end())
        availables.push_back(type);
}

void Upgrade::Remove(UpgradeType type) {
    auto found = std::find(availables.begin(), availables.end(), type);
    if (found != availables.end()) availables.erase(found);
}

void Upgrade::Offer(UpgradeType, bool) {}

}  // namespace cf

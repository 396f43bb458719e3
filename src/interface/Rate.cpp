/*
 * Matches the saved play time against the listed times; once Show stores it, canShow refuses that
 * time.
 */
#include "interface/Rate.h"

#include <algorithm>

#include "flow/Data.h"

namespace cf {

bool Rate::canShow() const {
    const int time = Data::time();
    return Data::rateShowed() < time &&
           std::find(levels.begin(), levels.end(), time) != levels.end();
}

void Rate::Show() {
    Data::SetRateShowed(Data::time());
}

}  // namespace cf

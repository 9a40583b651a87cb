#pragma once

#include "launcher.h"
#include "options.h"

namespace vodavav::test {

// Picks filter k and runs the refresh, as choosing it in the list does.
inline void chooseFilter(Launcher& l, int k) {
    l.options().setValue(Id::cbFilter, k);
    l.filterRefresh();
}

} // namespace vodavav::test

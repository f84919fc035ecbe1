#include "app/game_app.h"

#include "engine/base/log.h"

#include <cstdio>

namespace app {

int Run(const Options& options) {
    engine::LogInfo("deadacre: content from {}, data in {}", options.contentDir, options.dataDir);
    return 0;
}

}  // namespace app

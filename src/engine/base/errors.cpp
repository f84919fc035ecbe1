/*
 * Passes a caught exception's what() text to the error log, prefixed with the caller's context.
 */
#include "engine/base/errors.h"

#include "engine/base/log.h"

namespace engine {

void LogException(const std::exception& error, std::string_view context) {
    LogError("{}: {}", context, error.what());
}

}  // namespace engine

#pragma once
#include <boost/describe/enum.hpp>

namespace engine {

/// How fog thickens with distance: evenly from its start to its end, or with its density, the
/// squared kind staying clear near the eye and closing in faster beyond.
enum class FogMode { Linear, Exponential, ExponentialSquared };
BOOST_DESCRIBE_ENUM(FogMode, Linear, Exponential, ExponentialSquared)

}  // namespace engine

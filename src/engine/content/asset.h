#pragma once
#include "engine/scene/object.h"

#include <memory>
#include <string>

namespace engine {

/// Data that content defines and the game shares: effects, actions, descriptors. Assets are held
/// by shared_ptr; whoever calls into one keeps a strong reference for the call. `Clone` copies
/// one through its field list, for the few that are changed per use.
class Asset : public Object {
public:
    /// The content path it was loaded from ("data/items/medkit"), empty for inline ones.
    std::string contentPath;

    /// A copy of every listed field; references to other assets are shared, not copied.
    std::shared_ptr<Asset> Clone() const;
    /// Called once its fields are read and its references linked.
    virtual void OnLoaded() {}
};

}  // namespace engine

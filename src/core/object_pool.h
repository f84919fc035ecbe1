#pragma once
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

/// What a pooled object does as the pool hands it out and takes it back. It is free while
/// `Active` is false.
class IPoolableObject {
public:
    virtual ~IPoolableObject() = default;
    virtual bool Active() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual void PoolInitialize() = 0;
    virtual void PoolStart() = 0;
    virtual void PoolStop() = 0;
};

/// A pooled component with empty hooks.
class PoolableComponent : public engine::Component, public IPoolableObject {
public:
    bool Active() const override { return active; }
    void SetActive(bool value) override { active = value; }
    void PoolInitialize() override {}
    void PoolStart() override {}
    void PoolStop() override {}
    virtual void PoolDestroy() {}

protected:
    void OnCreate() override { PoolInitialize(); }

private:
    bool active = false;
};

enum class PoolingMode : int32_t { ExpandAsNeeded = 0, AlwaysRingBuffer = 1, NullIfUnavailable = 2 };
BOOST_DESCRIBE_ENUM(PoolingMode, ExpandAsNeeded, AlwaysRingBuffer, NullIfUnavailable)

/// Copies of a template made in advance and handed out again and again: pickups, coins, popups,
/// markers. A ring buffer restarts the oldest copy when all are busy; the other modes look for a
/// free one and then grow or give nothing.
template <typename T>
class ObjectPool : public engine::Component {
public:
    /// The component of the dormant original that each copy is made of.
    engine::Ref<T> templateComponent;
    int32_t prewarmCount = 16;
    PoolingMode mode = PoolingMode::AlwaysRingBuffer;

    /// A copy to use, or nullptr in `NullIfUnavailable` mode when none is free.
    engine::Ref<T> Get() {
        if (!objects) Warmup();
        auto& list = *objects;
        if (mode == PoolingMode::AlwaysRingBuffer) {
            if (list.empty()) throw engine::IndexError("A ring-buffer pool needs at least one instance");
            engine::Ref<T> taken = list[static_cast<size_t>(robin)];
            robin = (robin + 1) % static_cast<int32_t>(list.size());
            return HandOut(taken);
        }
        for (size_t tries = 0; tries < list.size(); ++tries) {
            engine::Ref<T> candidate = list[static_cast<size_t>(robin)];
            robin = (robin + 1) % static_cast<int32_t>(list.size());
            if (candidate && !candidate->Active()) return HandOut(candidate);
        }
        if (mode == PoolingMode::NullIfUnavailable) return nullptr;
        robin = 0;
        return HandOut(AppendNew());
    }

    void Warmup() {
        if (objects) return;
        objects.emplace();
        for (int32_t i = 0; i < prewarmCount; ++i)
            AppendNew();
    }

    void Reinitialize() {
        if (objects)
            for (auto& object : *objects)
                if (object) engine::Destroy(object->GetNode());
        objects.reset();
        robin = 0;
        Warmup();
    }

    int32_t GetActiveCount() const {
        int32_t count = 0;
        if (objects)
            for (const auto& object : *objects)
                if (object && object->Active()) ++count;
        return count;
    }

    engine::Ref<T> GetFirstActive() const {
        if (objects)
            for (const auto& object : *objects)
                if (object && object->Active()) return object;
        return nullptr;
    }

    int32_t Count() const { return objects ? static_cast<int32_t>(objects->size()) : 0; }
    /// The copy at a place of the pool, or none beyond it.
    engine::Ref<T> At(int32_t index) const {
        if (!objects || index < 0 || index >= Count()) return nullptr;
        return (*objects)[static_cast<size_t>(index)];
    }
    int32_t Robin() const { return robin; }

protected:
    void OnCreate() override {
        if (!objects && templateComponent) Warmup();
    }

private:
    engine::Ref<T> AppendNew() {
        if (!templateComponent) throw engine::NullReferenceError("The pool has no template");
        engine::Ref<engine::Node> copy = engine::CopyNode(templateComponent->Owner(), GetNode());
        engine::Ref<T> component = copy->template GetComponent<T>();
        objects->push_back(component);
        component->PoolInitialize();
        component->PoolStop();
        return component;
    }

    engine::Ref<T> HandOut(engine::Ref<T> object) {
        object->PoolStart();
        object->SetActive(true);
        return object;
    }

    std::optional<std::vector<engine::Ref<T>>> objects;
    int32_t robin = 0;
};

}  // namespace game

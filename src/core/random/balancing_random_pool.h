#pragma once
#include "core/fast_random.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace game {

/// The weight of a pool element.
class IRandomFrequency {
public:
    virtual ~IRandomFrequency() = default;
    virtual float RelativeFrequency() const = 0;
};

/// A weighted picker that remembers its picks: a picked element loses part of its bias and the
/// others recover towards 1, so that what was just picked is less likely to come up again soon.
/// Stage generation picks its tiles with it. T is a pointer-like handle to an `IRandomFrequency`.
template <typename T>
class BalancingRandomPool {
public:
    struct BalancedElement {
        T Value;
        float Bias = 1;
        float Frequency = 0;
        float CombinedFrequency() const { return Frequency * Bias; }
    };

    BalancingRandomPool(const std::vector<T>& source, float pickPenalty, float pickRecovery,
                        std::shared_ptr<FastRandom> rnd = nullptr)
        : pickPenalty(pickPenalty),
          pickRecovery(pickRecovery),
          rnd(rnd ? std::move(rnd) : std::make_shared<FastRandom>()) {
        for (const T& element : source) {
            if (!element) {
                engine::LogInfo("There's a null element in collection!");
                continue;
            }
            if (indices.contains(element)) throw engine::Error("An element occurs twice in the pool");
            indices.emplace(element, elements.size());
            elements.push_back({element, 1.0f, element->RelativeFrequency()});
            frequencySum += elements.back().CombinedFrequency();
        }
    }

    /// One element of the list, which must hold only elements of the pool; nothing for an empty list.
    T PickFrom(const std::vector<T>& source) {
        if (source.empty()) return T{};
        std::vector<BalancedElement*> records;
        records.reserve(source.size());
        for (const T& element : source) {
            auto found = indices.find(element);
            if (found == indices.end()) throw engine::KeyError("The element is not in the pool");
            records.push_back(&elements[found->second]);
        }
        float total = 0;
        for (auto* record : records)
            total += record->CombinedFrequency();
        auto threshold = static_cast<float>(rnd->NextDouble() * static_cast<double>(total));
        return Pick(records, threshold);
    }

    /// One element of the whole pool; nothing when it is empty.
    T PickAny() {
        if (elements.empty()) return T{};
        std::vector<BalancedElement*> records;
        for (auto& element : elements)
            records.push_back(&element);
        auto threshold = static_cast<float>(rnd->NextDouble() * static_cast<double>(frequencySum));
        T picked = Pick(records, threshold);
        frequencySum = 0;
        for (const auto& element : elements)
            frequencySum += element.CombinedFrequency();
        return picked;
    }

    void Relax(float relaxation) {
        for (auto& element : elements)
            element.Bias += (1.0f - element.Bias) * relaxation;
    }

    const BalancedElement& RecordOf(const T& element) const { return elements.at(indices.at(element)); }

private:
    T Pick(std::vector<BalancedElement*>& records, float threshold) {
        // With a stale sum above the real one no record is reached; the last one is taken then.
        BalancedElement* picked = records.back();
        float running = 0;
        for (auto* record : records) {
            running += record->CombinedFrequency();
            if (threshold <= running) {
                picked = record;
                break;
            }
        }
        picked->Bias *= 1.0f - pickPenalty;
        for (auto* record : records)
            if (record != picked) record->Bias += (1.0f - record->Bias) * pickRecovery;
        return picked->Value;
    }

    std::vector<BalancedElement> elements;
    float frequencySum = 0;
    std::unordered_map<T, size_t> indices;
    float pickPenalty;
    float pickRecovery;
    std::shared_ptr<FastRandom> rnd;
};

}  // namespace game

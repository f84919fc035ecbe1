#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

/// A record that writes itself to a JSON object and reads itself back.
class ICustomJSONSerializable {
public:
    virtual ~ICustomJSONSerializable() = default;
    virtual nlohmann::ordered_json SerializeToJSON() const = 0;
    virtual void DeserializeFromJSON(const nlohmann::ordered_json& json) = 0;
};

namespace Util {

/// The key's value, or the fallback when the key is missing; a value of the wrong kind throws.
template <typename T>
T GetValue(const nlohmann::ordered_json& json, const std::string& key, T fallback = T{}) {
    auto found = json.find(key);
    if (found == json.end()) return fallback;
    return found->template get<T>();
}
/// The same through the JSON serialiser's conversion (dates, dictionaries).
template <typename T>
T GetObject(const nlohmann::ordered_json& json, const std::string& key, T fallback = T{}) {
    return GetValue<T>(json, key, std::move(fallback));
}
/// A copy with the property names replaced through the dictionary, in their order.
nlohmann::ordered_json TranslateKeys(const nlohmann::ordered_json& json,
                                     const std::map<std::string, std::string>& translation);

template <typename T>
nlohmann::ordered_json SerializeListOfCustoms(const std::vector<std::shared_ptr<T>>& list) {
    auto array = nlohmann::ordered_json::array();
    for (const auto& item : list)
        array.push_back(item->SerializeToJSON());
    return array;
}
template <typename T>
std::vector<std::shared_ptr<T>> DeserializeListOfCustoms(const nlohmann::ordered_json& array) {
    std::vector<std::shared_ptr<T>> list;
    for (const auto& value : array) {
        auto item = std::make_shared<T>();
        item->DeserializeFromJSON(value);
        list.push_back(item);
    }
    return list;
}

}  // namespace Util
}  // namespace game

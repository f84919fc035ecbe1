#pragma once
#include "core/currency.h"
#include "core/data/gift_item.h"
#include "engine/base/errors.h"
#include "engine/content/field_codec.h"

namespace engine {

/// A price or reward in content: {"amount": 50, "currency": "gem"}; the currency is a currency key
/// and defaults to dukats.
template <>
struct FieldCodec<game::MoneyAmount> : BasicCodec<game::MoneyAmount> {
    static void Read(const nlohmann::ordered_json& value, game::MoneyAmount& target, ReadContext& context) {
        if (!value.is_object())
            return context.Fail("expected an amount like {\"amount\": 50, \"currency\": \"gem\"}");
        for (const auto& [key, item] : value.items())
            if (key != "amount" && key != "currency") {
                ReadContext::Scope scope(context, key);
                return context.Fail("unknown key");
            }
        std::int32_t amount = 0;
        if (auto found = value.find("amount"); found != value.end()) {
            ReadContext::Scope scope(context, "amount");
            if (!found->is_number_integer()) return context.Fail("expected a whole number");
            auto wide = found->get<std::int64_t>();
            if (wide < INT32_MIN || wide > INT32_MAX) return context.Fail("the amount is out of range");
            amount = static_cast<std::int32_t>(wide);
        }
        const game::Currency* currency = &game::Currency::Dukat();
        if (auto found = value.find("currency"); found != value.end()) {
            ReadContext::Scope scope(context, "currency");
            if (!found->is_string()) return context.Fail("expected a currency key");
            currency = game::Currency::GetByKey(found->get<std::string>());
            if (!currency) return context.Fail("no currency '" + found->get<std::string>() + "'");
        }
        target = game::MoneyAmount(amount, *currency);
    }
    static nlohmann::ordered_json Write(const game::MoneyAmount& value) {
        return {{"amount", value.Amount()}, {"currency", value.CurrencyKey()}};
    }
};

/// A gift in content, in the form a stored gift takes: {"GiftType": 0, "Quantity": 25}, with
/// "TagData", "ExpirationDate" and "Message" where the kind needs them.
template <>
struct FieldCodec<game::GiftItem> : BasicCodec<game::GiftItem> {
    static void Read(const nlohmann::ordered_json& value, game::GiftItem& target, ReadContext& context) {
        if (!value.is_object())
            return context.Fail("expected a gift like {\"GiftType\": 0, \"Quantity\": 25}");
        try {
            target = game::GiftItem::FromJson(value);
        } catch (const Error& error) {
            context.Fail(error.what());
        }
    }
    static nlohmann::ordered_json Write(const game::GiftItem& value) { return value.ToJson(); }
};

}  // namespace engine

/// In a `Describe` template over T: lists T's field of that name (also one of a base class).
#define GAME_FIELD(name) type.template Field<decltype(T::name)>(#name, &T::name)

#pragma once
#include "account/storage/stored_record.h"

#include <string>
#include <type_traits>
#include <utility>

namespace game {

/// The kinds of member that the saved run, its weapons and its tracker are described with. Their
/// records take exact names (`StoredRecord::ExactNames`) and read each value with the JSON
/// library's own conversion, so that a value of the wrong kind, or a null where a value belongs,
/// is refused as it always was. `what` names the record in the message about a missing member.
template <typename Record>
using SavedForm = StoredRecord<Record, Record>;

/// A member the record cannot do without.
template <typename Record, typename V>
void RequiredMember(SavedForm<Record>& form, const char* what, const char* name, V Record::* field) {
    form.Member(
        name,
        [what, name, field](Record& record, const Json* value) {
            if (!value) throw engine::Error(std::string(what) + " lacks \"" + name + "\"");
            record.*field = value->get<V>();
        },
        [field](const Record& record) { return Json(record.*field); });
}

/// A member that older records lack, and with `orNull` also hold as null: it then takes the
/// fallback.
template <typename Record, typename V>
void FallbackMember(SavedForm<Record>& form, const char* name, V Record::* field,
                    std::type_identity_t<V> fallback, bool orNull) {
    form.Member(
        name,
        [field, fallback, orNull](Record& record, const Json* value) {
            record.*field = value && !(orNull && value->is_null()) ? value->get<V>() : fallback;
        },
        [field](const Record& record) { return Json(record.*field); });
}

/// A member that older records lack: it then takes the fallback.
template <typename Record, typename V>
void DefaultedMember(SavedForm<Record>& form, const char* name, V Record::* field,
                     std::type_identity_t<V> fallback) {
    FallbackMember(form, name, field, std::move(fallback), false);
}

/// A member that older records lack or hold as null: it then takes the fallback.
template <typename Record, typename V>
void OptionalMember(SavedForm<Record>& form, const char* name, V Record::* field,
                    std::type_identity_t<V> fallback) {
    FallbackMember(form, name, field, std::move(fallback), true);
}

}  // namespace game

/*
 * Maps a number to the index of the word form it takes, and tells how many forms a plural family
 * has. PluralFormFor looks at the magnitude and its last one or two digits, and tests in order, so
 * an earlier return wins over a later one. Its results stay below the count that
 * PluralFormsCountFor gives for the same family, so the table and the switch have to change
 * together.
 */
#include "core/localization/plural_rules.h"

#include <boost/describe/enum_to_string.hpp>

namespace game {

int32_t PluralFormsCountFor(PluralForm family) {
    // Indexed by family number, so the order of entries matters: family 7 reads the eighth entry
    // and has 3 forms.
    static constexpr int32_t counts[] = {1, 2, 2, 3, 4, 3, 3, 3, 3, 3, 4, 5, 6, 4, 3, 2, 6, 2};
    auto value = static_cast<int32_t>(family);
    return value >= 1 && value <= 17 ? counts[value] : 1;
}

int32_t PluralFormFor(int64_t number, PluralForm family) {
    // The magnitude, also of the most negative number.
    uint64_t n = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    uint64_t last = n % 10;
    uint64_t lastTwo = n % 100;
    switch (static_cast<int32_t>(family)) {
        case 1:
            return n == 1 ? 0 : 1;
        case 2:
            return n <= 1 ? 0 : 1;
        case 3:
            if (n == 0) return 0;
            return last == 1 && lastTwo != 11 ? 1 : 2;
        case 4:
            if (n == 1 || n == 11) return 0;
            if (n == 2 || n == 12) return 1;
            if ((n >= 3 && n <= 10) || (n >= 13 && n <= 19)) return 2;
            return 3;
        case 5:
            if (n == 1) return 0;
            // Zero needs its own test: 0 and 101 take form 1, while 100 and 120 take form 2.
            if (n == 0 || (lastTwo >= 1 && lastTwo <= 19)) return 1;
            return 2;
        case 6:
            if (last == 1 && lastTwo != 11) return 0;
            if (last == 0 || (lastTwo >= 11 && lastTwo <= 19)) return 1;
            return 2;
        case 7:
            if (last == 1 && lastTwo != 11) return 0;
            // 12 to 14 are held back although they end in 2 to 4: 22 takes form 1, but 12 takes
            // form 2.
            if (last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14)) return 1;
            return 2;
        case 8:
            if (n == 1) return 0;
            if (n >= 2 && n <= 4) return 1;
            return 2;
        case 9:
            // Tests the whole number, not its ending as family 7 does: 21 gets form 2 here and
            // form 0 there.
            if (n == 1) return 0;
            if (last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14)) return 1;
            return 2;
        case 10:
            if (lastTwo == 1) return 0;
            if (lastTwo == 2) return 1;
            if (lastTwo == 3 || lastTwo == 4) return 2;
            return 3;
        case 11:
            if (n == 1) return 0;
            if (n == 2) return 1;
            if (n >= 3 && n <= 6) return 2;
            if (n >= 7 && n <= 10) return 3;
            return 4;
        case 12:
            // Has to come before the tests on lastTwo, or 0 would end up with form 4 as 100 and
            // 102 do.
            if (n == 0) return 5;
            if (n == 1) return 0;
            if (n == 2) return 1;
            if (lastTwo >= 3 && lastTwo <= 10) return 2;
            if (lastTwo >= 11) return 3;
            return 4;
        case 13:
            if (n == 1) return 0;
            if (n == 0 || (lastTwo >= 1 && lastTwo <= 10)) return 1;
            if (lastTwo >= 11 && lastTwo <= 19) return 2;
            return 3;
        case 14:
            if (last == 1) return 0;
            if (last == 2) return 1;
            return 2;
        case 15:
            return last == 1 && lastTwo != 11 ? 0 : 1;
        case 16: {
            if (n == 1) return 0;
            if (last == 1 && lastTwo != 11 && lastTwo != 71 && lastTwo != 91) return 1;
            if (last == 2 && lastTwo != 12 && lastTwo != 72 && lastTwo != 92) return 2;
            bool threeFourNine = last == 3 || last == 4 || last == 9;
            bool excluded = (lastTwo >= 13 && lastTwo <= 14) || lastTwo == 19 ||
                            (lastTwo >= 73 && lastTwo <= 74) || lastTwo == 79 ||
                            (lastTwo >= 93 && lastTwo <= 94) || lastTwo == 99;
            if (threeFourNine && !excluded) return 3;
            // Zero also divides evenly by a million, so it is kept out: 2000000 takes form 4 and 0
            // takes form 5.
            if (n != 0 && n % 1000000 == 0) return 4;
            return 5;
        }
        case 17:
            return n == 0 ? 0 : 1;
        default:
            return 0;
    }
}

std::string PluralFormName(PluralForm family) {
    // The null default comes back for a value that is not a described enumerator, and the number
    // is then used instead.
    const char* name = boost::describe::enum_to_string(family, nullptr);
    return name ? name : std::to_string(static_cast<int32_t>(family));
}

}  // namespace game

#pragma once
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string>

namespace game {

/// The plural rule family of a language: how many word forms it has and which form a number
/// takes. The families follow the well-known numbering of localisation plural rules #0 to #17.
enum class PluralForm : int32_t {
    R00_Asian_Persian_Turkish_Thai = 0,
    R01_Germanic_FinnoUgric_Greek_Semitic_Romanic = 1,
    R02_Romanic = 2,
    R03_Baltic = 3,
    R04_Celtic = 4,
    R05_Romanian = 5,
    R06_Baltic = 6,
    R07_Slavic = 7,
    R08_Czech_Slovak = 8,
    R09_Polish = 9,
    R10_Slovenian_Sorbian = 10,
    R11_IrishGaelic = 11,
    R12_SemiticArabic = 12,
    R13_SemiticMaltese = 13,
    R14_Macedonian = 14,
    R15_Icelandic = 15,
    R16_CelticBreton = 16,
    R17_Ecuador = 17,
};
BOOST_DESCRIBE_ENUM(PluralForm, R00_Asian_Persian_Turkish_Thai, R01_Germanic_FinnoUgric_Greek_Semitic_Romanic,
                    R02_Romanic, R03_Baltic, R04_Celtic, R05_Romanian, R06_Baltic, R07_Slavic,
                    R08_Czech_Slovak, R09_Polish, R10_Slovenian_Sorbian, R11_IrishGaelic, R12_SemiticArabic,
                    R13_SemiticMaltese, R14_Macedonian, R15_Icelandic, R16_CelticBreton, R17_Ecuador)

/// The number of word forms of the family; 1 for family 0 and for values outside the families.
int32_t PluralFormsCountFor(PluralForm family);
/// The form a number takes, by its magnitude; 0 outside families 1 to 17.
int32_t PluralFormFor(int64_t number, PluralForm family);
/// The family's name, or its number for a value outside the families.
std::string PluralFormName(PluralForm family);

}  // namespace game

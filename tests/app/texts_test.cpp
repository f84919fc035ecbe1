// Every text the code asks for by a fixed key has an English text: a missing one would show the
// player its key between exclamation marks. (Keys the content names are checked as it loads.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Texts, EveryKeyTheCodeAsksForIsInTheEnglishTexts) {
    const auto root = std::filesystem::path(DEADACRE_TESTS_SOURCE).parent_path();
    std::set<std::string> known;
    std::istringstream lines(Read(root / "content" / "texts" / "english.csv"));
    for (std::string line; std::getline(lines, line);)
        if (const auto comma = line.find(','); comma != std::string::npos)
            known.insert(line.substr(0, comma));
    ASSERT_GT(known.size(), 100u);

    // A key built from a prefix ("DIFFICULTY_" + a name) is the content's to keep whole.
    const std::regex asked(R"re(LocMan::(?:Get|Format)\("([A-Z0-9_.]*[A-Z0-9.])"\s*[,)])re");
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
        const auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h") continue;
        const std::string source = Read(entry.path());
        for (std::sregex_iterator found(source.begin(), source.end(), asked), end; found != end; ++found) {
            ++seen;
            EXPECT_TRUE(known.count((*found)[1].str())) << entry.path().lexically_relative(root).string()
                                                        << " asks for \"" << (*found)[1].str() << "\"";
        }
    }
    EXPECT_GT(seen, 50);
}

}  // namespace

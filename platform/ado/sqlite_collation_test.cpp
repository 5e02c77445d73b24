#include "platform/ado/sqlite_collation.h"

#include <QString>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

int compare(const std::string &a, const std::string &b)
{
    const int c = ado::sqlite_collation::compare(a.data(), int(a.size()), b.data(), int(b.size()));
    return (c > 0) - (c < 0);
}

// Random texts of characters that meet the compare's short cuts: ASCII of
// both cases, accents, ñ, expansions (ß, æ), blanks, bytes that start no
// character. An index needs one consistent order; equality must stay what
// it was (letters folded to one case, trailing blanks dropped), so that no
// unique index of an old file holds two equal keys once rebuilt.
TEST(SqliteCollation, OneConsistentOrderWhoseEqualityIsFoldedCase)
{
    const char *const trozos[] = {"a", "A", "b", "á", "Á", "ñ", "Ñ", "ß", "s",    "SS",   "æ",   "e",
                                  " ", "z", "Š", "-", "1", "²", "µ", "μ", "\xC3", "\xA1", "\x80"};
    std::mt19937 azar(7);
    auto texto = [&] {
        std::string s;
        for (int n = int(azar() % 6); n > 0; --n)
            s += trozos[azar() % std::size(trozos)];
        return s;
    };
    std::vector<std::string> textos(400);
    for (std::string &t : textos)
        t = texto();
    std::sort(textos.begin(), textos.end(), [](const auto &a, const auto &b) { return compare(a, b) < 0; });
    auto sinBlancos = [](const std::string &s) {
        return QString::fromStdString(s.substr(0, s.find_last_not_of(' ') + 1));
    };
    for (size_t i = 0; i < textos.size(); ++i) {
        for (size_t j = i; j < textos.size(); ++j) {
            const std::string &a = textos[i], &b = textos[j];
            SCOPED_TRACE("[" + a + "] [" + b + "]");
            ASSERT_LE(compare(a, b), 0);
            ASSERT_EQ(compare(b, a), -compare(a, b));
            ASSERT_EQ(compare(a, b) == 0, QString::compare(sinBlancos(a), sinBlancos(b), Qt::CaseInsensitive) == 0);
            // A start the two share changes nothing.
            ASSERT_EQ(compare("Ñu " + a, "ñU " + b), compare(a, b));
        }
    }
}

} // namespace

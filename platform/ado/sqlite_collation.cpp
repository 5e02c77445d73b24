#include "platform/ado/sqlite_collation.h"

#include "platform/ado/sqlite_dialect.h"

#include <QChar>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

// A table of our own rather than ICU: an index keeps the order it was built
// in, and ICU's order moves between its versions (a file indexed on one
// machine would then answer wrongly on another, or in the sqlite3 shell with
// the extension). The server's order is frozen with its collation's name;
// so is this table. It covers the server's single-byte text (Latin-1 and
// Windows-1252); other letters sort by their canonical decomposition (Š as S
// with an accent) or, lacking one, after every listed character by code
// point: both fixed by Unicode's stability rules. The table also keeps a
// compare of plain ASCII to one lookup at the first difference.
namespace ado::sqlite_collation {
namespace {

struct Weight
{
    std::uint32_t primary = 0;   // the base character; 0 only past the end
    std::uint32_t expansion = 0; // a second base character (æ is a, e), or 0
    std::uint8_t secondary = 0;  // the accent: 0 none
};

// Accents, in the order of Unicode's default collation table: between two
// texts that differ only in accents.
enum Accent : std::uint8_t {
    kAcute = 1,
    kGrave,
    kBreve,
    kCircumflex,
    kCaron,
    kRing,
    kDiaeresis,
    kDoubleAcute,
    kTilde,
    kDot,
    kStroke,
    kCedilla,
    kOgonek,
    kMacron,
    kOtherMark,
    kOrdinal = 20,  // ª º ¹ ² ³
    kLigature = 30, // æ œ ß: after the letters they spell
};

// Every character beyond the controls, in ascending order, each a base of
// its own. Controls come first, in code point order.
constexpr std::u16string_view kOrder = u"\t\n\v\f\r \u00A0"
                                       u"_-\u00AD\u2013\u2014,;:!\u00A1?\u00BF.\u2026\u00B7'\u2018\u2019\u201A\"\u201C"
                                       u"\u201D\u201E\u00AB\u00BB\u2039\u203A()[]{}\u00A7\u00B6@*/\\&#%\u2030\u2020"
                                       u"\u2021\u2022`\u00B4\u02DC^\u02C6\u00A8\u00AF\u00B8\u00B0\u00A9\u00AE\u2122+"
                                       u"\u00B1\u00F7\u00D7<=>\u00AC|\u00A6~\u00A4\u00A2$\u00A3\u00A5\u20AC\u00BC"
                                       u"\u00BD\u00BE"
                                       u"0123456789"
                                       u"abcd\u00F0efghijklmn\u00F1opqrstuvwxyz\u00FE";

struct Variant
{
    char16_t c, base, second;
    Accent accent;
};

// Folded Latin-1 characters sorted as a base (or two) with an accent.
constexpr Variant kVariants[] = {
    {u'\u00AA', u'a', 0, kOrdinal},     {u'\u00E1', u'a', 0, kAcute},       {u'\u00E0', u'a', 0, kGrave},
    {u'\u00E2', u'a', 0, kCircumflex},  {u'\u00E3', u'a', 0, kTilde},       {u'\u00E4', u'a', 0, kDiaeresis},
    {u'\u00E5', u'a', 0, kRing},        {u'\u00E6', u'a', u'e', kLigature}, {u'\u00E7', u'c', 0, kCedilla},
    {u'\u00E9', u'e', 0, kAcute},       {u'\u00E8', u'e', 0, kGrave},       {u'\u00EA', u'e', 0, kCircumflex},
    {u'\u00EB', u'e', 0, kDiaeresis},   {u'\u00ED', u'i', 0, kAcute},       {u'\u00EC', u'i', 0, kGrave},
    {u'\u00EE', u'i', 0, kCircumflex},  {u'\u00EF', u'i', 0, kDiaeresis},   {u'\u00BA', u'o', 0, kOrdinal},
    {u'\u00F3', u'o', 0, kAcute},       {u'\u00F2', u'o', 0, kGrave},       {u'\u00F4', u'o', 0, kCircumflex},
    {u'\u00F5', u'o', 0, kTilde},       {u'\u00F6', u'o', 0, kDiaeresis},   {u'\u00F8', u'o', 0, kStroke},
    {u'\u00DF', u's', u's', kLigature}, {u'\u00FA', u'u', 0, kAcute},       {u'\u00F9', u'u', 0, kGrave},
    {u'\u00FB', u'u', 0, kCircumflex},  {u'\u00FC', u'u', 0, kDiaeresis},   {u'\u00FD', u'y', 0, kAcute},
    {u'\u00FF', u'y', 0, kDiaeresis},   {u'\u00B9', u'1', 0, kOrdinal},     {u'\u00B2', u'2', 0, kOrdinal},
    {u'\u00B3', u'3', 0, kOrdinal},
};

// Past every listed character: the rest by code point.
constexpr std::uint32_t kUnlisted = 0x1000;

constexpr bool isControl(char32_t c)
{
    return (c < 0x20 || (c >= 0x7F && c < 0xA0)) && !(c >= u'\t' && c <= u'\r');
}

constexpr std::uint32_t kControls = [] {
    std::uint32_t n = 0;
    for (char32_t c = 0; c < 0xA0; ++c)
        n += isControl(c);
    return n;
}();

// A listed character's primary weight; 0 when it is not listed.
constexpr std::uint32_t rankOf(char16_t c)
{
    const auto at = kOrder.find(c);
    return at == std::u16string_view::npos ? 0 : kControls + 1 + std::uint32_t(at);
}

constexpr std::array<Weight, 256> makeLatin1()
{
    std::array<Weight, 256> t{};
    std::uint32_t next = 1;
    for (char32_t c = 0; c < 0xA0; ++c) {
        if (isControl(c))
            t[c].primary = next++;
    }
    for (char16_t c : kOrder) {
        if (c < 0x100) {
            if (t[c].primary != 0)
                throw "listed twice";
            t[c].primary = rankOf(c);
        }
    }
    for (const Variant &v : kVariants) {
        if (t[v.c].primary != 0)
            throw "listed twice";
        t[v.c] = {t[v.base].primary, v.second ? t[v.second].primary : 0, v.accent};
    }
    return t;
}

constexpr std::array<Weight, 256> kLatin1 = makeLatin1();

constexpr bool everyFoldedLatin1Listed()
{
    for (char32_t c = 0; c < 0x100; ++c) {
        const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        if (!upper && c != 0xB5 && kLatin1[c].primary == 0) // µ folds to Greek mu
            return false;
    }
    return true;
}
static_assert(everyFoldedLatin1Listed());

constexpr std::array<std::uint32_t, 128> makeAscii()
{
    std::array<std::uint32_t, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[c] = kLatin1[c >= 'A' && c <= 'Z' ? c + 32 : c].primary;
    return t;
}

// The primary weight of each ASCII byte, case folded.
constexpr std::array<std::uint32_t, 128> kAsciiPrimary = makeAscii();

std::uint8_t accentOfMark(char32_t mark)
{
    switch (mark) {
    case 0x301:
        return kAcute;
    case 0x300:
        return kGrave;
    case 0x306:
        return kBreve;
    case 0x302:
        return kCircumflex;
    case 0x30C:
        return kCaron;
    case 0x30A:
        return kRing;
    case 0x308:
        return kDiaeresis;
    case 0x30B:
        return kDoubleAcute;
    case 0x303:
        return kTilde;
    case 0x307:
        return kDot;
    case 0x327:
        return kCedilla;
    case 0x328:
        return kOgonek;
    case 0x304:
        return kMacron;
    default:
        return kOtherMark;
    }
}

// The weight of a folded character.
Weight weightOf(char32_t c)
{
    if (c < 0x100)
        return kLatin1[c];
    if (c < 0x10000) {
        if (const std::uint32_t rank = rankOf(char16_t(c)))
            return {rank};
    }
    if (c == 0x153) // œ
        return {kLatin1['o'].primary, kLatin1['e'].primary, kLigature};
    if (c == 0x192) // ƒ
        return {kLatin1['f'].primary, 0, kOtherMark};
    if (QChar::decompositionTag(c) == QChar::Canonical) {
        const QList<uint> parts = QChar::decomposition(c).toUcs4();
        if (parts.size() >= 2) {
            Weight w = weightOf(QChar::toCaseFolded(char32_t(parts[0])));
            if (w.primary < kUnlisted) {
                w.secondary = accentOfMark(parts[1]);
                return w;
            }
        }
    }
    return {kUnlisted + c};
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The next character of UTF-8 text, case folded. A byte that starts no
// whole character is one character of its own, U+FFFD: a character never
// takes a byte that could start the next, so two texts that share their
// bytes up to a character's start read the same up to there.
char32_t nextFolded(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead >= 'A' && lead <= 'Z' ? lead + 32 : lead;
    int more = 0;
    char32_t c = 0;
    if (lead >= 0xC0 && lead < 0xE0)
        more = 1, c = lead & 0x1F;
    else if (lead >= 0xE0 && lead < 0xF0)
        more = 2, c = lead & 0x0F;
    else if (lead >= 0xF0 && lead < 0xF8)
        more = 3, c = lead & 0x07;
    else
        return 0xFFFD;
    if (end - p < more)
        return 0xFFFD;
    for (int k = 0; k < more; ++k) {
        if (!isContinuation(p[k]))
            return 0xFFFD;
        c = (c << 6) | (p[k] & 0x3F);
    }
    p += more;
    return QChar::toCaseFolded(c);
}

// One level of the compare over a text: primary weights (an expansion gives
// two), then accents one per weight, then the folded characters themselves,
// which break the ties of different characters with the same weights. Each
// unit is above zero; zero is the end.
class Units
{
public:
    enum Level { Primary, Accent, Folded };
    Units(const unsigned char *p, int n, Level level)
        : m_p(p)
        , m_end(p + n)
        , m_level(level)
    {}
    std::uint32_t next()
    {
        if (m_pending != 0)
            return std::exchange(m_pending, 0);
        if (m_p == m_end)
            return 0;
        const char32_t c = nextFolded(m_p, m_end);
        if (m_level == Folded)
            return c + 1;
        const Weight w = weightOf(c);
        if (m_level == Primary) {
            m_pending = w.expansion;
            return w.primary;
        }
        if (w.expansion != 0)
            m_pending = w.secondary + 1u;
        return w.secondary + 1u;
    }

private:
    const unsigned char *m_p;
    const unsigned char *m_end;
    Level m_level;
    std::uint32_t m_pending = 0;
};

int compareWhole(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    for (const Units::Level level : {Units::Primary, Units::Accent, Units::Folded}) {
        Units x(a, na, level), y(b, nb, level);
        for (;;) {
            const std::uint32_t u = x.next(), v = y.next();
            if (u != v)
                return u < v ? -1 : 1;
            if (u == 0)
                break;
        }
    }
    return 0;
}

} // namespace

int compare(const char *sa, int na, const char *sb, int nb)
{
    const auto *a = reinterpret_cast<const unsigned char *>(sa);
    const auto *b = reinterpret_cast<const unsigned char *>(sb);
    while (na > 0 && a[na - 1] == ' ')
        --na;
    while (nb > 0 && b[nb - 1] == ' ')
        --nb;
    // A start the two share byte for byte, or as ASCII letters of another
    // case, weighs the same on every level: the compare starts after it.
    const int n = std::min(na, nb);
    int i = 0;
    for (std::uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
    }
    for (; i < n; ++i) {
        const unsigned char ca = a[i], cb = b[i];
        if (ca == cb)
            continue;
        if ((ca | cb) >= 0x80)
            break;
        // Two ASCII characters: the first primary difference decides.
        const std::uint32_t pa = kAsciiPrimary[ca], pb = kAsciiPrimary[cb];
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    if (i == n && na == nb)
        return 0;
    // Back to the start of the character the difference falls in.
    while (i > 0 && ((i < na && isContinuation(a[i])) || (i < nb && isContinuation(b[i]))))
        --i;
    return compareWhole(a + i, na - i, b + i, nb - i);
}

bool reindexText(sqlite3 *db, QString &error)
{
    const QByteArray sql = QByteArray("REINDEX ") + kTextCollation;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

} // namespace ado::sqlite_collation

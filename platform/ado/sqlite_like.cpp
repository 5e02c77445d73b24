#include "platform/ado/sqlite_like.h"

#include <QList>

#include <type_traits>

namespace ado::sqlite_like {
namespace {

bool isAsciiDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}
bool isAsciiLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Matches over bytes of ASCII, folded here, or code points folded before:
// each item of the pattern stands for one character but "%".
template<class C>
class Matcher
{
public:
    Matcher(const C *pattern, qsizetype np, bool hasEscape, C escape)
        : pattern(pattern)
        , np(np)
        , hasEscape(hasEscape)
        , escape(fold(escape))
    {}

    // Whether the pattern can be read: every set closed, every range one of
    // letters or of digits (elsewhere the server's collation orders them).
    bool readable()
    {
        for (qsizetype pi = 0; pi < np;) {
            const qsizetype end = itemEnd(pi);
            if (end < 0) {
                refused = QStringLiteral("The embedded database does not support a LIKE pattern with an open [.");
                return false;
            }
            if (p[pi] == C('[') && !literalAt(pi))
                for (qsizetype q = setStart(pi); q < end - 1;) {
                    if (!rangeAt(q, end - 1)) {
                        q += hasEscape && p[q] == escape && q + 1 < end - 1 ? 2 : 1;
                        continue;
                    }
                    const char32_t lo = char32_t(p[q]), hi = char32_t(p[q + 2]);
                    if (!((isAsciiDigit(lo) && isAsciiDigit(hi)) || (isAsciiLetter(lo) && isAsciiLetter(hi)))) {
                        refused = QStringLiteral("The embedded database does not support the LIKE range [%1-%2].")
                                      .arg(QString::fromUcs4(&lo, 1), QString::fromUcs4(&hi, 1));
                        return false;
                    }
                    q += 3;
                }
            pi = end;
        }
        return true;
    }

    static C fold(C c)
    {
        if constexpr (sizeof(C) == 1)
            return c >= 'A' && c <= 'Z' ? C(c + 32) : c;
        return c;
    }

    bool matches(const C *s, qsizetype ns)
    {
        qsizetype pi = 0, si = 0;
        qsizetype starP = -1, starS = 0; // past the last "%", and where its run ends so far
        while (si < ns) {
            if (pi < np) {
                const qsizetype end = itemEnd(pi);
                if (isAny(pi)) {
                    starP = pi = end;
                    starS = si;
                    continue;
                }
                const bool one = matchesOne(pi, end, fold(s[si]));
                if (!refused.isEmpty())
                    return false;
                if (one) {
                    pi = end;
                    ++si;
                    continue;
                }
            }
            if (starP < 0)
                return false;
            pi = starP;
            si = ++starS;
        }
        while (pi < np && isAny(pi))
            pi = itemEnd(pi);
        return pi == np;
    }

    QString refused;

private:
    struct Folded
    {
        const Matcher *m;
        C operator[](qsizetype i) const { return fold(m->pattern[i]); }
    };

    bool literalAt(qsizetype pi) const { return hasEscape && p[pi] == escape && pi + 1 < np; }
    bool isAny(qsizetype pi) const { return p[pi] == C('%') && !literalAt(pi); }
    qsizetype setStart(qsizetype pi) const { return pi + 1 < np && p[pi + 1] == C('^') ? pi + 2 : pi + 1; }
    // Past the item at `pi`; -1 for a set left open.
    qsizetype itemEnd(qsizetype pi) const
    {
        if (literalAt(pi))
            return pi + 2;
        if (p[pi] != C('['))
            return pi + 1;
        for (qsizetype q = setStart(pi); q < np; ++q) {
            if (hasEscape && p[q] == escape && q + 1 < np)
                ++q;
            else if (p[q] == C(']'))
                return q + 1;
        }
        return -1;
    }
    bool rangeAt(qsizetype q, qsizetype close) const
    {
        return q + 2 < close && p[q + 1] == C('-') && !(hasEscape && p[q] == escape);
    }
    bool matchesOne(qsizetype pi, qsizetype end, C c)
    {
        if (literalAt(pi))
            return p[pi + 1] == c;
        if (p[pi] == C('_'))
            return true;
        if (p[pi] != C('['))
            return p[pi] == c;
        const qsizetype from = setStart(pi), close = end - 1;
        bool found = false;
        for (qsizetype q = from; q < close && !found;) {
            if (hasEscape && p[q] == escape && q + 1 < close) {
                found = p[q + 1] == c;
                q += 2;
            } else if (rangeAt(q, close)) {
                found = inRange(c, p[q], p[q + 2]);
                if (!refused.isEmpty())
                    return false;
                q += 3;
            } else {
                found = p[q] == c;
                ++q;
            }
        }
        return found != (from == pi + 2);
    }

    // A letter with a mark sorts on the server right after its own letter
    // (a < á < b, n < ñ < o); any other character beyond ASCII is refused.
    bool inRange(C c, C lo, C hi)
    {
        if (char32_t(c) < 0x80)
            return c >= lo && c <= hi;
        char32_t base = 0;
        if constexpr (sizeof(C) > 1) {
            if (QChar::decompositionTag(c) == QChar::Canonical)
                base = QChar::decomposition(c).toCaseFolded().front().unicode();
        }
        if (!isAsciiLetter(base)) {
            const char32_t u = char32_t(c);
            refused = QStringLiteral("The embedded database does not support a LIKE range over the character %1.")
                          .arg(QString::fromUcs4(&u, 1));
            return false;
        }
        return isAsciiLetter(lo) && char32_t(lo) <= base && base < char32_t(hi);
    }

    const C *pattern;
    const Folded p{this};
    qsizetype np;
    bool hasEscape;
    C escape;
};

bool isAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

template<class C>
Match run(const C *p, qsizetype np, const C *s, qsizetype ns, bool hasEscape, C escape)
{
    Matcher<C> m(p, np, hasEscape, escape);
    Match out;
    if (m.readable())
        out.matches = m.matches(s, ns);
    out.refused = m.refused;
    return out;
}

} // namespace

Match likeAscii(const char *pattern, qsizetype np, const char *text, qsizetype ns, const char *escape)
{
    return run(pattern, np, text, ns, escape != nullptr, escape ? *escape : '\0');
}

Match like(const QString &pattern, const QString &text, const QString &escape)
{
    if (isAscii(pattern) && isAscii(text) && isAscii(escape)) {
        const QByteArray p = pattern.toLatin1(), s = text.toLatin1(), e = escape.toLatin1();
        return likeAscii(p.constData(), p.size(), s.constData(), s.size(), e.isEmpty() ? nullptr : e.constData());
    }
    // Whole characters, folded as the collation folds them.
    const auto p = pattern.toCaseFolded().toUcs4();
    const auto s = text.toCaseFolded().toUcs4();
    using Ucs = std::remove_cvref_t<decltype(p)>::value_type;
    const Ucs e = escape.isEmpty() ? 0 : escape.toCaseFolded().toUcs4().value(0);
    return run(p.constData(), p.size(), s.constData(), s.size(), !escape.isEmpty(), e);
}

} // namespace ado::sqlite_like

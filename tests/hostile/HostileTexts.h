#pragma once

#include <QString>

#include <vector>

// One hostile input: a short name for failure messages and the text itself.
struct HostileText {
    const char *name;
    QString text;
    // CP932 can hold it, so that a CP932 edge (a file, a master, an entry screen) may take it.
    bool fitsCp932 = true;
    // It holds a line break, which the line-based CSV set cannot carry inside a record.
    bool breaksLines = false;
};

// Texts that quote, wildcard, inject, escape a folder, overrun a field or fall outside CP932.
inline const std::vector<HostileText> &HostileTexts() {
    static const std::vector<HostileText> texts = {
        {"apostrophe", QStringLiteral("'")},
        {"two apostrophes", QStringLiteral("''")},
        {"double quote", QStringLiteral("\"")},
        {"percent", QStringLiteral("%")},
        {"underscore", QStringLiteral("_")},
        {"backslash", QStringLiteral("\\")},
        {"escaped percent", QStringLiteral("\\%")},
        {"star", QStringLiteral("*")},
        {"question mark", QStringLiteral("?")},
        {"bracket class", QStringLiteral("[a]")},
        {"or injection", QStringLiteral("x' OR '1'='1")},
        {"drop injection", QStringLiteral("'; DROP TABLE T_JIKEN; --")},
        {"embedded NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
        {"10,000 characters", QString(9999, QChar(u'長')) + QStringLiteral("末")},
        {"outside CP932 (kanji)", QStringLiteral("\U0002000B"), false},
        {"outside CP932 (emoji)", QStringLiteral("\U0001F600"), false},
        {"outside CP932 (hangul)", QStringLiteral("한"), false},
        {"parent folder", QStringLiteral("../")},
        {"parent folder backslash", QStringLiteral("..\\")},
        {"absolute path", QStringLiteral("/etc/passwd")},
        {"drive", QStringLiteral("C:\\")},
        {"full-width wildcards", QStringLiteral("％＿")},
        {"half-width kana", QStringLiteral("ｱｲｳ")},
        {"tab and CR LF", QStringLiteral("a\tb\r\nc"), true, true},
        {"leading and trailing spaces", QStringLiteral("  a b  ")},
        {"blanks only", QStringLiteral("   ")},
        {"comma", QStringLiteral("a,b")},
        {"hyphen entry", QStringLiteral("13-東京都")},
        {"full-width quotes and comma", QStringLiteral("”“，")},
        {"quote placeholder", QStringLiteral("()@@@@@()")},
    };
    return texts;
}

// Texts that share characters with the inputs without holding them: for "%" a row "abc" must
// not match, for "_" "a_c" matches but "abc" does not.
inline const std::vector<QString> &DecoyTexts() {
    static const std::vector<QString> decoys = {
        QStringLiteral("abc"), QStringLiteral("a_c"), QStringLiteral("a%c"), QStringLiteral("a\\c"), QStringLiteral("a"),
        QStringLiteral("ab"),  QStringLiteral("x"),   QStringLiteral("1"),   QStringLiteral("ＡＢＣ"), QStringLiteral("アイウ"),
        QStringLiteral("長"),  QStringLiteral("etc"), QStringLiteral("C"),   QStringLiteral("東京都"),
    };
    return decoys;
}

// A contains-test as the case database's LIKE makes it: ASCII letters without regard to case,
// everything else as it stands.
inline bool ContainsAsSearched(const QString &haystack, const QString &needle) {
    auto fold = [](QString text) {
        for (QChar &c : text)
            if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
        return text;
    };
    return fold(haystack).contains(fold(needle));
}

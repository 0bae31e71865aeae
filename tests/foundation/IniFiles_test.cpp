/*
 * Checks reading and writing of INI files through the free functions ReadIniValue and
 * WriteIniValue, through clsIniFile objects, and through the history lists. The tests share a
 * fixture that puts raw bytes into test.ini, lets the calls under test work on it, and reads back
 * either values or the exact bytes of the file. Bytes are compared because the rules cover what
 * must stay untouched as much as what is written. Japanese text is stored as CP932, so such
 * contents go through sjis(). A clsIniFile gets its path from Initialize before any other call.
 */
#include "foundation/Cp932.h"
#include "foundation/HistoryList.h"
#include "foundation/IniRoutines.h"
#include "foundation/clsIniFile.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

namespace {

// Takes just the bytes of the encoding result, so a character CP932 cannot hold would go unnoticed
// here; pass it text that encodes.
QByteArray sjis(const QString &text) { return Cp932::encode(text).bytes; }

// GoogleTest builds a new fixture object for each test, so every test has its own folder member
// and no test may count on a test.ini left by another.
class IniFiles : public ::testing::Test {
protected:
    QString ini() const { return folder.file(QStringLiteral("test.ini")); }
    void write(const QByteArray &content) const { folder.writeFile(QStringLiteral("test.ini"), content); }
    QByteArray content() const { return folder.readFile(QStringLiteral("test.ini")); }
    // The default is a text no test file holds as a value, so a result of "<default>" means that
    // the key was not found, while an empty string means that it is there without a value.
    QString read(const QString &section, const QString &key) const {
        return ReadIniValue(section, key, ini(), QStringLiteral("<default>"));
    }

    TestAppFolder folder;
};

TEST_F(IniFiles, ReadsNamesWithoutRegardToCaseAndTellsMissingFromEmpty) {
    // The blanks around "=" and at the end of the RootFolder line must not reach the value. Empty
    // has to come back as an empty string, not as the default.
    write(sjis(QStringLiteral("[frmMain]\r\nRootFolder = /data/Dat/ \r\nEmpty=\r\n[日本語]\r\nキー=値\r\n")));
    const struct {
        const char *section;
        const char *key;
        QString expected;
    } cases[] = {
        {"frmMain", "RootFolder", QStringLiteral("/data/Dat/")},
        {"FRMMAIN", "rootfolder", QStringLiteral("/data/Dat/")},
        {"frmMain", "Empty", QString()},
        {"frmMain", "Missing", QStringLiteral("<default>")},
        {"Missing", "RootFolder", QStringLiteral("<default>")},
        {"日本語", "キー", QStringLiteral("値")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.expected) << c.section << "/" << c.key;
    // A file that does not exist reads like a missing key: the caller's default comes back.
    EXPECT_EQ(ReadIniValue(QStringLiteral("a"), QStringLiteral("b"), folder.file(QStringLiteral("none.ini")),
                           QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(IniFiles, CutsLongValuesAt254BytesBeforeAHalfCharacter) {
    // The limit counts CP932 bytes, not characters. In the kanji line, byte 254 would be the first
    // half of a two-byte character after 253 letters, so the whole character is dropped and 253
    // characters remain. The plain letters of the other line fill all 254 bytes.
    write("[s]\r\nascii=" + QByteArray(300, 'a') + "\r\nkanji=" + QByteArray(253, 'a') + sjis(QStringLiteral("漢字")) +
          "\r\n");
    EXPECT_EQ(read(QStringLiteral("s"), QStringLiteral("ascii")), QString(254, u'a'));
    EXPECT_EQ(read(QStringLiteral("s"), QStringLiteral("kanji")), QString(253, u'a'));
}

TEST_F(IniFiles, SurvivesBrokenFilesAndRewritesOnlyTheKeyItTouches) {
    // The length is given because the text starts with a NUL, at which a constructor taking just
    // the pointer would stop.
    const QByteArray junk("\x00\xFF\x81\r\n", 5);
    // Puts lines that are no INI syntax before the section and inside it, and a value far beyond
    // the read limit, all ahead of the key that has to be found.
    const QByteArray original = "no equals sign here\r\n" + junk + "[s]\r\nlong=" + QByteArray(100000, 'x') +
                                "\r\nline without equals\r\nk=old\r\n\r\n[t]\r\nz=1\r\n";
    write(original);
    EXPECT_EQ(read(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("old"));
    EXPECT_EQ(read(QStringLiteral("s"), QStringLiteral("line without equals")), QStringLiteral("<default>"));
    EXPECT_EQ(read(QStringLiteral("s"), QStringLiteral("long")).size(), 254);

    // Section and key differ in case from the file and must still hit the existing line. That line
    // takes over the caller's spelling of the key, giving "K=new", while the header stays "[s]".
    ASSERT_NE(WriteIniValue(QStringLiteral("S"), QStringLiteral("K"), ini(), QStringLiteral("new")), 0);
    QByteArray expected = original;
    expected.replace("k=old", "K=new");
    EXPECT_EQ(content(), expected);

    ASSERT_NE(WriteIniValue(QStringLiteral("s"), QStringLiteral("added"), ini(), QStringLiteral("v")), 0);
    // A new key goes after the last line of its section that is not blank, so the empty line that
    // parts it from [t] stays where it was.
    EXPECT_TRUE(content().contains("K=new\r\nadded=v\r\n\r\n[t]"));
}

TEST_F(IniFiles, WritingCreatesFileSectionAndKeyInCp932) {
    // WriteIniValue tells success by any value other than 0. Neither the file nor the section
    // exists yet at this first call; the second call adds its section at the end.
    ASSERT_NE(WriteIniValue(QStringLiteral("frmMain"), QStringLiteral("DatFolder"), ini(), QStringLiteral("/d/データ/")), 0);
    ASSERT_NE(WriteIniValue(QStringLiteral("other"), QStringLiteral("x"), ini(), QStringLiteral("1")), 0);
    EXPECT_EQ(content(), "[frmMain]\r\nDatFolder=" + sjis(QStringLiteral("/d/データ/")) + "\r\n[other]\r\nx=1\r\n");
}

TEST_F(IniFiles, RefusesWhatWouldCorruptTheFile) {
    write("[s]\r\nk=old\r\n");
    // Hangul has no place in CP932, and a line break would split the value over two lines. Both
    // are refused with 0, and the old value must survive.
    EXPECT_EQ(WriteIniValue(QStringLiteral("s"), QStringLiteral("k"), ini(), QStringLiteral("한국")), 0);
    EXPECT_EQ(WriteIniValue(QStringLiteral("s"), QStringLiteral("k"), ini(), QStringLiteral("a\r\nb")), 0);
    EXPECT_EQ(content(), "[s]\r\nk=old\r\n");
    // Writing creates a missing file but not the folders above it.
    EXPECT_EQ(WriteIniValue(QStringLiteral("s"), QStringLiteral("k"), folder.file(QStringLiteral("no/such/dir.ini")),
                            QStringLiteral("v")),
              0);
}

// Names that would inject a section or a key, or be written where no read finds them again, and
// text CP932 cannot carry: every way of writing refuses them and leaves the file as it was.
TEST_F(IniFiles, RefusesNamesAndValuesThatCouldNotBeReadBack) {
    const QByteArray original("[s]\r\nk=old\r\n");
    const QString s = QStringLiteral("s");
    const QString k = QStringLiteral("k");
    const QString v = QStringLiteral("v");
    // Every row spoils exactly one of section, key and value and leaves the other two valid, so a
    // refusal can be traced to that one part.
    const struct {
        const char *name;
        QString section;
        QString key;
        QString value;
    } cases[] = {
        {"section with a line break and a header", QStringLiteral("a]\r\n[b"), k, v},
        {"section with LF", QStringLiteral("s\nt"), k, v},
        {"section with CR", QStringLiteral("s\rt"), k, v},
        {"section with ]", QStringLiteral("s]t"), k, v},
        {"section with a blank at the end", QStringLiteral("s "), k, v},
        {"section with a blank in front", QStringLiteral("\ts"), k, v},
        {"section CP932 cannot hold", QStringLiteral("設定\U0001F600"), k, v},
        {"key injecting a section", s, QStringLiteral("k\r\n[evil]\r\nx"), v},
        {"key with LF", s, QStringLiteral("k\nx"), v},
        {"key with =", s, QStringLiteral("a=b"), v},
        {"key reading as a header", s, QStringLiteral("[t]"), v},
        {"key with a blank in front", s, QStringLiteral(" k"), v},
        {"key with a lone surrogate", s, QStringLiteral("k") + QChar(0xD800), v},
        {"key with NUL", s, QStringLiteral("k") + QChar(0), v},
        {"value with CR alone", s, k, QStringLiteral("a\rb")},
        {"value with LF alone", s, k, QStringLiteral("a\nb")},
        {"value with NUL", s, k, QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"value of a lone surrogate", s, k, QString(QChar(0xDC00))},
        {"value CP932 cannot hold", s, k, QStringLiteral("東京\U0001F600")},
    };
    // One object serves all rows while write() replaces the file beneath it between the calls.
    clsIniFile file;
    file.Initialize(ini());
    for (const auto &c : cases) {
        write(original);
        EXPECT_EQ(WriteIniValue(c.section, c.key, ini(), c.value), 0) << c.name;
        // SetIniString accepts a value with a CR LF pair, which it stores as a token, but a CR or
        // LF standing alone has no such token and must be refused.
        EXPECT_FALSE(file.SetIniString(c.section, c.key, c.value)) << c.name;
        // Here the key is a prefix to which the list number is added. The refusal shows in the
        // file's bytes alone, which are compared after all three calls so that a change by any of
        // them is caught.
        file.AddIniString(c.section, c.key, c.value, 0);
        EXPECT_EQ(content(), original) << c.name;
    }
}

TEST_F(IniFiles, RefusesSectionBodiesThatWouldInjectLines) {
    // The second section is there so that a body that smuggles in "[b]" would produce a header of
    // the same name.
    const QByteArray original("[a]\r\nx=1\r\n[b]\r\ny=2\r\n");
    const struct {
        const char *name;
        QString section;
        QString body;
    } cases[] = {
        {"a line reading as a header", QStringLiteral("a"), QStringLiteral("1,宅地\r\n[b]\r\ny=3")},
        {"a header with blanks in front", QStringLiteral("a"), QStringLiteral("  [b]")},
        {"LF alone", QStringLiteral("a"), QStringLiteral("1,宅地\n[b]")},
        {"CR alone", QStringLiteral("a"), QStringLiteral("1\r2")},
        {"NUL", QStringLiteral("a"), QStringLiteral("1") + QChar(0)},
        {"a lone surrogate", QStringLiteral("a"), QString(QChar(0xD800))},
        {"section name with ]", QStringLiteral("a]\r\n[b"), QStringLiteral("1")},
    };
    // SetIniSection takes a whole body whose lines may be parted by CR LF, so a line break as such
    // is no reason to refuse; a line that would read as a header is one, even with blanks in
    // front.
    clsIniFile file;
    file.Initialize(ini());
    for (const auto &c : cases) {
        write(original);
        EXPECT_FALSE(file.SetIniSection(c.section, c.body)) << c.name;
        EXPECT_EQ(content(), original) << c.name;
    }
}

TEST_F(IniFiles, DeletingAKeyRemovesEveryCopy) {
    // The key occurs twice in [s], once with blanks and a capital letter, and again in a second
    // section whose name differs in case alone. The one in [t] must stay.
    write("[s]\r\nk=1\r\nother=x\r\n K =2\r\n[t]\r\nk=kept\r\n[S]\r\nk=3\r\n");
    clsIniFile file;
    file.Initialize(ini());
    ASSERT_TRUE(file.DeleteIniKey(QStringLiteral("s"), QStringLiteral("k")));
    // Both headers of the section remain, even the one left without lines. Were one copy
    // overlooked, it could answer the next read and the key would seem undeleted.
    EXPECT_EQ(content(), "[s]\r\nother=x\r\n[t]\r\nk=kept\r\n[S]\r\n");
    EXPECT_EQ(read(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("<default>"));
}

// Writing one key leaves every other line as it was on disk: its spacing, its line end, bytes that
// are no CP932, and a last line without a line end.
TEST_F(IniFiles, LinesNotWrittenKeepTheirBytes) {
    // Mixes LF and CR LF line ends with blanks around names and values, so that any rewriting to a
    // uniform form shows up in the byte comparison.
    const QByteArray untouchedHead = "; comment = not a key\n[s]  \r\n  key1 =  spaced value  \r\n";
    // The 24 is the byte count of the literal and has to be adjusted when its text changes. The
    // file ends after "1 " without a line end.
    const QByteArray untouchedMiddle = QByteArray("\x81\xFF\xFD junk\r\ntrail=x   \r\n\r\n", 24) + "[t]\n  last = 1 ";
    write(untouchedHead + "k=old\n" + untouchedMiddle);

    ASSERT_NE(WriteIniValue(QStringLiteral("s"), QStringLiteral("k"), ini(), QStringLiteral("new")), 0);
    // The rewritten line keeps its own LF; it is not turned into CR LF.
    EXPECT_EQ(content(), untouchedHead + "k=new\n" + untouchedMiddle);

    ASSERT_NE(WriteIniValue(QStringLiteral("t"), QStringLiteral("added"), ini(), QStringLiteral("v")), 0);
    // The last line had no line end, so CR LF is put after it first; otherwise the new key would
    // run on into the value of "last".
    EXPECT_EQ(content(), untouchedHead + "k=new\n" + untouchedMiddle + "\r\nadded=v\r\n");
    EXPECT_EQ(read(QStringLiteral("t"), QStringLiteral("last")), QStringLiteral("1"));
    EXPECT_EQ(read(QStringLiteral("s"), QStringLiteral("key1")), QStringLiteral("spaced value"));

    clsIniFile file;
    file.Initialize(ini());
    ASSERT_TRUE(file.DeleteIniKey(QStringLiteral("t"), QStringLiteral("added")));
    // Deleting takes away the added line with its own line end, but the CR LF put before it now
    // belongs to "last" and stays.
    EXPECT_EQ(content(), untouchedHead + "k=new\n" + untouchedMiddle + "\r\n");
}

TEST_F(IniFiles, MultiLineValuesTravelAsCrLfTokens) {
    clsIniFile file;
    file.Initialize(ini());
    // The same value is refused by WriteIniValue, because a raw line break would split the line.
    // SetIniString replaces CR LF by $CrLf$ before writing, and GetIniString turns it back.
    ASSERT_TRUE(file.SetIniString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("a\r\nb")));
    EXPECT_EQ(content(), "[s]\r\nk=a$CrLf$b\r\n");
    EXPECT_EQ(file.GetIniString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("a\r\nb"));
    EXPECT_EQ(file.GetIniString(QStringLiteral("s"), QStringLiteral("none"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(IniFiles, NumbersReadTheLeadingPartAndRoundHalfToEven) {
    // 2.5 and 3.5 lie halfway between whole numbers and go to the even neighbour, 2 and 4. "12abc"
    // gives 12 from its leading digits, and "abc", which has none, gives 0.
    write("[n]\r\na=2.5\r\nb=3.5\r\nc=12abc\r\nd=abc\r\ne=99999\r\n");
    clsIniFile file;
    file.Initialize(ini());
    EXPECT_EQ(file.GetIniLong(QStringLiteral("n"), QStringLiteral("a")), 2);
    EXPECT_EQ(file.GetIniLong(QStringLiteral("n"), QStringLiteral("b")), 4);
    EXPECT_EQ(file.GetIniInteger(QStringLiteral("n"), QStringLiteral("c")), 12);
    EXPECT_EQ(file.GetIniInteger(QStringLiteral("n"), QStringLiteral("d")), 0);
    EXPECT_EQ(file.GetIniInteger(QStringLiteral("n"), QStringLiteral("e")), 0);  // beyond 16 bits
    EXPECT_DOUBLE_EQ(file.GetIniDouble(QStringLiteral("n"), QStringLiteral("a")), 2.5);
}

TEST_F(IniFiles, SectionsAsListsAndWholes) {
    write("[a]\r\nk1=x\r\n\r\nk2=y$CrLf$z\r\n[b]\r\n[c]\r\nq=1\r\n");
    clsIniFile file;
    file.Initialize(ini());
    QStringList list;
    // The result is the last index of the list, not its size: two lines are followed by an empty
    // closing entry, so three entries give 2. The blank line in the file is skipped, and tokens
    // come back as line breaks.
    EXPECT_EQ(file.GetIniSectionList(QStringLiteral("A"), list), 2);
    EXPECT_EQ(list, (QStringList{QStringLiteral("k1=x"), QStringLiteral("k2=y\r\nz"), QString()}));
    // A section without lines gives -1 just as a missing one does, so the result cannot tell them
    // apart.
    EXPECT_EQ(file.GetIniSectionList(QStringLiteral("b"), list), -1);
    EXPECT_EQ(file.GetIniSectionList(QStringLiteral("missing"), list), -1);
    // The name list has no closing empty entry; three names give 2, again the last index.
    EXPECT_EQ(file.GetIniSectionNameList(list), 2);
    EXPECT_EQ(list, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    // The lines of a body need no "=", which lets a section hold plain rows.
    ASSERT_TRUE(file.SetIniSection(QStringLiteral("a"), QStringLiteral("1,宅地\r\n2,田")));
    EXPECT_EQ(file.GetIniSectionList(QStringLiteral("a"), list), 2);
    EXPECT_EQ(list.first(), QStringLiteral("1,宅地"));
    // An empty key is refused, so it does not delete the section as a whole; that is what
    // DeleteIniSection is for.
    EXPECT_FALSE(file.DeleteIniKey(QStringLiteral("c"), QString()));
    EXPECT_TRUE(file.DeleteIniKey(QStringLiteral("c"), QStringLiteral("q")));
    EXPECT_TRUE(file.DeleteIniSection(QStringLiteral("b")));
    file.GetIniSectionNameList(list);
    // Replacing [a] moved it behind [c], so callers must not rely on section order. [c] is still
    // listed although its last key is gone.
    EXPECT_EQ(list, (QStringList{QStringLiteral("c"), QStringLiteral("a")}));
}

TEST_F(IniFiles, AddIniStringKeepsAMostRecentlyUsedList) {
    write("[h]\r\nF1=A\r\nF2=B\r\nF3=C\r\n");
    clsIniFile file;
    file.Initialize(ini());
    // B is already in the list, so it moves to F1 and A takes its old place; no value appears
    // twice. The limit of 0 does not empty the list.
    file.AddIniString(QStringLiteral("h"), QStringLiteral("F"), QStringLiteral("B"), 0);
    EXPECT_EQ(content(), "[h]\r\nF1=B\r\nF2=A\r\nF3=C\r\n");
    // With a limit of 2 the new D and the former first entry B are kept and A falls out. F3 lies
    // beyond the limit and is left as it is.
    file.AddIniString(QStringLiteral("h"), QStringLiteral("F"), QStringLiteral("D"), 2);
    EXPECT_EQ(content(), "[h]\r\nF1=D\r\nF2=B\r\nF3=C\r\n");
    file.AddIniString(QStringLiteral("new"), QStringLiteral("F"), QStringLiteral("x"), 5);
    EXPECT_EQ(file.GetIniString(QStringLiteral("new"), QStringLiteral("F1")), QStringLiteral("x"));
}

TEST_F(IniFiles, HistoryListsPutTheLatestFirst) {
    write("[Folder0]\r\nFile1=/a\r\nFile2=/b\r\n");
    // With true each entry is "key,value"; with false it is the value alone.
    EXPECT_EQ(ReadHistory(QStringLiteral("Folder0"), ini(), true),
              (QStringList{QStringLiteral("File1,/a"), QStringLiteral("File2,/b")}));
    // AddToHistory takes the path first and the section second, the reverse of ReadHistory. All of
    // these are strings, so the compiler would not notice a swap.
    AddToHistory(ini(), QStringLiteral("Folder0"), QStringLiteral("File"), QStringLiteral("/b"), 0);
    EXPECT_EQ(ReadHistory(QStringLiteral("Folder0"), ini(), false), (QStringList{QStringLiteral("/b"), QStringLiteral("/a")}));
    AddToHistory(ini(), QStringLiteral("Folder1"), QStringLiteral("File"), QStringLiteral("/c"), 3);
    EXPECT_EQ(ReadHistory(QStringLiteral("Folder1"), ini(), false), QStringList{QStringLiteral("/c")});
}

}  // namespace

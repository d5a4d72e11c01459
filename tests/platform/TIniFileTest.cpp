/*
 * Writes settings files byte by byte or through TIniFile, then checks what a fresh TIniFile reads
 * back and which bytes are on disk. Changes made by the Write, Delete and Erase calls are checked
 * after UpdateFile has returned true, mostly through a second object, so that the result comes
 * from the file and not from memory. Most tests work on one path in a temporary folder owned by
 * the fixture. The last test covers files that are refused, where reads give the defaults and
 * UpdateFile must fail.
 */
#include "platform/TIniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>

#include <sys/stat.h>

namespace {

class TIniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("test.ini")) const { return m_dir.filePath(name); }

    // An ASSERT in a void helper ends only the helper: a failed write is recorded, but the calling
    // test runs on.
    void writeBytes(const QByteArray& bytes) const { ASSERT_TRUE(WriteTestFile(path(), bytes)); }
    QByteArray readBytes() const { return ReadTestFile(path()); }

    // GoogleTest builds a new fixture for each test, so every test starts with an empty folder,
    // which is removed with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(TIniFileTest, MissingFileGivesEveryDefault)
{
    const TIniFile ini(path(QStringLiteral("none.ini")));
    EXPECT_EQ(ini.ReadInteger("main", "a", 7), 7);
    EXPECT_TRUE(ini.ReadBool("main", "b", true));
    EXPECT_EQ(ini.ReadString("main", "c", "x"), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadFloat("main", "d", 2.5), 2.5);
    EXPECT_FALSE(ini.SectionExists("main"));
}

TEST_F(TIniFileTest, UnreadableFileGivesDefaults)
{
    // A folder where the file should be cannot be read as a file, even by root.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("test.ini")));
    const TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("main", "a", 3), 3);
    // A file that could not be read must not be replaced either, so UpdateFile reports failure.
    EXPECT_FALSE(ini.UpdateFile());
}

TEST_F(TIniFileTest, MalformedLinesAreSkippedAndTheRestIsRead)
{
    // The line "[broken section" lacks its closing bracket and opens no section, so "second" still
    // belongs to main. Blanks around key and value are dropped, and the last section has CR LF
    // line ends.
    writeBytes("garbage before any section\n"
               "[main]\n"
               "first=1\n"
               "no equals sign here\n"
               "=value without key\n"
               "[broken section\n"
               "second = two \n"
               "; a comment=not a key\n"
               "\n"
               "[other]\r\n"
               "third=3\r\n");
    const TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("main", "first", 0), 1);
    EXPECT_EQ(ini.ReadString("main", "second", ""), QStringLiteral("two"));
    EXPECT_FALSE(ini.ValueExists("main", "; a comment"));
    EXPECT_EQ(ini.ReadSection("main"), QStringList({"first", "second"}));
    EXPECT_EQ(ini.ReadInteger("other", "third", 0), 3);
}

TEST_F(TIniFileTest, SectionsAndKeysIgnoreCase)
{
    writeBytes("[Main]\nWriteLog=1\n");
    const TIniFile ini(path());
    EXPECT_TRUE(ini.ReadBool("MAIN", "writelog", false));
    EXPECT_TRUE(ini.SectionExists("main"));
}

TEST_F(TIniFileTest, FirstOfRepeatedKeysCounts)
{
    writeBytes("[main]\nk=first\nk=second\n");
    EXPECT_EQ(TIniFile(path()).ReadString("main", "k", ""), QStringLiteral("first"));
}

TEST_F(TIniFileTest, IntegersRoundTrip)
{
    // The default of 42 read back below is none of these values, so a lost key cannot pass for a
    // good round trip.
    for (const int value : {0, 1, -5, 2147483647, INT_MIN}) {
        TIniFile ini(path());
        ini.WriteInteger("main", "n", value);
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(TIniFile(path()).ReadInteger("main", "n", 42), value);
    }
}

TEST_F(TIniFileTest, BooleansAreStoredAsOneAndZero)
{
    TIniFile ini(path());
    ini.WriteBool("main", "on", true);
    ini.WriteBool("main", "off", false);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readBytes(), QByteArray("[main]\non=1\noff=0\n"));
    const TIniFile back(path());
    // Each default is the opposite of the stored value, so a read that falls back to it fails the
    // test.
    EXPECT_TRUE(back.ReadBool("main", "on", false));
    EXPECT_FALSE(back.ReadBool("main", "off", true));
}

TEST_F(TIniFileTest, FloatsRoundTripWithADotWhateverTheLocale)
{
    CommaLocaleScope comma;
    for (const double value : {12.5, 0.1, -1.5e-7, 1e20, 100.0, 0.0}) {
        TIniFile ini(path());
        ini.WriteFloat("main", "f", value);
        ASSERT_TRUE(ini.UpdateFile());
        // The file holds only this section and key, so a comma anywhere in it could come only from
        // the number.
        EXPECT_FALSE(readBytes().contains(',')) << value;
        EXPECT_EQ(TIniFile(path()).ReadFloat("main", "f", -1), value);
    }
}

TEST_F(TIniFileTest, TextsRoundTripExactly)
{
    // Plain blanks at the ends of a value are trimmed when read, as "second = two " shows above,
    // so the writer has to protect them. Text that already has quotes must keep them, so those
    // cannot be confused with the protection.
    const QStringList values = {
        "plain", "", " leading blank", "trailing blank ", "\"quoted\"", "'single'", "\"John Smith\"",
        "a=b=c", "; not a comment", "[not a section]", "\u00fcmlaut \u20ac \u00a7", "#1 hash",
    };
    for (const QString& value : values) {
        TIniFile ini(path());
        ini.WriteString("Parameters", "name", value);
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(TIniFile(path()).ReadString("Parameters", "name", "default"), value) << value.toStdString();
    }
}

// One stored text and what each of the three readers makes of it. Where the text does not suit the
// type, the expected value is the default passed in the test: -1, true or -1.0.
struct TBadValueCase {
    const char* stored;
    int asInt;
    bool asBool;
    double asFloat;
};

class TIniBadValueTest : public TIniFileTest, public ::testing::WithParamInterface<TBadValueCase> {};

TEST_P(TIniBadValueTest, ValuesOfAnotherTypeReadAsTheDefault)
{
    const TBadValueCase& c = GetParam();
    writeBytes(QByteArray("[main]\nk=") + c.stored + "\n");
    const TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("main", "k", -1), c.asInt);
    EXPECT_EQ(ini.ReadBool("main", "k", true), c.asBool);
    EXPECT_EQ(ini.ReadFloat("main", "k", -1.0), c.asFloat);
}

// The types are judged separately: 99999999999 is too large for an int but is a good float, and
// "1,5" is no integer yet reads as 1.5. "nan" and "inf" are refused as floats. Words for booleans
// are taken in any case, so "False" gives false although the default is true.
INSTANTIATE_TEST_SUITE_P(Values, TIniBadValueTest,
    ::testing::Values(TBadValueCase{"abc", -1, true, -1.0}, TBadValueCase{"12abc", -1, true, -1.0},
        TBadValueCase{"99999999999", -1, true, 99999999999.0}, TBadValueCase{"", -1, true, -1.0},
        TBadValueCase{"1,5", -1, true, 1.5}, TBadValueCase{"nan", -1, true, -1.0},
        TBadValueCase{"inf", -1, true, -1.0}, TBadValueCase{"2", 2, true, 2.0}, TBadValueCase{"0", 0, false, 0.0},
        TBadValueCase{"true", -1, true, -1.0}, TBadValueCase{"False", -1, false, -1.0},
        TBadValueCase{" 17 ", 17, true, 17.0}));

TEST_F(TIniFileTest, WritingKeepsCommentsOtherSectionsAndUnknownLines)
{
    writeBytes("; written by hand\n[main]\nkeep=me\nodd line\n\n[form_log]\nwin_left=10\n");
    TIniFile ini(path());
    ini.WriteInteger("main", "keep", 5);
    ini.WriteInteger("main", "added", 6);
    ini.WriteString("new", "x", "y");
    ASSERT_TRUE(ini.UpdateFile());
    // "keep" is changed in place. "added" goes after the last line of its section that is not
    // blank, ahead of the empty line that separates the sections, and the new section goes to the
    // end.
    EXPECT_EQ(readBytes(), QByteArray("; written by hand\n[main]\nkeep=5\nodd line\nadded=6\n\n"
                                      "[form_log]\nwin_left=10\n[new]\nx=y\n"));
}

TEST_F(TIniFileTest, LineBreaksInAValueCannotAddKeysOrSections)
{
    TIniFile ini(path());
    ini.WriteString("main", "k", "x\n[evil]\r\nk2=v");
    ASSERT_TRUE(ini.UpdateFile());
    const TIniFile back(path());
    EXPECT_FALSE(back.SectionExists("evil"));
    EXPECT_FALSE(back.ValueExists("main", "k2"));
    // Each line break becomes one blank, with CR LF counting as a single break, so the whole text
    // stays on the line of its key.
    EXPECT_EQ(back.ReadString("main", "k", ""), QStringLiteral("x [evil] k2=v"));
}

TEST_F(TIniFileTest, EraseSectionAndDeleteKey)
{
    writeBytes("[a]\nx=1\ny=2\n[b]\nz=3\n");
    TIniFile ini(path());
    ini.EraseSection("A");
    ini.DeleteKey("b", "Z");
    ASSERT_TRUE(ini.UpdateFile());
    // Section and key were named in the other case and are still found. Section b keeps its header
    // although its last key is gone.
    EXPECT_EQ(readBytes(), QByteArray("[b]\n"));
}

TEST_F(TIniFileTest, OlderFilesAreReadAsWindows1252AndWrittenAsUtf8)
{
    // The byte E9 followed by a blank is not valid UTF-8, so the text is taken as Windows-1252,
    // where E9 is e with an acute accent and 80 is the euro sign.
    writeBytes("[main]\npdf_author=Caf\xe9 \x80\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString("main", "pdf_author", ""), QStringLiteral("Caf\u00e9 \u20ac"));
    // No value was changed, yet UpdateFile still writes the file, now in UTF-8.
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readBytes(), QByteArray("[main]\npdf_author=Caf\xc3\xa9 \xe2\x82\xac\n"));
}

TEST_F(TIniFileTest, ByteOrderMarkIsNotPartOfTheFirstSection)
{
    // If the mark stayed in the text, the first line would not start with a bracket and k would
    // belong to no section.
    writeBytes("\xEF\xBB\xBF[main]\nk=v\n");
    EXPECT_EQ(TIniFile(path()).ReadString("main", "k", ""), QStringLiteral("v"));
}

TEST_F(TIniFileTest, WritingLeavesNoTemporaryFileAndMakesTheFolder)
{
    const QString nested = m_dir.filePath(QStringLiteral("sub/dir/q.ini"));
    TIniFile ini(nested);
    ini.WriteInteger("main", "k", 1);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("sub/dir"))).entryList(QDir::Files), QStringList({"q.ini"}));
}

} // namespace

namespace {

// A settings file of the given size: a key, then a comment that fills it.
QByteArray SettingsOfSize(qint64 size)
{
    // The opening text has 12 bytes and the final line break adds one, so size must be at least
    // 13. The filler takes size - 13 bytes, which makes the result exactly size bytes long.
    QByteArray bytes("[main]\na=5\n;");
    bytes += QByteArray(size - bytes.size() - 1, 'x');
    return bytes + '\n';
}

} // namespace

// Only a regular file within the bound is read: a pipe would block the
// start for ever, a huge file would cost a minute at every read. What is
// not read reads as empty, says why, and is never written over.
TEST_F(TIniFileTest, OnlyARegularFileWithinTheBoundIsRead)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.ini")).constData(), 0600), 0);
    ASSERT_TRUE(WriteTestFile(path("huge.ini"), SettingsOfSize(TIniFile::kMaxBytes + 1)));
    ASSERT_TRUE(WriteTestFile(path("full.ini"), SettingsOfSize(TIniFile::kMaxBytes)));
    // Value tells the outcomes apart: 5 comes from the file and 3 is the default of a file not
    // read. A null Refusal marks the file that is accepted, which is exactly at the bound, while
    // the huge one is a single byte over it.
    const struct {
        const char* Name;
        int Value;
        const char* Refusal;
    } cases[] = {
        {"pipe.ini", 3, "not a regular file"},
        {"huge.ini", 3, "larger than 1048576 bytes"},
        {"full.ini", 5, nullptr},
    };
    for (const auto& c : cases) {
        const QString file = path(QLatin1String(c.Name));
        // The pipe is left out here because opening it for reading would wait for a writer and
        // hang the test.
        const QByteArray before = QFileInfo(file).isFile() ? ReadTestFile(file) : QByteArray();
        TIniFile ini(file);
        EXPECT_EQ(ini.ReadInteger("main", "a", 3), c.Value) << c.Name;
        if (!c.Refusal) {
            EXPECT_TRUE(ini.Refusal().isEmpty()) << c.Name;
            continue;
        }
        EXPECT_TRUE(ini.Refusal().startsWith(QStringLiteral("Settings file <") + file + QStringLiteral("> not read: ")))
            << ini.Refusal().toStdString();
        EXPECT_TRUE(ini.Refusal().endsWith(QLatin1String(c.Refusal))) << ini.Refusal().toStdString();
        ini.WriteInteger("main", "a", 9);
        EXPECT_FALSE(ini.UpdateFile()) << c.Name;
        // An empty "before" stands for the pipe, which must not have been replaced by a regular
        // file; the huge file must still be there with its old bytes.
        EXPECT_EQ(QFileInfo(file).isFile(), !before.isEmpty()) << c.Name;
        if (!before.isEmpty()) {
            EXPECT_EQ(ReadTestFile(file), before) << c.Name;
        }
    }
}

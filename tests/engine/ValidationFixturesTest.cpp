// Every folder under fixtures/validation is one validation case: a script
// ("script.qlr", with any files it includes beside it), the log lines the
// validation writes ("expected.log", exactly, in order), and optionally the
// working copy it leaves ("expected-lines.txt") and a "case.ini" with the
// settings of section [settings] and the deck fields of section [expect].
// The folder is copied to a temporary folder first, so a case may write
// files.
#include "deck/DeckTestSupport.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "deck/TValidationView.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "support/TestSupport.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Runs each fixture folder as a test of its own and compares the log and the deck with what the
// folder expects. The folder names are read when the tests are registered and become the test
// parameters. Each test copies its folder, applies the settings, validates the script, and then
// compares the log, the working copy and the listed deck fields. Two tables translate the keys of
// case.ini into settings and deck fields, so a new key needs an entry there before a case can use
// it.
QString CasesFolder()
{
    return FixturePath(QStringLiteral("validation"));
}

// Called while googletest registers the tests, before any fixture exists, so it may not depend on
// the host or on settings. Sorting by name keeps the order of the cases the same on every machine.
std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    const QStringList folders = QDir(CasesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders)
        names.push_back(folder.toStdString());
    return names;
}

void CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // Leaving out the dot entries matters: with them the recursion would go back into the same
    // folder and its parent. Each level creates its target folder before copying into it.
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            CopyFolder(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
    }
}

QStringList Lines(const QString& path)
{
    QStringList lines;
    ReadTextLines(path, lines);
    return lines;
}

// The settings a case may change, by their names in the settings file.
void ApplySetting(TMainSettings& main, const QString& key, const QVariant& value)
{
    // Built once, on the first call. A switch is on for any whole number but 0. Text that is not a
    // number converts to 0 and so turns the switch off.
    static const std::map<QString, std::function<void(TMainSettings&, const QVariant&)>> setters = {
        {"stop_errors", [](TMainSettings& m, const QVariant& v) { m.StopErrors = v.toInt() != 0; }},
        {"validate_if", [](TMainSettings& m, const QVariant& v) { m.ValidateIf = v.toInt() != 0; }},
        {"checkmatchpare", [](TMainSettings& m, const QVariant& v) { m.CheckMatchPare = v.toInt() != 0; }},
        {"no_show_script", [](TMainSettings& m, const QVariant& v) { m.NoShowScript = v.toInt() != 0; }},
        {"save_intermediate", [](TMainSettings& m, const QVariant& v) { m.SaveIntermediate = v.toInt() != 0; }},
        {"frame_inception", [](TMainSettings& m, const QVariant& v) { m.FrameInception = v.toInt(); }},
        {"random_seed", [](TMainSettings& m, const QVariant& v) { m.RandomSeed = v.toInt(); }},
        {"inline_comment", [](TMainSettings& m, const QVariant& v) { m.InlineComment = v.toInt() != 0; }},
    };
    auto found = setters.find(key);
    // A misspelt key fails the test here rather than being ignored. The assertion leaves only this
    // function, which is enough to keep the end iterator from being used in the next line, and it
    // requires the function to return void.
    ASSERT_NE(found, setters.end()) << "unknown setting " << key.toStdString();
    found->second(main, value);
}

// A deck field as text, for the [expect] section.
QString Field(const TDeck& deck, const TValidationView& window, const QString& key)
{
    // Every value is turned into text so that it can be compared with the entry in case.ini.
    // Numbers are written in decimal, and lists are joined with a vertical bar.
    static const std::map<QString, std::function<QString(const TDeck&)>> fields = {
        {"Validated", [](const TDeck& d) { return QString::number(d.Window.Validated); }},
        {"HasErrors", [](const TDeck& d) { return QString::number(d.Script().HasErrors); }},
        {"CardCount", [](const TDeck& d) { return QString::number(d.Script().CardCount); }},
        {"CardCountGiven", [](const TDeck& d) { return QString::number(d.Script().CardCountGiven); }},
        {"RangeLimit", [](const TDeck& d) { return QString::number(d.Run.RangeLimit); }},
        {"RangeStart", [](const TDeck& d) { return QString::number(d.Script().RangeStart); }},
        {"RangeEnd", [](const TDeck& d) { return QString::number(d.Script().RangeEnd); }},
        {"CardWidth", [](const TDeck& d) { return FloatToStr(d.Script().CardWidth); }},
        {"CardHeight", [](const TDeck& d) { return FloatToStr(d.Script().CardHeight); }},
        {"CardWidthPx", [](const TDeck& d) { return QString::number(d.Script().CardWidthPx); }},
        {"CardHeightPx", [](const TDeck& d) { return QString::number(d.Script().CardHeightPx); }},
        {"CanvasWidth", [](const TDeck& d) { return FloatToStr(d.Script().CanvasWidth); }},
        {"CanvasHeight", [](const TDeck& d) { return FloatToStr(d.Script().CanvasHeight); }},
        {"CanvasRange", [](const TDeck& d) { return d.Script().CanvasRange; }},
        {"CanvasCenter", [](const TDeck& d) { return QStringLiteral("%1%2").arg(d.Script().CanvasCenterH).arg(d.Script().CanvasCenterV); }},
        {"CanvasWorkRange", [](const TDeck& d) { return d.Script().CanvasWorkRange; }},
        {"Dpi", [](const TDeck& d) { return QString::number(d.Script().Dpi); }},
        {"Unit", [](const TDeck& d) { return QString::number(d.Script().Unit); }},
        {"Zoom", [](const TDeck& d) { return FloatToStr(d.Script().ZoomX) + QLatin1Char(',') + FloatToStr(d.Script().ZoomY); }},
        {"Oversample", [](const TDeck& d) { return FloatToStr(d.Script().Oversample); }},
        {"ThreadCount", [](const TDeck& d) { return QString::number(d.Script().ThreadCount); }},
        {"Print", [](const TDeck& d) {
             // The three values follow each other without a separator, so case.ini has to give
             // them the same way.
             return QStringLiteral("%1%2%3").arg(d.Script().PrintDuplex).arg(d.Script().PrintFold).arg(d.Script().PrintCompare);
         }},
        {"FilterRange", [](const TDeck& d) { return d.CardStore.FilterRange(); }},
        {"RenderRange", [](const TDeck& d) { return d.Script().RenderRange; }},
        {"RenderEntries", [](const TDeck& d) { return d.Script().RenderEntries.ToStringList().join(QLatin1Char('|')); }},
        {"Specials", [](const TDeck& d) { return d.Script().GetSpecialChars(); }},
        {"HtmlExpr", [](const TDeck& d) {
             return QStringList{d.Script().HtmlExprOpen, d.Script().HtmlExprClose, d.Script().RtfExprOpen, d.Script().RtfExprClose}.join(QLatin1Char(' '));
         }},
        {"CommentPrefix", [](const TDeck& d) { return d.Script().GetCommentPrefix(); }},
        {"Todo", [](const TDeck& d) { return d.Script().TodoList.ToStringList().join(QLatin1Char('|')); }},
        {"FaultyLines", [](const TDeck& d) { return d.Script().FaultyLines.ToStringList().join(QLatin1Char('|')); }},
        {"SaveOrMergeFound", [](const TDeck& d) { return QString::number(d.Script().SaveOrMergeFound); }},
        {"SectionAutoCycle", [](const TDeck& d) { return QString::number(d.Script().SectionAutoCycle); }},
        {"VisualBlocks", [](const TDeck& d) {
             QStringList blocks;
             for (const TVisualBlock& b : d.Script().VisualBlocks)
                 blocks << QStringLiteral("%1 to %2:%3").arg(b.StartLine).arg(b.EndLine).arg(b.Params);
             return blocks.join(QLatin1Char('|'));
         }},
        {"Macros", [](const TDeck& d) { return d.Script().MacroNames.ToStringList().join(QLatin1Char('|')); }},
    };
    // The caret belongs to the window and not to the deck, so it cannot be in the table, whose
    // functions take only the deck.
    if (key == QLatin1String("CaretLine"))
        return QString::number(window.CaretLine());
    auto found = fields.find(key);
    // An unknown key gives a text that names it. The comparison in the test then fails and shows
    // the misspelt key.
    if (found == fields.end())
        return QStringLiteral("<unknown field ") + key + QLatin1Char('>');
    return found->second(deck);
}

class ValidationFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(ValidationFixture, LogAndDeckAsExpected)
{
    const QString name = QString::fromStdString(GetParam());
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString folder = work.path() + QLatin1Char('/') + name;
    CopyFolder(CasesFolder() + QLatin1Char('/') + name, folder);

    // Created before any setting is applied, as the loop below writes to the settings this object
    // holds.
    SettingsScope settings;
    QSettings caseIni(folder + QStringLiteral("/case.ini"), QSettings::IniFormat);
    caseIni.beginGroup(QStringLiteral("settings"));
    for (const QString& key : caseIni.childKeys())
        ApplySetting(settings.Module.Main, key, caseIni.value(key));
    // Groups of QSettings nest. Without this call the later beginGroup would look for
    // settings/expect and find no keys, and the deck fields would go unchecked.
    caseIni.endGroup();

    THeadlessHost host(nullptr);
    // The engine below is built with CurrentHost(), so the host has to be current by then.
    SetCurrentHost(&host);
    TLog log;
    log.SetStatusLabel(&host);
    TEngine engine(log, CurrentHost(), DMBase());
    TDeck deck;
    // The name points into the copied folder, so that included files are found beside the script
    // and files written by the case do not end up among the fixtures.
    deck.SetFileName(folder + QStringLiteral("/script.qlr"));
    QString script;
    ASSERT_TRUE(ReadTextFile(folder + QStringLiteral("/script.qlr"), script));
    engine.Validate(deck, script);

    // QUILLOR_UPDATE_FIXTURES=1 writes the log lines back as the expected
    // ones, to be reviewed before they are committed.
    if (qEnvironmentVariableIntValue("QUILLOR_UPDATE_FIXTURES") == 1) {
        // Each line ends with a line break, the last one too, while an empty list gives an empty
        // file rather than one blank line.
        auto text = [](const QStringList& lines) {
            return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        };
        // The update goes to the fixture folder itself. The comparisons below still read the copy
        // made at the start, so a case whose log has changed fails in the updating run and passes
        // in the next.
        const QString source = CasesFolder() + QLatin1Char('/') + name;
        WriteTextFile(source + QStringLiteral("/expected.log"), text(log.History()));
        // The working copy is updated only where the case already has that file. To start checking
        // it for a case, create an empty expected-lines.txt first.
        if (QFile::exists(source + QStringLiteral("/expected-lines.txt")))
            WriteTextFile(source + QStringLiteral("/expected-lines.txt"), text(deck.Script().Lines.ToStringList()));
    }
    EXPECT_EQ(log.History(), Lines(folder + QStringLiteral("/expected.log"))) << name.toStdString();
    if (QFile::exists(folder + QStringLiteral("/expected-lines.txt"))) {
        EXPECT_EQ(deck.Script().Lines.ToStringList(), Lines(folder + QStringLiteral("/expected-lines.txt")));
    }
    caseIni.beginGroup(QStringLiteral("expect"));
    for (const QString& key : caseIni.childKeys()) {
        // QSettings reads an unquoted value with commas as a list, so 1,2 arrives as two strings.
        // Joining them again gives the form that Field uses, for instance for Zoom.
        const QString expected = caseIni.value(key).toStringList().join(QLatin1Char(','));
        // The status text is kept by the log and is not a deck field, so it is compared apart from
        // the table.
        if (key == QLatin1String("Status")) {
            EXPECT_EQ(log.StatusText(), expected) << key.toStdString();
        } else {
            EXPECT_EQ(Field(deck, CurrentHost().Window<TValidationView>(), key), expected) << key.toStdString();
        }
    }
    // The host is a local variable and is destroyed on return, so the global pointer is cleared
    // first.
    SetCurrentHost(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidationFixture, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Googletest allows no hyphens or spaces in a test name, so if-else
                             // becomes if_else. Folder names must still differ after this: a-b and
                             // a_b would give the same name.
                             std::string name = info.param;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can have for bytes outside ASCII.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace

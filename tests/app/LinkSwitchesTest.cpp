// The LINK switches that shape what a linked file gives, one case each: the
// smallest linked file that shows the switch's effect, read without and with
// the switch.
#include "app/TfrmMain.h"
#include "app/linkdata/LinkedData.h"
#include "deck/TDeck.h"
#include "labels/XlsxWriter.h"
#include "run/ScriptSession.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "support/ZipEntries.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A part of a workbook changed by replacing a text in it.
bool PatchWorkbookPart(const QString& path, const QString& part, const QByteArray& from, const QByteArray& to)
{
    TZipEntries entries = ReadZipEntries(path);
    for (auto& [name, bytes] : entries) {
        if (name == part && bytes.contains(from)) {
            bytes.replace(from, to);
            return WriteZipEntries(path, entries);
        }
    }
    return false;
}

class LinkSwitches : public ::testing::Test {
public:
    void SetUp() override
    {
        auto text = [](const char* t, bool bold = false) { return TXlsxCell{QString::fromUtf8(t), false, bold}; };
        // One column for each workbook switch; "runs" holds a run in another font.
        TXlsxSheet cells{QStringLiteral("cells"),
                         {{text("tab"), text("plus"), text("dash"), text("bold"), text("runs")},
                          {text("a\tb"), text("1+1"), text("a-b"), text("Elf", true), text("plain other")}}};
        // Two columns, their cells written down the first one.
        TXlsxSheet fill{QStringLiteral("fill"), {{text("a"), text("b")}, {text("1")}, {text("2")}, {text("3")}, {text("4")}}};
        const QString book = folder.filePath(QStringLiteral("book.xlsx"));
        ASSERT_TRUE(WriteXlsx(book, {cells, fill}));
        ASSERT_TRUE(PatchWorkbookPart(book, QStringLiteral("xl/sharedStrings.xml"),
                                      "<si><t xml:space=\"preserve\">plain other</t></si>",
                                      "<si><r><t xml:space=\"preserve\">plain </t></r><r><rPr><rFont val=\"Liberation "
                                      "Serif\"/></rPr><t>other</t></r></si>"));
        ASSERT_TRUE(WriteTestFile(folder.filePath(QStringLiteral("copies.csv")), "name,copies\nOrc,2\n"));
        ASSERT_TRUE(WriteTestFile(folder.filePath(QStringLiteral("names.csv")), "name\nOrc\n"));

        window = std::make_unique<TfrmMain>(false);
        window->findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        window->Dialogs().AskSave = [](const QString&) { return QMessageBox::No; };
        window->Dialogs().Message = [this](const QString& text) { messages << text; };
    }

    // The script validated in the window, with or without the switch line
    // in front.
    void Validate(const QString& switchLine, const QString& rest, bool with)
    {
        const QString script = folder.filePath(QStringLiteral("deck.qlr"));
        ASSERT_TRUE(WriteTestFile(script, ((with ? switchLine + u'\n' : QString()) + rest).toUtf8()));
        window->OpenScript(script);
        window->Action(QStringLiteral("actValidate"))->trigger();
    }
    QString Label(const char* name) const
    {
        return window->Session().Deck().Run.GetLabelValue(QLatin1String(name));
    }

    ProgramFolderScope program;
    QTemporaryDir folder;
    std::unique_ptr<TfrmMain> window;
    QStringList messages;
};

TEST_F(LinkSwitches, EachSwitchChangesWhatItsSmallestFileGives)
{
    using TObserve = std::function<QString(LinkSwitches&)>;
    const auto label = [](const char* name) -> TObserve {
        return [name](LinkSwitches& t) { return t.Label(name); };
    };
    const struct {
        const char* Switch;
        const char* Rest;
        TObserve Observe;
        const char* Without;
        const char* With;
        std::function<void(LinkSwitches&)> Before = {};
    } cases[] = {
        // A tab in a cell is dropped, or becomes the LINKTAB text.
        {"LINKTAB=~", "LINK=book.xlsx!cells", label("[tab]"), "ab", "a~b"},
        // The LINKENCODE characters of a cell are written as codes.
        {"LINKENCODE=+", "LINK=book.xlsx!cells", label("[plus]"), "1+1", "1\\43\\1"},
        // LINKREP replaces in every cell.
        {"LINKREP=-,+", "LINK=book.xlsx!cells", label("[dash]"), "a-b", "a+b"},
        // A bold cell's tags are LINKSTYLES's.
        {"LINKSTYLES=<strong>,</strong>", "LINK=book.xlsx!cells", label("[bold]"), "<b>Elf</b>",
         "<strong>Elf</strong>"},
        // A run in another font keeps its font as a tag.
        {"LINKFONT=ON", "LINK=book.xlsx!cells", label("[runs]"), "plain other",
         "plain <Liberation Serif>other</Liberation Serif>"},
        // The cells fill the rows of the header's width.
        {"LINKFILL=ON", "LINK=book.xlsx!fill", label("[a]"), "1|2|3|4", "1|3"},
        // The copies of a multiplied row are copied, not drawn again: the
        // second card names the row it copies.
        {"LINKMULCOPY=OFF", "LINKMULTI=copies\nLINK=copies.csv",
         [](LinkSwitches& t) { return t.window->Session().Deck().Script().CardRows.join(u','); },
         "-1,0", ""},
        // A LINK after LINKPOST waits for the LINK pass after the labels:
        // with one label pass (frame_inception 1) none reads its labels.
        {"LINKPOST=ON", "LINK=names.csv",
         [](LinkSwitches& t) {
             const QString name = t.Label("[name]");
             t.window->Settings().Main.FrameInception = 2;
             return name;
         },
         "Orc", "", [](LinkSwitches& t) { t.window->Settings().Main.FrameInception = 1; }},
        // A workbook opens in the link editor instead of the desktop's program.
        {"LINKADO=ON", "LINK=book.xlsx!cells",
         [](LinkSwitches& t) {
             TLinkedData& linked = *LinkedDataOf(*t.window);
             QString opened;
             linked.OpenUrl = [&opened](const QUrl&) { opened = QStringLiteral("program"); };
             linked.OpenLinkEditor = [&opened](const QString&, QChar, const QStringList&, bool workbook) {
                 opened = workbook ? QStringLiteral("sheet editor") : QStringLiteral("text editor");
             };
             if (linked.FillLinksMenu())
                 linked.OpenLink(QStringLiteral("book.xlsx"), linked.LinksMenu().actions().value(0)->statusTip());
             return opened;
         },
         "program", "sheet editor"},
    };
    for (const auto& c : cases) {
        for (const bool with : {false, true}) {
            messages.clear();
            if (c.Before)
                c.Before(*this);
            Validate(QString::fromUtf8(c.Switch), QString::fromUtf8(c.Rest), with);
            EXPECT_EQ(c.Observe(*this), QString::fromUtf8(with ? c.With : c.Without))
                << c.Switch << (with ? " with" : " without") << " " << messages.join(u'\n').toStdString();
        }
    }
}

} // namespace

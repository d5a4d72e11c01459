// The sections window in the main window: the check list filled by the
// validation, its check marks rewriting the SECTION lines in the editor,
// clicks moving the caret, and the cycle build with its merged PDF.
#include "app/TfrmMain.h"
#include "app/sections/TfrmSections.h"
#include "deck/TDeck.h"
#include "labels/TSessionInfoView.h"
#include "platform/IniAccess.h"
#include "run/BatchRun.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "toolkit/TextFile.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Puts scripts into a real main window and checks that the section list and the SECTION lines in
// the editor stay in step. Validate sets the text and triggers the validation, which fills the
// list; Toggle changes a check mark, which the sections window answers by rewriting lines; Checked
// and EditorLines read the two sides back. Row numbers have a meaning only after a validation. The
// cycle tests start from a script file on disk and watch the build action to see which sections
// each pass contained.
class SectionsWindow : public ::testing::Test {
protected:
    // Stopped before any test runs an event loop, so its timeout cannot act on the window in the
    // middle of a test.
    SectionsWindow() { window.findChild<QTimer*>(QStringLiteral("timStart"))->stop(); }

    TfrmSections& Sections() { return dynamic_cast<TfrmSections&>(CurrentHost().Window<TSectionsView>()); }
    // The editor's lines, without their line breaks.
    QStringList EditorLines()
    {
        // Line breaks are made uniform first, so the expected lists can hold bare lines. A text
        // that ends in a break gives a last, empty element.
        QString text = window.Editor().text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return text.split(QLatin1Char('\n'));
    }
    void Validate(const QString& text)
    {
        window.SetEditorText(text);
        window.Action(QStringLiteral("actValidate"))->trigger();
    }
    QStringList Checked()
    {
        QStringList names;
        for (int i = 0; i < Sections().CheckList().count(); ++i)
            if (Sections().CheckList().item(i)->checkState() == Qt::Checked)
                names << Sections().CheckList().item(i)->text();
        return names;
    }
    void Toggle(int row, bool on)
    {
        Sections().CheckList().item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // Declared before window, because members are built in this order and the main window must
    // find the program folder already set up.
    ProgramFolderScope program;
    QTemporaryDir folder;
    TfrmMain window{false};
};

TEST_F(SectionsWindow, TheValidationListsTheSectionsAndTheirSwitches)
{
    EXPECT_FALSE(Sections().isVisible());
    Validate(QStringLiteral("CARDS=1\nSECTION=Border,ON\nENDSECTION\nSECTION=\"Main part\",OFF,N,2\nENDSECTION\n"
                            "SECTION=border,ON\nENDSECTION\n"));
    EXPECT_EQ(Sections().windowTitle(), QStringLiteral("Sections"));
    EXPECT_TRUE(Sections().isVisible());
    ASSERT_EQ(Sections().CheckList().count(), 2) << "one item per name, in any case";
    EXPECT_EQ(Checked(), QStringList{"Border"});
    EXPECT_TRUE(Sections().IsCycleExcluded(1));
    EXPECT_FALSE(Sections().IsCycleExcluded(0));
    EXPECT_FALSE(Sections().IsExclusive(5));
    Validate(QStringLiteral("CARDS=1\n"));
    EXPECT_FALSE(Sections().isVisible());
    EXPECT_EQ(Sections().CheckList().count(), 0);
}

TEST_F(SectionsWindow, CheckMarksRewriteTheSectionLines)
{
    Validate(QStringLiteral("CARDS=1\nSECTION=Border,ON\nENDSECTION\nSECTION=\"Main part\",ON,N,2\nENDSECTION\n"
                            ";SECTION=Border,ON\nsection = border,on\nENDSECTION"));
    Sections().Uppercase().setChecked(true);
    Toggle(0, false);
    Toggle(1, false);
    // Both Border lines change, and the one typed as "section = border,on" also takes the list's
    // spelling and loses its blanks. The commented line is untouched, and N and 2 behind the
    // switch are kept.
    EXPECT_EQ(EditorLines(), (QStringList{"CARDS=1", "SECTION=Border,OFF", "ENDSECTION", "SECTION=\"Main part\",OFF,N,2",
                                          "ENDSECTION", ";SECTION=Border,ON", "SECTION=Border,OFF", "ENDSECTION"}));
    EXPECT_TRUE(window.Session().Deck().Window.Modified);
    Sections().Uppercase().setChecked(false);
    Toggle(0, true);
    // The option sets the case of the keyword and the switch, while the name keeps its own.
    EXPECT_EQ(EditorLines()[1], QStringLiteral("section=Border,on"));
    EXPECT_EQ(EditorLines()[6], QStringLiteral("section=Border,on"));
    Sections().findChild<QPushButton*>(QStringLiteral("btnDisableAll"))->click();
    EXPECT_TRUE(Checked().isEmpty());
    EXPECT_EQ(EditorLines()[3], QStringLiteral("section=\"Main part\",off,N,2"));
    Sections().Uppercase().setChecked(true);
    Sections().findChild<QPushButton*>(QStringLiteral("btnEnableAll"))->click();
    EXPECT_EQ(Checked(), (QStringList{"Border", "Main part"}));
    EXPECT_EQ(EditorLines()[1], QStringLiteral("SECTION=Border,ON"));
    // The rewritten script validates with the switches it shows.
    window.Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_EQ(Checked(), (QStringList{"Border", "Main part"}));
}

// O after the switch makes C exclusive: turning it on turns A and D off, while B stays on because
// of its N.
TEST_F(SectionsWindow, AnExclusiveSectionSwitchesTheOthersOffButNotThoseOutOfTheCycle)
{
    Validate(QStringLiteral("CARDS=1\nSECTION=A,ON\nENDSECTION\nSECTION=B,ON,N\nENDSECTION\nSECTION=C,OFF,O\n"
                            "ENDSECTION\nSECTION=D,ON\nENDSECTION\n"));
    Toggle(2, true);
    EXPECT_EQ(Checked(), (QStringList{"B", "C"}));
    EXPECT_EQ(EditorLines().mid(1, 7), (QStringList{"SECTION=A,OFF", "ENDSECTION", "SECTION=B,ON,N", "ENDSECTION",
                                                     "SECTION=C,ON,O", "ENDSECTION", "SECTION=D,OFF"}));
    // Unchecking it changes only itself.
    Toggle(2, false);
    EXPECT_EQ(Checked(), QStringList{"B"});
}

TEST_F(SectionsWindow, AClickGoesToTheSectionAndADoubleClickToItsEnd)
{
    Validate(QStringLiteral("CARDS=1\nSECTION=Outer,ON\nTEXT=x\nSECTION=Inner,ON\nENDSECTION\nENDSECTION\n"
                            "SECTION=Outer,ON\nSECTION=Inner,OFF\n;ENDSECTION\nENDSECTION\nTEXT=y\nENDSECTION\n"));
    int line = -1;
    int column = -1;
    Sections().SectionClicked(0);
    window.Editor().getCursorPosition(&line, &column);
    EXPECT_EQ(line, 6) << "the last line of the section";
    Sections().SectionDoubleClicked(0);
    window.Editor().getCursorPosition(&line, &column);
    EXPECT_EQ(line, 11) << "past the nested block";
    Sections().SectionDoubleClicked(1);
    window.Editor().getCursorPosition(&line, &column);
    EXPECT_EQ(line, 9);
}

TEST(SectionsWindowOptions, UppercaseAndPdfMergeAreKeptInTheSettings)
{
    ProgramFolderScope program;
    const QString section = QStringLiteral("form_section");
    // The first pass meets the defaults, Uppercase on and PdfMerge off, and flips both. Its window
    // is destroyed at the end of the pass, so the second can see the flipped values only if they
    // reached the settings.
    for (const bool change : {true, false}) {
        TfrmMain window(false);
        window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        auto& sections = dynamic_cast<TfrmSections&>(CurrentHost().Window<TSectionsView>());
        // The defaults first, then what the last window kept.
        EXPECT_EQ(sections.Uppercase().isChecked(), change);
        EXPECT_EQ(sections.PdfMerge().isChecked(), !change);
        if (change) {
            sections.Uppercase().setChecked(false);
            sections.PdfMerge().setChecked(true);
        }
    }
    // Each fallback is the opposite of the expected value, so a key that is missing fails the
    // check.
    EXPECT_FALSE(IniReadBool(section, QStringLiteral("section_uppercase"), true));
    EXPECT_TRUE(IniReadBool(section, QStringLiteral("section_pdfmerge"), false));
}

TEST_F(SectionsWindow, ACycleBuildsEachSectionAloneAndMergesItsPdfsInOrder)
{
    const QString script = folder.filePath(QStringLiteral("cycle.qlr"));
    // A is off but is to be built twice, B is on and out of the cycle by its N, and C is on with
    // one pass.
    const QString text = QStringLiteral(
        "CARDS=1\nCARDSIZE=2,3\nDPI=30\n"
        "SECTION=A,OFF,,2\nSAVEPDF=a.pdf\nENDSECTION\n"
        "SECTION=B,ON,N\nSAVEPDF=b.pdf\nENDSECTION\n"
        "SECTION=C,ON\nSAVEPDF=c.pdf\nENDSECTION\n");
    ASSERT_TRUE(WriteTextFile(script, text));
    window.OpenScript(script);
    window.Action(QStringLiteral("actValidate"))->trigger();
    ASSERT_EQ(Sections().CheckList().count(), 3);
    Sections().PdfMerge().setChecked(true);

    // Each build records which sections it built and the pass it was.
    QStringList builds;
    // Qt calls slots in the order of connection, so this one, connected last, looks at the deck
    // after the window's own slot has run.
    auto connection = QObject::connect(window.Action(QStringLiteral("actValBuild")), &QAction::triggered, &window, [&] {
        const TDeck& deck = window.Session().Deck();
        QString saved;
        // The names of the PDFs in the built script tell which sections were on: a.pdf and b.pdf
        // give "ab".
        for (int i = 0; i < deck.Script().SavePdfCount(); ++i)
            saved += QFileInfo(deck.Script().GetSavePdfName(i)).baseName();
        builds << saved + QString::number(CurrentHost().Window<TSessionInfoView>().SectionRepetition());
    });
    Sections().findChild<QPushButton*>(QStringLiteral("btnCycle"))->click();
    QObject::disconnect(connection);
    // B is on in every build (out of the cycle, its mark stays), never alone.
    EXPECT_EQ(builds, (QStringList{"ab1", "ab2", "bc1"}));
    EXPECT_FALSE(window.Session().Deck().Window.SectionLoopRunning);
    // The cycle moves the switches for its passes and puts them back at the end, so A is off again
    // as in the file.
    EXPECT_EQ(Checked(), (QStringList{"B", "C"}));
    QString restored = window.Editor().text();
    restored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(restored, text);
    // a.pdf twice, then c.pdf, merged beside the script.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("cycle.pdf"))));
}

TEST_F(SectionsWindow, CycleBuildSwitchRunsTheWindowsCycleInPlaceOfTheBuild)
{
    const QString script = folder.filePath(QStringLiteral("switch.qlr"));
    ASSERT_TRUE(WriteTextFile(script, QStringLiteral("CARDS=1\nCARDSIZE=2,3\nDPI=30\n"
                                                     "SECTION=A,ON\nSAVEPDF=a.pdf\nENDSECTION\n"
                                                     "SECTION=B,OFF\nSAVEPDF=b.pdf\nENDSECTION\n")));
    QStringList builds;
    QObject::connect(window.Action(QStringLiteral("actValBuild")), &QAction::triggered, &window, [&] {
        const TDeck& deck = window.Session().Deck();
        QString saved;
        for (int i = 0; i < deck.Script().SavePdfCount(); ++i)
            saved += QFileInfo(deck.Script().GetSavePdfName(i)).baseName();
        builds << saved;
    });
    // B is off in the file, yet it gets its own build, since the cycle sets the switches itself.
    const TBatchOutcome outcome = window.ProcessCommandLine({script, QStringLiteral("/CYCLEBUILD")});
    EXPECT_EQ(builds, (QStringList{"a", "b"})) << "each section built alone by the window";
    EXPECT_TRUE(outcome.Close);
    EXPECT_EQ(outcome.ExitStatus, 0);

    // Without the window shown the switch is a plain build.
    builds.clear();
    Sections().Hide();
    ASSERT_TRUE(WriteTextFile(script, QStringLiteral("CARDS=1\nCARDSIZE=2,3\nDPI=30\n")));
    const TBatchOutcome plain = window.ProcessCommandLine({script, QStringLiteral("/CYCLEBUILD")});
    // The plain build does not go through the window's build action, so nothing is recorded;
    // BuildComplete below shows that it ran.
    EXPECT_TRUE(builds.isEmpty());
    EXPECT_TRUE(plain.Close);
    EXPECT_TRUE(window.Session().Deck().Run.BuildComplete);
}

} // namespace

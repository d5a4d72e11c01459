// The sections window's work on the script's text: SECTION lines found and
// switched, the ENDSECTION of a block, the order of a cycle build with its
// loop counts and the merge of the PDF files the cycle wrote.
#include "deck/TDeck.h"
#include "modules/qpdf/QpdfSupport.h"
#include "run/SectionCycle.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <gtest/gtest.h>

namespace {

// One row of the switching table: the script line, the section name asked for, the state wanted,
// the letter case of the rewritten keyword and state, and the text expected back.
struct TCycleSwitchCase {
    const char* Line;
    const char* Name;
    bool On;
    bool Uppercase;
    const char* Result; // nullptr: the line is not the section's
};

TEST(SectionLines, SwitchingRewritesOnlyTheSectionsOwnLines)
{
    // Names match without regard to case or surrounding spaces, and the rewritten line takes the
    // name as the caller spells it: "section = border , off" becomes "SECTION=Border,ON". Quotes
    // and the fields after the state are kept. A line with no state, or with one field too many,
    // is refused like a line of another section.
    const TCycleSwitchCase cases[] = {
        {"SECTION=Border,ON", "Border", false, true, "SECTION=Border,OFF"},
        {"SECTION=Border,ON", "Border", false, false, "section=Border,off"},
        {"section = border , off", "Border", true, true, "SECTION=Border,ON"},
        {"SECTION=\"Main part\",ON,N,2", "Main part", false, true, "SECTION=\"Main part\",OFF,N,2"},
        {"SECTION=Back,OFF,O", "Back", true, true, "SECTION=Back,ON,O"},
        {"SECTION=Border,ON", "Back", false, true, nullptr},
        {"SECTION=Border", "Border", false, true, nullptr},
        {"SECTION=Border,ON,N,2,9", "Border", false, true, nullptr},
        {"ENDSECTION", "Border", false, true, nullptr},
        {"TEXT=Border,ON", "Border", false, true, nullptr},
        {";SECTION=Border,ON", "Border", false, true, nullptr},
    };
    TDeck deck;
    // The ";SECTION" row is a comment only under this prefix, so the test stops here if the
    // default differs.
    ASSERT_EQ(deck.Script().GetCommentPrefix(), QStringLiteral(";"));
    for (const TCycleSwitchCase& c : cases) {
        const std::optional<QString> result = SwitchedSectionLine(QString::fromUtf8(c.Line), QString::fromUtf8(c.Name),
                                                                  c.On, c.Uppercase, deck.Script());
        // An expected refusal is tested apart. In the other branch value_or turns an unexpected
        // refusal into a plain text mismatch instead of reading an empty optional.
        if (!c.Result)
            EXPECT_FALSE(result.has_value()) << c.Line;
        else
            EXPECT_EQ(result.value_or(QStringLiteral("(none)")), QString::fromUtf8(c.Result)) << c.Line;
    }
}

TEST(SectionLines, EverySectionLineOfTheScriptIsSwitchedAndTheLastOneFound)
{
    TDeck deck;
    TSectionTextLines lines({"SECTION=A,ON", "TEXT=1,a,0,0,1,1", "ENDSECTION", "SECTION=B,ON", "ENDSECTION",
                             "SECTION=a,ON,,3", "ENDSECTION"});
    // The return value counts the switched lines: indexes 0 and 5 match, the latter written as
    // "a". Its empty third field must survive, since dropping it would move the 3 into another
    // field.
    EXPECT_EQ(SwitchSectionLines(lines, QStringLiteral("A"), false, true, deck.Script()), 2);
    EXPECT_EQ(lines.Lines(), (QStringList{"SECTION=A,OFF", "TEXT=1,a,0,0,1,1", "ENDSECTION", "SECTION=B,ON",
                                          "ENDSECTION", "SECTION=A,OFF,,3", "ENDSECTION"}));
    // Indexes start at zero and the later of the two matches wins; -1 means that no line names the
    // section.
    EXPECT_EQ(LastSectionLine(lines, QStringLiteral("A"), deck.Script()), 5);
    EXPECT_EQ(LastSectionLine(lines, QStringLiteral("C"), deck.Script()), -1);
}

TEST(SectionLines, TheEndOfABlockSkipsNestedBlocksAndComments)
{
    TDeck deck;
    const TSectionTextLines lines({"SECTION=Outer,ON", "SECTION=Inner,ON", ";ENDSECTION", "ENDSECTION", "TEXT=x",
                                   "ENDSECTION", "ENDSECTION"});
    EXPECT_EQ(SectionEndLine(lines, 0, deck.Script()), 5);
    EXPECT_EQ(SectionEndLine(lines, 1, deck.Script()), 3);
    // The only ENDSECTION closes Inner, so Outer stays open and the search gives -1.
    const TSectionTextLines open({"SECTION=Open,ON", "SECTION=Inner,ON", "ENDSECTION"});
    EXPECT_EQ(SectionEndLine(open, 0, deck.Script()), -1);
}

// Sets just the fields these cycle tests depend on; the rest of the entry keeps its defaults.
TSectionEntry CycleSection(const char* name, bool checked, bool notInCycle, int loops)
{
    TSectionEntry entry;
    entry.Name = QString::fromUtf8(name);
    entry.Checked = checked;
    entry.NotInCycle = notInCycle;
    entry.Loops = loops;
    return entry;
}

TEST(SectionCycle, EachSectionIsBuiltAloneItsLoopCountTimesThenTheMarksComeBack)
{
    // A loops twice, B stays out of the cycle, C builds once, D not at all.
    const std::vector<TSectionEntry> sections = {CycleSection("A", false, false, 2), CycleSection("B", true, true, 1),
                                                 CycleSection("C", true, false, 1), CycleSection("D", false, false, 0)};
    // A step is a section index and a pass counted from 1. The check mark plays no part in the
    // choice: unchecked A gets two steps, while checked B is left out.
    EXPECT_EQ(SectionCyclePlan(sections),
              (std::vector<TSectionCycleStep>{{0, 1}, {0, 2}, {2, 1}}));

    // Starts out equal to the Checked values above, as the marks the cycle has to restore.
    std::vector<bool> marks = {false, true, true, false};
    QStringList events;
    TSectionCycleActions actions;
    actions.SetSection = [&](int section, bool on) { marks[size_t(section)] = on; };
    actions.SetPass = [&](int pass) { events << QStringLiteral("pass %1").arg(pass); };
    // Records which sections are on at the moment of the build, so a switch made too late shows up
    // in the event text. "build AB" also proves that C, checked at the start, is off while A is
    // built.
    actions.ValidateAndBuild = [&] {
        QString on;
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i])
                on += sections[i].Name;
        events << QStringLiteral("build ") + on;
    };
    RunSectionCycle(sections, actions);
    // B keeps its mark throughout: the cycle switches only the sections it builds.
    EXPECT_EQ(events, (QStringList{"pass 1", "build AB", "pass 2", "build AB", "pass 1", "build BC"}));
    EXPECT_EQ(marks, (std::vector<bool>{false, true, true, false}));
}

TEST(SectionCycle, AFailingBuildStillPutsTheMarksBack)
{
    const std::vector<TSectionEntry> sections = {CycleSection("A", true, false, 1), CycleSection("B", true, false, 1)};
    std::vector<bool> marks = {true, true};
    TSectionCycleActions actions;
    actions.SetSection = [&](int section, bool on) { marks[size_t(section)] = on; };
    actions.SetPass = [](int) {};
    // Fails on the very first build, when the marks are already changed for A alone. The exception
    // must still reach the caller, and B must be on again afterwards.
    actions.ValidateAndBuild = [] { throw std::runtime_error("build failed"); };
    EXPECT_THROW(RunSectionCycle(sections, actions), std::runtime_error);
    EXPECT_EQ(marks, (std::vector<bool>{true, true}));
}

// A one-page PDF the given number of millimetres wide.
void CyclePdf(const QString& file, int width)
{
    QPdfWriter writer(file);
    // ExactMatch keeps Qt from replacing the size with a nearby standard one, which would spoil
    // the width used to recognise the page.
    writer.setPageSize(QPageSize(QSizeF(width, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    // Declared after the writer, so it is destroyed first and ends the painting while the writer
    // still exists.
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), QString::number(width));
}

// Reads back each page's width in millimetres, in page order. An unreadable file gives an empty
// list, which fails the comparison with the expected widths.
std::vector<int> CyclePageWidths(const QString& file)
{
    QPDF pdf;
    QString error;
    std::vector<int> widths;
    if (!ReadPdf(pdf, file, error))
        return widths;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
        // PDF units are 1/72 inch. Rounding absorbs a size stored in whole points: 120 mm is about
        // 340 points, which converts back to 119.94 and rounds to 120.
        widths.push_back(int(std::lround((box.urx - box.llx) * 25.4 / 72)));
    }
    return widths;
}

TEST(SectionCycle, TheWrittenPdfsAreMergedInTheOrderWritten)
{
    QTemporaryDir folder;
    const QString a = folder.filePath(QStringLiteral("a.pdf"));
    const QString c = folder.filePath(QStringLiteral("c.pdf"));
    CyclePdf(a, 120);
    CyclePdf(c, 100);
    // A script without a name merges into "deck.pdf" beside what it wrote.
    const QString target = CycleMergeTarget(QString(), {a, c});
    EXPECT_EQ(target, folder.filePath(QStringLiteral("deck.pdf")));
    // A named script decides both folder and name, whatever was written elsewhere. Only the last
    // suffix is replaced, so "cards.v2" stays whole.
    EXPECT_EQ(CycleMergeTarget(QStringLiteral("/games/cards.v2.qlr"), {a}), QStringLiteral("/games/cards.v2.pdf"));
    QString error;
    // Listing a twice must give its page twice; the differing widths make the order visible.
    ASSERT_TRUE(MergeCyclePdfs({a, c, a}, target, error)) << error.toStdString();
    EXPECT_EQ(CyclePageWidths(target), (std::vector<int>{120, 100, 120}));
    // Merged again over the older result.
    ASSERT_TRUE(MergeCyclePdfs({c}, target, error)) << error.toStdString();
    // A single page shows that the older three-page result was replaced and not appended to.
    EXPECT_EQ(CyclePageWidths(target), (std::vector<int>{100}));
}

TEST(SectionCycle, AMergeThatCannotBeWrittenKeepsTheOldFileAndSaysSo)
{
    QTemporaryDir folder;
    const QString a = folder.filePath(QStringLiteral("a.pdf"));
    CyclePdf(a, 110);
    QString error;
    // An input that cannot be read fails the whole merge, and the message names that file.
    EXPECT_FALSE(MergeCyclePdfs({folder.filePath(QStringLiteral("missing.pdf"))}, folder.filePath(QStringLiteral("m.pdf")),
                                error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.pdf"))) << error.toStdString();
    // A target inside a file cannot be made.
    const QString target = a + QStringLiteral("/deck.pdf");
    EXPECT_FALSE(MergeCyclePdfs({a}, target, error));
    // Comparing the full text also shows that the message of the earlier failure was replaced.
    EXPECT_EQ(error, QStringLiteral("Unable to create <") + target
                         + QStringLiteral(">\nPlease check if the file is already open in your PDF Viewer"));
    // The file standing in the target's path is also the merge's input, and it must still be
    // readable with its one page.
    EXPECT_EQ(CyclePageWidths(a), (std::vector<int>{110}));
}

} // namespace

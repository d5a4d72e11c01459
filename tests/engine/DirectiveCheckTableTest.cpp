// The directive ids and the table of per-directive checks: every id is
// named after its catalogue row, the registered families cover their
// directives, and the ids still on the default check are listed here, so
// that each family that registers its checks shortens this list.
#include "engine/CheckCaseSupport.h"
#include "engine/validation/DirectiveChecks.h"
#include "support/TestSupport.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveInfo.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(CommandIds, EveryNameIsItsCatalogueRow)
{
    QFile header(FixturePath(QStringLiteral("../../src/toolkit/Directives.def")));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    const QRegularExpression constant(QStringLiteral("^QL_DIRECTIVE\\((\\w+),\\s*(\\d+),"),
                                      QRegularExpression::MultilineOption);
    int count = 0;
    for (auto match = constant.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        EXPECT_EQ(KeywordRow(m.captured(2).toInt()).Name.toString(), m.captured(1));
        ++count;
    }
    EXPECT_EQ(count, KeywordCount);
    EXPECT_EQ(KeywordRow(Cmd::QUILLOR).Name, u"QUILLOR");
    EXPECT_EQ(Cmd::ZOOM, KeywordCount);
}

TEST(DirectiveChecks, StructureDirectivesNeedNoCheck)
{
    for (int id : {Cmd::IF, Cmd::ENDIF, Cmd::INCLUDE, Cmd::LINKSEP, Cmd::LINKUNI, Cmd::SECTION, Cmd::SEQUENCE}) {
        const TDirectiveCheck* entry = DirectiveChecks().Find(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_TRUE(entry->Handled) << id;
    }
    EXPECT_FALSE(DirectiveChecks().Find(Cmd::LINK)->Handled);
}

TEST(DirectiveChecks, DeckFormatAndBuildControlAreRegistered)
{
    for (int id : {Cmd::CARDS, Cmd::CARDSIZE, Cmd::CANVAS, Cmd::CANVASSIZE, Cmd::CANVASWORK, Cmd::DPI, Cmd::UNIT,
                   Cmd::ZOOM, Cmd::ORIGIN, Cmd::OVERSAMPLE, Cmd::BASERANGE, Cmd::COMPARE, Cmd::CORRECTION,
                   Cmd::EXPRESSION, Cmd::FLAGS, Cmd::FOLDER, Cmd::LOG, Cmd::PRINT, Cmd::RANGE, Cmd::RENDER,
                   Cmd::SEEDRANGE, Cmd::SPECIAL, Cmd::THREADS})
        EXPECT_NE(DirectiveChecks().Find(id), nullptr) << KeywordRow(id).Name.toString().toStdString();
}

// A walk over all 192 directive ids: each has its own check in the table,
// or (RANGEAUTO) is dispatched like a label line before the table is asked;
// none falls to the default check of the per-directive frame.
TEST(DirectiveChecks, NoIdFallsToTheDefaultCheck)
{
    ASSERT_EQ(KeywordCount, 192);
    QStringList fallThrough;
    for (int id = 1; id <= KeywordCount; ++id)
        if (!DirectiveChecks().Find(id) && id != Cmd::RANGEAUTO)
            fallThrough << KeywordRow(id).Name.toString();
    EXPECT_EQ(fallThrough, QStringList());
    EXPECT_TRUE(IdsWithDefaultCheck().empty());
}

// The one id outside the table: with "=" it passes like a label line,
// without it is a syntax error, which the label pass finds first.
TEST_F(CheckRun, RangeAutoIsDispatchedLikeALabelLine)
{
    EXPECT_EQ(Validate(QStringLiteral("[x]=a|b|a\nRANGEAUTO=[x]\n")), QStringList());
    EXPECT_EQ(Validate(QStringLiteral("[x]=a|b|a\nRANGEAUTO=[x]\nRANGEAUTO\n")),
              (QStringList{"3: Incorrect directive syntax <RANGEAUTO=sequence> : RANGEAUTO",
                           "Invalid labels, validation aborted"}));
}

TEST(DirectiveCheckTable, EachRowComesFromTheFamilyTheDirectiveTableNames)
{
    for (int id = 1; id <= KeywordCount; ++id) {
        const QString family = QString::fromLatin1(DirectiveInfo(id).CheckFamily);
        EXPECT_EQ(DirectiveChecks().FamilyOf(id), family == QLatin1String("Passes") ? QString() : family)
            << DirectiveInfo(id).Name;
    }
}

} // namespace

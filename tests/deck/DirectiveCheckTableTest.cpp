// The directive ids and the table of per-directive checks: every id is
// named after its catalogue row, the registered families cover their
// directives, and the ids still on the default check are listed here, so
// that each family that registers its checks shortens this list.
#include "deck/DirectiveChecks.h"
#include "support/TestSupport.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/CommandIds.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(CommandIds, EveryNameIsItsCatalogueRow)
{
    QFile header(FixturePath(QStringLiteral("../../src/toolkit/CommandIds.h")));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    const QRegularExpression constant(QStringLiteral("inline constexpr int (\\w+) = (\\d+);"));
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

// The directives whose family has not registered its checks yet. A family
// that registers removes its ids here; in the end the list is empty.
TEST(DirectiveChecks, IdsStillOnTheDefaultCheck)
{
    QStringList names;
    for (int id : IdsWithDefaultCheck())
        names << KeywordRow(id).Name.toString();
    const QStringList expected = {QStringLiteral("RANGEAUTO")};
    EXPECT_EQ(names, expected);
}

} // namespace

// The table of insert actions: names and keys unique, every submenu named,
// and the one dialog of another window.
#include "toolkit/InsertActions.h"

#include <QKeySequence>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(InsertActionsTable, NamesAndKeysAreUnique)
{
    QSet<QString> names;
    QSet<int> keys;
    for (const TInsertAction& action : InsertActionTable()) {
        const QString name = QLatin1String(action.Name);
        EXPECT_TRUE(name.startsWith(QLatin1String("act"))) << action.Name;
        EXPECT_FALSE(names.contains(name)) << action.Name;
        names.insert(name);
        if (action.Key.toCombined() != 0) {
            EXPECT_FALSE(keys.contains(action.Key.toCombined())) << action.Name;
            keys.insert(action.Key.toCombined());
        }
        EXPECT_EQ(FindInsertAction(name), &action);
    }
    EXPECT_EQ(FindInsertAction(QStringLiteral("actNothing")), nullptr);
    // Ctrl+P is the search's Previous: the frame-name character has no key.
    EXPECT_EQ(FindInsertAction(QStringLiteral("actInsertNameFrame"))->Key.toCombined(), 0);
    EXPECT_EQ(QKeySequence(FindInsertAction(QStringLiteral("actAutoLayoutMonoRandom"))->Key).toString(),
              QStringLiteral("Ctrl+Shift+F1"));
}

TEST(InsertActionsTable, TheOnlyDialogOfAnotherWindowIsTheExpressions)
{
    // The window runs the expression dialog for every action of that kind.
    QStringList others;
    for (const TInsertAction& action : InsertActionTable())
        if (action.Kind == TInsertKind::OtherWindow)
            others << QLatin1String(action.Name);
    EXPECT_EQ(others, QStringList{QStringLiteral("actPickExpression")});
}

} // namespace

// The stacks of the open IF and SELECT blocks. One character per block, the
// innermost last. IF: "1" the current branch runs, "0" not yet (a later
// ELSEIF or ELSE may run), "2" a branch has run. SELECT: "2" the current CASE
// runs, "0" no CASE has matched yet, "1" one has and this one does not run.
#pragma once

#include <QString>
#include <QStringList>

struct TDeckConditions {
    QString IfStack;
    QString SelectStack;
    QStringList SelectValues; // the value of each open SELECT
};

// The text holds nothing but _TRUE_, _FALSE_, _NOT_, _AND_, _OR_ and blanks.
bool IsBooleanOnly(const QString& text);

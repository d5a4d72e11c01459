// The stacks of the open IF and SELECT blocks. One character per block, the
// innermost last. IF: "1" the current branch runs, "0" not yet (a later
// ELSEIF or ELSE may run), "2" a branch has run. SELECT: "2" the current CASE
// runs, "0" no CASE has matched yet, "1" one has and this one does not run.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct TDeckConditions {
    QString IfStack;
    QString SelectStack;
    QStringList SelectValues; // the value of each open SELECT
};

// The text holds nothing but _TRUE_, _FALSE_, _NOT_, _AND_, _OR_ and blanks.
bool IsBooleanOnly(const QString& text);

// A condition worked out once per build: the comparisons it makes, in the
// order they are evaluated, and how their results combine. Per card only the
// comparisons run. A condition whose shape depends on the card (braces
// around a whole group) or that is not plain boolean text stays uncompiled,
// and is evaluated from its text as before.
class TConditionProgram {
public:
    static TConditionProgram Compile(const QString& condition);
    static TConditionProgram Uncompiled(const QString& condition);

    const QString& Text() const { return m_text; }
    bool IsCompiled() const { return m_compiled; }
    const QStringList& Comparisons() const { return m_comparisons; }
    // The condition's value from its comparisons' results.
    bool Combine(const std::vector<char>& results) const;

private:
    enum class TNodeKind : char { Constant, Comparison, Not, And, Or };
    struct TNode {
        TNodeKind Kind = TNodeKind::Constant;
        bool Value = false; // Constant
        int A = -1;         // Comparison: its index; Not/And/Or: first operand node
        int B = -1;         // And/Or: second operand node
    };
    friend class TConditionCompiler;

    bool NodeValue(int node, const std::vector<char>& results) const;

    QString m_text;
    bool m_compiled = false;
    QStringList m_comparisons;
    std::vector<TNode> m_nodes;
    int m_root = -1; // -1: always false
};

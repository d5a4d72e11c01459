// Names matched against file masks: "*" any run of characters, "?" one
// character, "[abc]" or "[a-z]" one character of a set ("[!...]" one not
// in it), without regard to case. A mask with an unclosed "[" matches no
// name. The mask is turned into a regular expression once, by Qt's wildcard
// conversion, so one mask can test many names quickly.
#pragma once

#include <QRegularExpression>
#include <QString>

class TNameMask {
public:
    explicit TNameMask(const QString& mask);

    bool Matches(const QString& name) const;
    bool IsValid() const { return m_valid; }

private:
    QRegularExpression m_expression;
    bool m_valid = true;
};

// One-off test of a name against a mask.
bool MatchesMask(const QString& name, const QString& mask);

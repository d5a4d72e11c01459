// Names matched against file masks: "*" any run of characters, "?" one
// character, "[abc]" or "[a-z]" one character of a set ("[!...]" one not
// in it), without regard to case. A mask with an unclosed "[" matches no
// name. The mask is read once, so one mask can test many names quickly.
#pragma once

#include <QString>

#include <utility>
#include <vector>

class TNameMask {
public:
    explicit TNameMask(const QString& mask);

    bool Matches(const QString& name) const;
    bool IsValid() const { return m_valid; }

private:
    struct Element {
        enum Kind { Literal, AnyOne, AnyRun, Set } kind = Literal;
        char16_t ch = 0;                                  // Literal, upper case
        std::vector<std::pair<char16_t, char16_t>> ranges; // Set, upper case
        bool negated = false;                             // Set
    };

    bool MatchesAt(const Element& element, char16_t ch) const;

    std::vector<Element> m_elements;
    bool m_valid = true;
};

// One-off test of a name against a mask.
bool MatchesMask(const QString& name, const QString& mask);

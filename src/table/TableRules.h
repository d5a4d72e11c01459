// The rule words of the table, which DECK and TOKEN lines give their decks,
// cards and tokens (a "!" list): what happens when an object takes an
// occupied frame (MAX1, TAGFRA), where a deck's drawn cards go (DRAW) and
// which counters a double click steps (DBCLDCK, DBCLCRD). Words with an
// argument are known by their first eleven characters.
#pragma once

#include <QString>

struct TTableRuleWord {
    const char* Word;
    bool TakesArgument;
};

inline constexpr TTableRuleWord kTableRuleWords[] = {
    {"MAX1->BLOCK", false}, {"MAX1->PUSHB", false}, {"MAX1->PUSHF", false}, {"MAX1->JUMPB", false},
    {"MAX1->JUMPF", false}, {"MAX1->DELET", false}, {"MAX1->FRAME", true},  {"MAX1->FRAMR", true},
    {"TAGFRA->EQU", true},  {"DRAW->FRAME", true},  {"DRAW->FRAMR", true},  {"DBCLDCK->CN", true},
    {"DBCLCRD->CN", true},
};

// The length of the words that take an argument after them.
inline constexpr int kTableRuleWordLength = 11;

// Whether one rule (upper-cased, trimmed) is a word of the table.
bool IsTableRule(const QString& rule);
// The first rule of a rules text (a "!" list, upper-cased) that is no word
// of the table; empty when every one is (or the text is empty).
QString UnknownTableRule(const QString& rules);

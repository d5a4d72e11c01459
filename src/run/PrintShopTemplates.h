// Ready-made deck scripts for four on-line print shops (Artscow, Print &
// Play, Printer's Studio, The Game Crafter), one per card format the shop
// prints. A template's lines may begin with the placeholder "@COMMENT@",
// which stands for the deck's comment prefix; every template is a complete
// script that validates and builds.
#pragma once

#include <QString>
#include <QStringList>

enum class TPrintShop { Artscow, PrintAndPlay, PrintersStudio, GameCrafter };

inline constexpr char kCommentPlaceholder[] = "@COMMENT@";

// Lines per template: every template of a shop has this many (Print &
// Play's end with empty lines).
int PrintShopTemplateLineCount(TPrintShop shop);

// The names the new-deck wizard lists, in template order (for The Game
// Crafter the captions of its card types).
QStringList PrintShopTemplateNames(TPrintShop shop);

// The line with its first "@COMMENT@" replaced by the comment prefix.
QString ApplyTemplateLine(const QString& line, const QString& commentPrefix);

// The template's lines as stored, placeholders included; empty for an index
// outside the shop's templates (0-based).
QStringList PrintShopTemplateLines(TPrintShop shop, int index);

// The template's lines, each through ApplyTemplateLine.
QStringList PrintShopTemplate(TPrintShop shop, int index, const QString& commentPrefix);

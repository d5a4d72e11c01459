// The game-icons font: the name scripts give it and the family the program
// loaded it as (from a file of its folders named "game-icons-net...", or
// installed by the game-icons picker). Any thread may ask.
#pragma once

#include <QString>

inline constexpr char kGameIconsFamily[] = "game-icons-net";

// The loaded family; kGameIconsFamily until one is set.
QString GameIconsFamily();
// Empty forgets the loaded family.
void SetGameIconsFamily(const QString& family);
// A family was loaded under a name of its own, which scripts reach as
// kGameIconsFamily.
bool GameIconsFamilyLoaded();

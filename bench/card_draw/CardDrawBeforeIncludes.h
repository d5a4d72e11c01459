// What the card-draw simulation as it stood before the current form
// includes: read here, outside its namespace, so that its own includes,
// met again inside the namespace (bench/CMakeLists.txt), add nothing.
#pragma once

#include "deck/DeckRunRegistries.h"
#include "deck/TagConditions.h"
#include "toolkit/NumberText.h"
#include "toolkit/TRandom.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueClasses.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

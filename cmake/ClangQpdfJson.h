// Read first by every source that reads qpdf's headers when clang builds
// them (cmake/CompilerSetup.cmake): qpdf's JSON.hh keeps a vector of its
// class while the class is still being defined, which clang 14 refuses as
// C++20 with libstdc++ 12. The program uses no JSON of qpdf, so the header
// is taken as read and the class is only declared, for the declarations of
// the headers that name it.
#pragma once

#define JSON_HH

#include <qpdf/DLL.h>
#include <qpdf/PointerHolder.hh>
#include <qpdf/Types.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class JSON;

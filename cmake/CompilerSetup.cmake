# Compiler flags, sanitizers and the compiler cache.

add_compile_options(-Wall -Wextra)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

if(QUILLOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Shared precompiled header for the Qt headers every target uses.
set(QUILLOR_PCH_HEADERS
  <QString> <QStringList> <QList> <QHash> <QMap> <QVector> <QByteArray>
  <QFile> <QDir> <QFileInfo> <QTextStream> <QRegularExpression>
  <memory> <vector> <string> <algorithm> <functional> <optional> <cmath>)

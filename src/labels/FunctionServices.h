// What two inline functions need of the layers above the labels, installed
// by those layers at start (a test may install its own): GAMEICONS draws an
// icon of the game-icons font into a PNG file (the text layer's icon
// renderer), IMAGECREATE has the program render another script (the run
// layer starts it). Without a service the function says so and fails.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One icon to draw, the values as GAMEICONS resolved them.
struct TIconRequest {
    QString File;         // the PNG to write
    QString Code;         // a name of the icon list, or its 1-based number
    int Steps = -1;       // outline steps; with an outline colour
    int Offset = 0;       // vertical shift in percent
    int Size = 512;       // pixels, square
    QString OutlineColor; // "#RRGGBB" or empty: none (the picture gets alpha)
    QString Color = QStringLiteral("#000000");
};

enum class TIconResult {
    Written,
    NoFont, // the game-icons font or its icon list is not installed
    NoIcon, // the code names no icon of the list
    Failed, // the file could not be written
};

using TIconRenderer = std::function<TIconResult(const TIconRequest& request)>;

// A run of the program on another script: the script and the complete
// argument list (the script first), each value one argument. The run
// validates the text of Lines, a copy of the script, in place of the
// script's own (relative names still resolve beside the script).
struct TScriptRun {
    QString Script;
    QString CallerScript; // the script whose line asks; empty when unsaved
    QStringList Arguments;
    QString Lines;        // the copy of the script the run works on
};

// Empty when the run ended with status 0; otherwise why it did not.
using TScriptRunner = std::function<QString(const TScriptRun& run)>;

struct TFunctionServices {
    TIconRenderer RenderIcon;
    TScriptRunner RunScript;
};

// Installs the services; an empty member leaves the one installed before.
void InstallFunctionServices(const TFunctionServices& services);
TFunctionServices FunctionServices();

// The services of a test for the lifetime of the object, ahead of any
// installed meanwhile; the previous ones come back afterwards.
class TFunctionServicesScope {
public:
    explicit TFunctionServicesScope(const TFunctionServices& services);
    ~TFunctionServicesScope();
    TFunctionServicesScope(const TFunctionServicesScope&) = delete;
    TFunctionServicesScope& operator=(const TFunctionServicesScope&) = delete;

private:
    std::optional<TFunctionServices> m_previous;
};
